#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/base/program_module.hpp"

namespace pelto {
namespace {

std::string failureOf(const auto& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no failure";
}

// The sound module is built beside every build's programs, so the tests find
// it where the program does.
TEST(ProgramModule, OpensAModuleBesideTheProgramAndNamesWhatIsMissing) {
    const ProgramModule sound("libpelto-sound.so");
    EXPECT_EQ(sound.path(), besideProgram("lib") / "pelto" / "libpelto-sound.so");
    EXPECT_NE(sound.function<void* (*)()>("pelto_sound_output_create"), nullptr);

    const std::string noEntry = failureOf([&] { sound.function<void (*)()>("pelto_no_such_entry"); });
    EXPECT_NE(noEntry.find("libpelto-sound.so has no pelto_no_such_entry"), std::string::npos) << noEntry;
    const std::string noModule = failureOf([] { ProgramModule("libpelto-no-such-module.so"); });
    const std::string missing = (besideProgram("lib") / "pelto" / "libpelto-no-such-module.so").string();
    EXPECT_NE(noModule.find("cannot open " + missing), std::string::npos) << noModule;
}

}  // namespace
}  // namespace pelto
