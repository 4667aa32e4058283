/*
 * Checks how the program opens its libraries at run time. ProgramModule opens one from the
 * lib/pelto folder beside the program and looks up functions in it by name, while loadPlugin opens
 * a Qt plugin and returns the interface asked for. Both report failure by a std::runtime_error,
 * whose words failureOf hands to the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/base/program_module.hpp"
#include "app/base/program_plugin.hpp"
#include "app/choice/face_search/face_search_abi.h"
#include "app/platform/sound_output.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

// Gives the message of the std::runtime_error that the action throws; an exception of another kind
// passes through. An action that succeeds gives words that hold none of the expected reasons, so
// the search for one fails and shows them.
std::string failureOf(const auto& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no failure";
}

// The modules are built beside every build's programs, so the tests find them
// where the program does.
TEST(ProgramModule, OpensAModuleBesideTheProgramAndNamesWhatIsMissing) {
    const ProgramModule search("libpelto-face-search.so");
    EXPECT_EQ(search.path(), besideProgram("lib") / "pelto" / "libpelto-face-search.so");
    // The function's type and the expected number both come from the header, so a library built
    // from a different interface number shows here.
    EXPECT_EQ(search.function<decltype(&pelto_face_search_abi)>("pelto_face_search_abi")(), PELTO_FACE_SEARCH_ABI);

    const std::string noEntry = failureOf([&] { search.function<void (*)()>("pelto_no_such_entry"); });
    EXPECT_NE(noEntry.find("libpelto-face-search.so has no pelto_no_such_entry"), std::string::npos) << noEntry;
    const std::string noModule = failureOf([] { ProgramModule("libpelto-no-such-module.so"); });
    const std::string missing = programModulePath("libpelto-no-such-module.so").string();
    EXPECT_NE(noModule.find("cannot open " + missing), std::string::npos) << noModule;
}

TEST(ProgramPlugin, TheSoundPluginOffersTheSoundOutput) {
    EXPECT_NE(loadPlugin<platform::SoundOutput>(programModulePath("libpelto-sound.so")), nullptr);
}

// Each refusal names the file and why, before any of the file's code runs.
TEST(ProgramPlugin, RefusesWhatIsNotThisVersionsPluginWithTheReason) {
    const testing::TempDir folder;
    const auto text = folder.path() / "libpelto-text.so";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the loader opens it.
    std::ofstream(text) << "not a library\n";
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {"a plugin of another version", PELTO_OLD_SOUND_PLUGIN,
         std::string(" is of another version: it offers org.pelto.Pelto.SoundOutput/0.0.1, this program needs ") +
             PELTO_SOUND_OUTPUT_IID},
        {"a library that is no plugin", programModulePath("libpelto-face-search.so"),
         " is not a plugin this program can load: "},
        {"a file that is no library", text, " is not a plugin this program can load: "},
        {"a missing file", folder.path() / "libpelto-gone.so", ": no such file"},
    };
    for (const Case& c : cases) {
        const std::string said = failureOf([&] { loadPlugin<platform::SoundOutput>(c.file); });
        EXPECT_NE(said.find(c.file.string()), std::string::npos) << c.what << ": " << said;
        // Searched for as a part of the message, because what follows a reason ending in a colon
        // is not fixed here.
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.what << ": " << said;
    }
}

}  // namespace
}  // namespace pelto
