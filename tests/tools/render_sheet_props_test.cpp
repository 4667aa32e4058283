/*
 * Runs the render sheet program without a screen and checks its printed lines, exit status and
 * output files. RenderSheet gives a run its own share folder with a single box picture, so it is
 * known which props have a picture to draw on, while the pose test also uses a real installed
 * pack.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/packs/image_reader.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

namespace pelto {
namespace {

using testing::TempDir;
using testing::ToolRun;

// The tool with a share folder whose Props hold one picture in the style "s".
struct RenderSheet {
    TempDir share;

    // The 3 to 2 shape of this picture is what leads to the box sizes 69x46 and 138x92 expected
    // below.
    RenderSheet() { testing::writePng(share / "Props/s/box.png", testing::RgbaImage(300, 200, {90, 60, 30, 255})); }

    ToolRun run(const std::string& arguments) const {
        // Standard error is thrown away so that messages from Qt cannot mix with the compared
        // lines.
        return testing::runTool("PELTO_SHARE_DIR='" + share.path().string() + "' QT_QPA_PLATFORM=offscreen " +
                                std::string(PELTO_BIN_DIR) + "/pelto-render-sheet " + arguments + " 2>/dev/null");
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    // getline drops the line break, so a final one does not add an empty entry.
    for (std::string line; std::getline(stream, line);) result.push_back(line);
    return result;
}

TEST(RenderSheetProps, ListsEveryItemAtEachBase) {
    RenderSheet tool;
    const auto sheet = tool.share / "sheet.png";
    const ToolRun run = tool.run("--props --style s --base 60 --base 120 --out '" + sheet.string() + "'");
    ASSERT_EQ(run.status, 0);
    const auto listed = lines(run.output);
    // Two bases with 25 items each. The box at index 11 therefore returns at 25 + 11 = 36 for the
    // second base.
    ASSERT_EQ(listed.size(), 50u);
    // The pixel size is twice the size, rounded up: 26.4 x 15.6 doubles to 52.8 x 31.2 and gives
    // 53x32.
    EXPECT_EQ(listed[0], "item bowl base=60 source=drawing size=26.4x15.6 pixels=53x32");
    EXPECT_EQ(listed[11], "item box base=60 source=png size=69x46 pixels=138x92");
    // An item with neither a drawing nor a picture keeps its line, with zero sizes, so the
    // positions of the others hold.
    EXPECT_EQ(listed[12], "item post base=60 source=none size=0x0 pixels=0x0");
    EXPECT_EQ(listed[36], "item box base=120 source=png size=138x92 pixels=276x184");
    EXPECT_TRUE(std::filesystem::exists(sheet));
}

TEST(RenderSheetProps, WritesOnePictureAsRendered) {
    RenderSheet tool;
    const auto laser = tool.share / "laser.png";
    const ToolRun run = tool.run("--item laser --base 60 --style '' --out '" + laser.string() + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "item laser base=60 source=drawing size=13.2x13.2 pixels=27x27\n");
    EXPECT_EQ(imagePixelSize(laser), (PixelSize{27, 27}));

    // A well-formed request that yields no picture ends with 1, apart from the 2 for wrong
    // arguments.
    EXPECT_EQ(tool.run("--item feather --base 60 --style '' --out '" + (tool.share / "f.png").string() + "'").status, 1);
    // In order: an unknown item, no base, no output file, both modes at once, and a negative base.
    for (const char* wrong : {"--item kite --base 60 --style s --out x.png", "--item laser --style s --out x.png",
                              "--props --style s", "--props --item laser --base 60 --style s --out x.png",
                              "--props --base -3 --style s --out x.png"}) {
        EXPECT_EQ(tool.run(wrong).status, 2) << wrong;
    }
}

TEST(RenderSheetProps, PoseFlagsPutPropsAndBadgesAroundThePet) {
    RenderSheet tool;
    const std::string pack = std::string(PELTO_SHARE_DIR) + "/Packs/realistic-cats";
    const auto sheet = (tool.share / "poses.png").string();
    // Started directly rather than through tool.run, so the share folder is not switched to the
    // one with the single box.
    const ToolRun run = testing::runTool("QT_QPA_PLATFORM=offscreen " + std::string(PELTO_BIN_DIR) +
                                         "/pelto-render-sheet --pack '" + pack + "' --hold 0.2 --out '" + sheet +
                                         "' sit,prop=box,extra=fishBone+ball,bin idle,badge=zzz 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    const auto cells = lines(run.output);
    ASSERT_FALSE(cells.empty());
    // The first and last lines are compared because they belong to the first and last pose given.
    // A prop or badge that is not asked for is printed as none.
    EXPECT_TRUE(cells.front().ends_with(" prop=box badge=none")) << cells.front();
    EXPECT_TRUE(cells.back().ends_with(" prop=none badge=zzz")) << cells.back();

    // An unknown prop, an unknown extra after a known one, an unknown badge and an unknown flag
    // are each refused.
    for (const char* wrong : {"idle,prop=kite", "idle,extra=ball+kite", "idle,badge=stars", "idle,bins"}) {
        const std::string arguments = "--pack '" + pack + "' --out '" + sheet + "' " + wrong;
        EXPECT_EQ(tool.run(arguments).status, 2) << wrong;
    }
}

}  // namespace
}  // namespace pelto
