/*
 * Runs the photo check program on files made by each test and compares its exit status and its
 * lines. The readable pictures are plain gradients with no animal in them, so the verdict is the
 * same throughout and the tests turn on sizes, unreadable files and the form of each line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

namespace pelto {
namespace {

using testing::RgbaImage;
using testing::TempDir;
using testing::ToolRun;

ToolRun photoCheck(const std::string& arguments, const std::string& environment = "") {
    // The environment text goes in front of the program as a shell assignment, so it holds for
    // that one run. Standard error is not captured.
    return testing::runTool(environment + " " + std::string(PELTO_BIN_DIR) + "/pelto-photo-check " + arguments);
}

RgbaImage gradient(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division keeps the colour below 255: at a width of 320 the last column gets
            // 254.
            image.set(x, y, {static_cast<std::uint8_t>(255 * x / width), static_cast<std::uint8_t>(255 * y / height),
                             160, 255});
        }
    }
    return image;
}

TEST(PhotoCheck, PrintsTheThumbnailSizeAndVerdictOfEachFile) {
    TempDir dir;
    testing::writeText(dir / "notes.jpg", "not a photo\n");
    testing::writeJpeg(dir / "whole.jpg", gradient(640, 480), 90);
    std::ifstream whole(dir / "whole.jpg", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(whole), {}};
    // Half of a real JPEG still begins like a valid one but ends too early.
    bytes.resize(bytes.size() / 2);
    testing::writeBytes(dir / "cut.jpg", bytes);
    testing::writeClaimedPng(dir / "huge.png", 100000, 100000);
    // The longer side is brought down to 768, so 4000 x 3000 shrinks to 768 x 576.
    testing::writeJpeg(dir / "landscape.jpg", gradient(4000, 3000), 85);
    // Orientation 6 means a quarter turn, so 1000 x 750 ends up as 576 x 768, taller than wide.
    testing::writeOrientedJpeg(dir / "turned.jpg", gradient(1000, 750), 6);

    std::string arguments;
    std::string expected;
    for (const auto& [name, verdict] : std::vector<std::pair<std::string, std::string>>{
             {"notes.jpg", "unreadable"},
             {"cut.jpg", "unreadable"},
             {"huge.png", "unreadable"},
             {"landscape.jpg", "768x576 notACatOrDog"},
             {"turned.jpg", "576x768 notACatOrDog"},
         }) {
        arguments += " " + (dir / name).string();
        expected += (dir / name).string() + ": " + verdict + "\n";
    }
    const ToolRun run = photoCheck(arguments);
    // An unreadable photo is a verdict like any other and does not make the run fail.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);
}

TEST(PhotoCheck, EachFileKeepsToOneLineWhateverItsName) {
    TempDir dir;
    testing::writeJpeg(dir / "two\nlines.jpg", gradient(320, 240), 90);
    testing::writeJpeg(dir / "caf\xe9.jpg", gradient(320, 240), 90);
    const ToolRun run =
        photoCheck("'" + (dir / "two\nlines.jpg").string() + "' '" + (dir / "caf\xe9.jpg").string() + "'");
    EXPECT_EQ(run.status, 0);
    // The line break is printed as the four characters \x0a, while the byte e9, which is not valid
    // UTF-8 here, comes through unchanged. A 320 x 240 photo is not enlarged.
    EXPECT_EQ(run.output, (dir / "two\\x0alines.jpg").string() + ": 320x240 notACatOrDog\n" +
                              (dir / "caf\xe9.jpg").string() + ": 320x240 notACatOrDog\n");
}

TEST(PhotoCheck, AMissingCascadeIsAnErrorLineAndAFailedRun) {
    TempDir dir;
    std::filesystem::create_directory(dir / "cascades");
    testing::writeJpeg(dir / "photo.jpg", gradient(320, 240), 90);
    const ToolRun run = photoCheck((dir / "photo.jpg").string(), "PELTO_CASCADE_DIR=" + (dir / "cascades").string());
    EXPECT_NE(run.status, 0);
    // Searching backwards from position 0 can match at the very start alone, so this tests the
    // beginning of the line and leaves the error text free.
    EXPECT_EQ(run.output.rfind((dir / "photo.jpg").string() + ": error ", 0), 0u) << run.output;
}

}  // namespace
}  // namespace pelto
