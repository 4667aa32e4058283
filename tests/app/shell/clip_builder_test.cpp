#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/shell/clip_builder.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

namespace fs = std::filesystem;
using testing::runEventsUntil;

// A pack whose frames stop decoding after it loaded: building its clips ahead
// fails on the worker. Taking the character on the main thread then meets
// that failure without decoding the pack again there, which the frames, whole
// again by then, would show by succeeding.
TEST(ClipBuilder, AFailureMetOnTheWorkerIsCarriedNotDecodedAgain) {
    testing::TempDir dir;
    const fs::path bundled = fs::path(PELTO_SHARE_DIR) / "Packs/realistic-cats";
    const fs::path copy = dir.path() / "realistic-cats";
    fs::copy(bundled, copy, fs::copy_options::recursive);
    const Pack pack = Pack::load(copy, false);
    // The signature and header chunk stay, so the size still reads.
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") fs::resize_file(entry.path(), 33);
    }

    ClipBuilder builder;
    std::optional<stage::PetCharacter> built;
    builder.build(ClipBuilder::Slot::main, {stage::PetCharacter{pack, "grey", std::nullopt}},
                  [&](std::vector<stage::PetCharacter> characters) { built = characters.front(); });
    ASSERT_TRUE(runEventsUntil([&] { return built.has_value(); }));
    EXPECT_EQ(built->clips, nullptr);
    ASSERT_TRUE(built->clipsFailure);

    fs::copy(bundled, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    EXPECT_ANY_THROW(stage::clipsOf(*built));
    EXPECT_NE(stage::clipsOf(stage::PetCharacter{pack, "grey", std::nullopt}), nullptr)
        << "a character asked for anew is built anew";
}

}  // namespace
}  // namespace pelto::shell
