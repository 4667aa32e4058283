#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/rendering/sprite_spots.hpp"

namespace pelto {
namespace {

// A mask drawn as text, top row first: '#' is opaque.
AlphaMask maskOf(std::vector<std::string> rows) {
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    std::vector<bool> opaque;
    for (const auto& row : rows) {
        for (const char c : row) opaque.push_back(c == '#');
    }
    return AlphaMask(width, static_cast<int>(rows.size()), opaque);
}

TEST(SpriteSpots, TheMouthIsUnderTheSnoutWithinTheTopTwoThirds) {
    // Nine rows: rows 0-5 count. The snout's front column is 7; column 3 is
    // four behind it, and its lowest opaque counted row is 4.
    const AlphaMask cat = maskOf({
        "........",
        "..######",
        "...#####",
        "...#####",
        "...#....",
        "........",
        "########",  // below the counted rows: never the front
        "########",
        "########",
    });
    EXPECT_EQ(mouthSpot(cat), (Point{7, 9 - 4}));

    // Near the left edge the column behind is clamped to 0.
    EXPECT_EQ(mouthSpot(maskOf({"##..", "#...", "...."})), (Point{1, 3 - 1}));
    // The column behind has nothing in the counted rows.
    EXPECT_EQ(mouthSpot(maskOf({".....#", ".....#", "......"})), std::nullopt);

    EXPECT_EQ(mouthSpot(maskOf({"####"})), std::nullopt);        // one row
    EXPECT_EQ(mouthSpot(AlphaMask()), std::nullopt);              // no columns
    EXPECT_EQ(mouthSpot(maskOf({"....", "....", "####"})), std::nullopt);  // only low pixels
}

TEST(SpriteSpots, TheHeadIsTheTopOfTheFrontQuarter) {
    // Columns 1 to 9 are opaque: q = 2, band 7 to 9, topmost band row is 1.
    const AlphaMask cat = maskOf({
        "...#......",
        ".......##.",
        ".#########",
        ".#########",
    });
    EXPECT_EQ(headSpot(cat), (Point{8, 4 - 1}));
    // A single opaque column is its own band.
    EXPECT_EQ(headSpot(maskOf({"...", "..#"})), (Point{2, 1}));
    EXPECT_EQ(headSpot(maskOf({"...", "..."})), std::nullopt);
}

}  // namespace
}  // namespace pelto
