/*
 * Drives SoundPlayer against a fake output that records every load and every playback, so the
 * tests can tell a sound that was refused from one that was never loaded. Together they pin down
 * when a file is loaded, when it may play again and which refusals are remembered.
 */
#include "app/stage/sound_player.hpp"

#include <gtest/gtest.h>

#include "app/platform/fakes/fake_sound_output.hpp"

namespace pelto::stage {
namespace {

using platform::fakes::FakeSoundOutput;

TEST(SoundPlayer, PlaysQuietlyAndNeverStacksASoundOnItself) {
    FakeSoundOutput output;
    SoundPlayer player(output);
    // Both files share the name react.wav, so the player has to tell sounds apart by their whole
    // path.
    const std::filesystem::path meow = "/packs/a/react.wav", purr = "/packs/b/react.wav";

    player.play(meow);
    player.play(meow);  // still audible: silent
    ASSERT_EQ(output.played.size(), 1u);
    EXPECT_DOUBLE_EQ(output.played[0].volume, 0.3);
    player.play(purr);  // another file plays alongside
    EXPECT_EQ(output.played.size(), 2u);
    output.finish(meow);
    player.play(meow);
    EXPECT_EQ(output.played.size(), 3u);
    // Each file was loaded once.
    EXPECT_EQ(output.loads, (std::vector<std::filesystem::path>{meow, purr}));
}

TEST(SoundPlayer, UnloadableFilesStaySilentAndAreNotTriedAgain) {
    FakeSoundOutput output;
    SoundPlayer player(output);
    output.unreadable.insert("/missing.wav");
    output.failing.insert("/corrupt.wav");
    // The second round must add no load: two files tried once each leave two entries, although
    // neither could be played.
    for (int i = 0; i < 2; ++i) {
        player.play(std::filesystem::path("/missing.wav"));
        player.play(std::filesystem::path("/corrupt.wav"));
    }
    EXPECT_TRUE(output.played.empty());
    EXPECT_EQ(output.loads.size(), 2u);
    output.failing.clear();  // readable now, but remembered as unloadable
    player.play(std::filesystem::path("/corrupt.wav"));
    EXPECT_TRUE(output.played.empty());
}

// These refusals must leave no mark on the file. The same path is turned down while the player is
// off and while there is no device, yet plays at the end once both are back.
TEST(SoundPlayer, LoadsNothingWhileOffWithoutASoundOrWithoutAnOutput) {
    FakeSoundOutput output;
    SoundPlayer player(output);
    player.play(std::nullopt);
    player.isEnabled = false;
    player.play(std::filesystem::path("/a.wav"));
    EXPECT_TRUE(output.loads.empty());
    player.isEnabled = true;
    output.devices = false;
    player.play(std::filesystem::path("/a.wav"));
    EXPECT_TRUE(output.loads.empty());
    output.devices = true;
    player.play(std::filesystem::path("/a.wav"));
    EXPECT_EQ(output.played.size(), 1u);
}

}  // namespace
}  // namespace pelto::stage
