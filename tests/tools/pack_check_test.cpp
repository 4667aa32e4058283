/*
 * Runs the pack check program on packs written into a temporary folder, some of them damaged on
 * purpose, and compares its exit status and full output. The wording and order of the printed
 * lines are therefore part of what these tests hold fixed.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

namespace pelto {
namespace {

using testing::PackFixture;
using testing::TempDir;
using testing::ToolRun;

ToolRun packCheck(const std::string& arguments) {
    // Standard error is folded into the output, so a line is compared whichever stream it is
    // printed on.
    return testing::runTool(std::string(PELTO_BIN_DIR) + "/pelto-pack-check " + arguments + " 2>&1");
}

TEST(PackCheck, ListsLoadedPacksAndSkippedFolders) {
    TempDir dir;
    PackFixture(dir / "packs/good", "good-pack").write();
    PackFixture broken(dir / "packs/broken", "broken-pack");
    broken.write();
    std::filesystem::remove(broken.file("tabby/walk.png"));

    const ToolRun mixed = packCheck((dir / "packs").string());
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.output, "Pack " + (dir / "packs/broken").string() + " dilewati: missingFile(\"" +
                                broken.file("tabby/walk.png").string() + "\")\nok good-pack\n");

    // With the broken folder gone the same parent gives status 0, which ties the earlier 1 to the
    // skipped folder.
    std::filesystem::remove_all(broken.folder);
    const ToolRun clean = packCheck((dir / "packs").string());
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.output, "ok good-pack\n");
}

TEST(PackCheck, AnimationsOptionDecodesEveryFrame) {
    TempDir dir;
    PackFixture pack(dir / "packs/damaged", "damaged-pack");
    pack.write();
    // Passes the header probe, fails decoding.
    testing::writeClaimedPng(pack.file("tabby/sleep.png"), 16, 8);

    EXPECT_EQ(packCheck((dir / "packs").string()).output, "ok damaged-pack\n");
    // The sound pack has a parent folder of its own, so the last run meets the damaged pack alone
    // and prints a single line.
    PackFixture sound(dir / "sound/good", "sound-pack");
    sound.write();
    EXPECT_EQ(packCheck("--animations " + (dir / "sound").string()).output, "ok sound-pack: tabby\n");
    const ToolRun deep = packCheck("--animations " + (dir / "packs").string());
    EXPECT_EQ(deep.status, 1);
    EXPECT_EQ(deep.output, "Pack " + pack.folder.string() + " dilewati: unreadableImage(\"" +
                               pack.file("tabby/sleep.png").string() + "\")\n");
}

}  // namespace
}  // namespace pelto
