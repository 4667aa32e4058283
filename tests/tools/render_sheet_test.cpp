/*
 * Runs the pelto-render-sheet program against a small pack in a temporary folder and judges it by
 * exit status, standard output and the image file. One test pins the full cell listing of a good
 * run, the other feeds bad input and expects no output and no file. The pack is written before the
 * tool starts, because the tool reads it from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/renderer_pack.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

namespace pelto::testing {
namespace {

// The arguments join the shell line as they stand, so spaces separate options and poses. Messages
// on standard error are dropped; the tests look at status and output.
ToolRun renderSheet(const std::string& arguments) {
    return runTool(std::string(PELTO_BIN_DIR) + "/pelto-render-sheet " + arguments + " 2>/dev/null");
}

TEST(RenderSheet, PrintsACellForEveryPictureTheRendererPaints) {
    TempDir dir;
    writeRendererPack(dir / "pack");
    const auto sheet = dir / "sheet.png";
    // Four poses held 0.25 s each start at 0, 0.25, 0.5 and 0.75. A border time can appear twice:
    // cell 6 shows pose 1 at 0.500 and cell 7 shows pose 2 at 0.500.
    const ToolRun run = renderSheet("--pack " + (dir / "pack").string() + " --hold 0.25 --out " + sheet.string() +
                                    " idle,plain walk,plain walk,plain,left react,plain,left,replay=1");

    EXPECT_EQ(run.status, 0);
    // Idle loops; the transition leads into the walk; the turn on the spot
    // replays the walk facing left; the react shows its effect. Frames fall
    // on whole multiples of their clip's frame time, so the first frame of a
    // clip that starts between them stays up to half a frame longer.
    EXPECT_EQ(run.output,
              "cell 0 pose=0 t=0.000 clip=main frame=0/3 facing=right effect=hidden prop=none badge=none\n"
              "cell 1 pose=0 t=0.100 clip=main frame=1/3 facing=right effect=hidden prop=none badge=none\n"
              "cell 2 pose=0 t=0.200 clip=main frame=2/3 facing=right effect=hidden prop=none badge=none\n"
              "cell 3 pose=1 t=0.250 clip=transition frame=0/2 facing=right effect=hidden prop=none badge=none\n"
              "cell 4 pose=1 t=0.300 clip=transition frame=1/2 facing=right effect=hidden prop=none badge=none\n"
              "cell 5 pose=1 t=0.350 clip=main frame=0/4 facing=right effect=hidden prop=none badge=none\n"
              "cell 6 pose=1 t=0.500 clip=main frame=1/4 facing=right effect=hidden prop=none badge=none\n"
              "cell 7 pose=2 t=0.500 clip=turn frame=0/2 facing=left effect=hidden prop=none badge=none\n"
              "cell 8 pose=2 t=0.550 clip=turn frame=1/2 facing=left effect=hidden prop=none badge=none\n"
              "cell 9 pose=2 t=0.600 clip=main frame=0/4 facing=left effect=hidden prop=none badge=none\n"
              "cell 10 pose=2 t=0.700 clip=main frame=1/4 facing=left effect=hidden prop=none badge=none\n"
              "cell 11 pose=3 t=0.750 clip=main frame=0/4 facing=left effect=shown prop=none badge=none\n"
              "cell 12 pose=3 t=0.900 clip=main frame=1/4 facing=left effect=shown prop=none badge=none\n"
              "cell 13 pose=3 t=1.000 clip=main frame=2/4 facing=left effect=shown prop=none badge=none\n");
    // file_size throws when the file is missing, so an absent sheet fails here as well as an empty
    // one.
    EXPECT_GT(std::filesystem::file_size(sheet), 0u);
}

TEST(RenderSheet, RefusesWhatItCannotReadAndWritesNothing) {
    TempDir dir;
    writeRendererPack(dir / "pack");
    const std::string pack = " --pack " + (dir / "pack").string();
    const std::string out = " --out " + (dir / "sheet.png").string();
    // Status 2 goes with a command line the tool rejects, including one without --out; status 1
    // goes with the calico variant and with a pack folder that was never created.
    const struct {
        std::string arguments;
        int status;
    } cases[] = {
        {pack + out + " idle,sideways", 2},
        {pack + out + " prowl", 2},
        {pack + out + " walk,replay=x", 2},
        {pack + out + " --hold 0 idle", 2},
        {pack + " idle", 2},
        {pack + out + " --variant calico idle", 1},
        {" --pack " + (dir / "nothing").string() + out + " idle", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = renderSheet(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, "");
        // The cases share one folder, so a sheet left by one would also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(dir / "sheet.png"));
    }
}

}  // namespace
}  // namespace pelto::testing
