/*
 * Checks how a frame's opaque pixels become rectangles placed on screen, and how a cache reuses
 * that work. Small masks drawn as text are turned into runs, one for each stretch of opaque pixels
 * in a row, which are then scaled, mirrored and shifted. The cache has to give the same rectangles
 * as the direct computation.
 */
#include "app/stage/opaque_region.hpp"

#include <gtest/gtest.h>

namespace pelto::stage {
namespace {

// Rows top first: "#" is opaque.
AlphaMask maskOf(const std::vector<std::string>& rows) {
    // Filled row by row. The width comes from the first row, so there must be at least one and all
    // need the same length.
    std::vector<bool> opaque;
    for (const auto& row : rows)
        for (char c : row) opaque.push_back(c == '#');
    return AlphaMask(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), opaque);
}

TEST(OpaqueRegion, RunsFollowScaleOffsetAndMirror) {
    const AlphaMask mask = maskOf({"##..", "...#"});
    using R = platform::PixelRect;
    // The lone pixel sits in column 3 of row 1. At scale 2 it starts at 10 + 3 * 2 = 16 across and
    // 20 + 2 = 22 down. Mirrored in a width of 4, columns 0 and 1 become 2 and 3.
    EXPECT_EQ(opaqueRuns(mask, 10, 20, 1, false), (std::vector<R>{{10, 20, 2, 1}, {13, 21, 1, 1}}));
    EXPECT_EQ(opaqueRuns(mask, 10, 20, 2, false), (std::vector<R>{{10, 20, 4, 2}, {16, 22, 2, 2}}));
    EXPECT_EQ(opaqueRuns(mask, 0, 0, 1, true), (std::vector<R>{{2, 0, 2, 1}, {0, 1, 1, 1}}));
    EXPECT_TRUE(opaqueRuns(maskOf({"....", "...."}), 0, 0, 1, false).empty());
}

TEST(OpaqueRegion, SmallScalesFoldRowsWithoutEmptyRects) {
    // At half scale four rows share two pixels of height.
    const AlphaMask mask = maskOf({"#", "#", "#", "#"});
    for (const auto& run : opaqueRuns(mask, 0, 0, 0.5, false)) {
        EXPECT_GT(run.width, 0);
        EXPECT_GT(run.height, 0);
    }
}

TEST(OpaqueRegion, TheCacheScansAFrameOncePerFacingAndPlacesItAnywhere) {
    const AlphaMask mask = maskOf({"##..", "...#", ".##."});
    const AlphaMask copy = mask;  // the same frame, shared
    OpaqueRunCache cache;
    struct Case {
        double left, top, scale;
        bool mirrored;
    };
    for (const Case& c : {Case{0, 0, 1, false}, Case{10.4, 20.6, 1.5, false}, Case{-3, 7, 2, true},
                          Case{100.5, 0.5, 0.5, true}}) {
        EXPECT_EQ(cache.runs(copy, c.left, c.top, c.scale, c.mirrored), opaqueRuns(mask, c.left, c.top, c.scale, c.mirrored))
            << c.left << "," << c.top << " x" << c.scale << (c.mirrored ? " mirrored" : "");
    }
    // Four placements but two facings: position and scale add no entries.
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
}  // namespace pelto::stage
