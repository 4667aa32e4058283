#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

using testing::PackFixture;
using testing::TempDir;

struct ToolRun {
    std::string output;
    int status = -1;
};

ToolRun packCheck(const std::string& arguments) {
    const std::string command = std::string(PELTO_BIN_DIR) + "/pelto-pack-check " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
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
    const ToolRun deep = packCheck("--animations " + (dir / "packs").string());
    EXPECT_EQ(deep.status, 1);
    EXPECT_EQ(deep.output, "Pack " + pack.folder.string() + " dilewati: unreadableImage(\"" +
                               pack.file("tabby/sleep.png").string() + "\")\n");
}

}  // namespace
}  // namespace pelto
