#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>

#include "tests/e2e/support/x_test_support.hpp"

// A film of the whole program: a command of the live pet as numbered pictures.
namespace pelto::testing::e2e {
namespace {

namespace fs = std::filesystem;

TEST(Film, ACommandFilmWritesNumberedPicturesAndEndsTheProgramWithStatusZero) {
    Process program({binPath("pelto"), "-hasOnboarded", "YES", "-packID", "realistic-cats", "-variantID", "ginger",
                     "-debugCommand", "stretch"});
    const auto line = program.waitForLine("film: ", startupDeadline());
    ASSERT_TRUE(line && line->starts_with("film: ")) << line.value_or("(nothing)");
    const fs::path folder = line->substr(6);
    EXPECT_EQ(folder.filename(), "command-stretch");
    EXPECT_EQ(folder.parent_path().parent_path(), fs::path(std::getenv("XDG_RUNTIME_DIR")))
        << "films go to the user's own runtime folder";

    // At most 161 pictures, one every half second: 80 s of film at most.
    EXPECT_EQ(program.signalAndWait(0, startupDeadline() + std::chrono::seconds(80)), 0);
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++pictures;
        EXPECT_EQ(entry.path().extension(), ".png");
    }
    EXPECT_GE(pictures, 18);
    EXPECT_LE(pictures, 161);
    for (const char* name : {"001.png", "018.png"}) EXPECT_TRUE(fs::exists(folder / name)) << name;

    const QImage last(QString::fromStdString((folder / "018.png").string()));
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last.pixel(0, 0), qRgb(237, 237, 237));
    // The pet stands in the middle, 280 points from either side.
    int fur = 0;
    for (int x = 560; x < last.width() - 560; ++x) fur += last.pixel(x, last.height() / 2) != qRgb(237, 237, 237);
    EXPECT_GT(fur, 20);
}

}  // namespace
}  // namespace pelto::testing::e2e
