/*
 * Checks the helpers that turn the self-test's numbers, surfaces and poses into text, and the
 * searches that pick a surface or a mask cell to test on. The functions are called directly with
 * small tables of input and expected result. Masks are drawn as rows of text, top row first, while
 * the expected points count y upward from the bottom row, with cell centres at halves.
 */
#include <gtest/gtest.h>

#include "app/selftest/mask_search.hpp"
#include "app/selftest/self_test_text.hpp"

namespace pelto::selftest {
namespace {

TEST(SelfTestText, NumbersAreShortestWithAFractionDigit) {
    // Whole values still get ".0", 1e20 is written out without an exponent, and 1.0 / 3 stops at
    // sixteen digits.
    const std::pair<double, const char*> cases[] = {
        {25, "25.0"},     {0, "0.0"},       {-7, "-7.0"},          {0.1, "0.1"},
        {-12.5, "-12.5"}, {1280, "1280.0"}, {1e20, "100000000000000000000.0"},
        {1.0 / 3, "0.3333333333333333"},    {123456.789, "123456.789"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatNumber(value), text) << value;
    EXPECT_EQ(formatRect(Rect{0, 0, 1280, 800}), "(0.0, 0.0, 1280.0, 800.0)");
    EXPECT_EQ(formatPoint(Point{640, 25.5}), "(640.0, 25.5)");
}

TEST(SelfTestText, WholeNumbersDropTheFractionTowardZero) {
    // -0.5 must give "0" without a minus sign, and 3e10 is beyond the range of a 32-bit integer.
    const std::pair<double, const char*> cases[] = {
        {12.9, "12"}, {-12.9, "-12"}, {-0.5, "0"}, {0, "0"}, {1440, "1440"}, {3e10, "30000000000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(wholeNumber(value), text) << value;
}

TEST(SelfTestText, SurfacesAreWrittenWithWholeNumbersAndAnEllipsis) {
    EXPECT_EQ(describeSurface(Surface{25, {0, 1440}, std::nullopt}), "y 25 x 0\u20261440");
    // Cutting toward zero turns -100.9 into -100, where rounding down would give -101. The base of
    // 12 does not appear in the text.
    EXPECT_EQ(describeSurface(Surface{40.75, {-100.9, 1139.99}, 12.0}), "y 40 x -100\u20261139");
    EXPECT_EQ(joined(describeSurfaces({Surface{0, {0, 140}, {}}, Surface{40, {140, 1140}, {}}}), " | "),
              "y 0 x 0\u2026140 | y 40 x 140\u20261140");
    EXPECT_EQ(joined({}, ", "), "");

    BehaviorEngine::Pose pose;
    pose.state = PetState::sleep;
    pose.position = Point{640, 25};
    EXPECT_EQ(describePose(pose), "sleep (640.0, 25.0)");
}

TEST(SelfTestSearch, FirstSurfaceDiffersInHeightRangeOrBase) {
    const Surface floor{0, {0, 100}, std::nullopt};
    const Surface withBase{0, {0, 100}, 0.0};
    const Surface higher{40, {0, 100}, std::nullopt};
    // The search returns the first entry that differs from the second argument, in list order. An
    // absent base and a base of 0.0 count as different, so withBase is found although its height
    // and range match. Entries equal to the argument are passed over however often they occur, and
    // nothing is returned when no other is left.
    EXPECT_EQ(firstSurface({floor, withBase, higher}, floor), withBase);
    EXPECT_EQ(firstSurface({withBase, floor}, withBase), floor);
    EXPECT_EQ(firstSurface({floor, floor, higher}, floor), higher);
    EXPECT_EQ(firstSurface({floor, floor}, floor), std::nullopt);
    EXPECT_EQ(firstSurface({}, floor), std::nullopt);
}

// A mask from rows of text, top row first: '#' opaque, '.' transparent.
AlphaMask mask(const std::vector<std::string>& rows) {
    std::vector<bool> opaque;
    for (const auto& row : rows) {
        for (const char cell : row) opaque.push_back(cell == '#');
    }
    // The width comes from the first row, so there must be at least one row and all rows must have
    // the same length. The empty grid below is therefore built directly as AlphaMask(0, 0, {}).
    return AlphaMask(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), opaque);
}

TEST(SelfTestSearch, TheTestCellIsTheLowestLeftmostAsSeenInEveryFrame) {
    struct Case {
        const char* name;
        std::vector<AlphaMask> masks;
        MaskView view;
        bool opaque;
        std::optional<Point> expected;
        // Left empty, it sets no further condition on the cell; otherwise a cell must also pass
        // it.
        std::function<bool(Point)> admits = {};
    };
    // In the first case the top row has an opaque cell further left, but the bottom row wins:
    // column 1 there has its centre at (1.5, 0.5), and scale 2 doubles that to (3, 1). In the case
    // with a condition, the bottom centres at y 0.5 are refused and column 0 of the top row is
    // opaque, which leaves (1.5, 1.5).
    const Case cases[] = {
        {"the bottom row comes first", {mask({"#...", ".#.."})}, {1, false}, true, Point{1.5, 0.5}},
        {"cell centres scale", {mask({"#...", ".#.."})}, {2, false}, true, Point{3, 1}},
        {"opaque in every frame", {mask({"##..", "#..."}), mask({".#..", ".#.."})}, {1, false}, true, Point{1.5, 1.5}},
        // Facing left, the frame is seen mirrored: columns 0 and 2 show at 3
        // and 1, so the leftmost seen is 1, not the mirror of column 0.
        {"facing left reads what is seen", {mask({"....", "#.#."})}, {1, true}, true, Point{1.5, 0.5}},
        {"transparent in every frame", {mask({"#.##", "##.#"}), mask({"#..#", "#.##"})}, {1, false}, false,
         Point{1.5, 1.5}},
        {"transparent facing left", {mask({"###.", "####"})}, {1, true}, false, Point{0.5, 1.5}},
        {"every cell opaque in some frame", {mask({"##", "#."}), mask({"..", ".#"})}, {1, false}, false,
         std::nullopt},
        {"no cell opaque in every frame", {mask({"#.", ".."}), mask({".#", ".."})}, {1, false}, true, std::nullopt},
        {"an empty grid", {AlphaMask(0, 0, {})}, {1, false}, true, std::nullopt},
        {"only an admitted cell", {mask({"#..", "..."})}, {1, false}, false, Point{1.5, 1.5},
         [](Point p) { return p.y > 1 && p.x > 1; }},
        {"no frames", {}, {1, false}, true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(firstCellOfGrid(c.masks, c.view, c.opaque, c.admits), c.expected) << c.name;
}

TEST(SelfTestSearch, FirstOpaquePointTriesTheGivenCellsInOrder) {
    const std::vector<AlphaMask> masks{mask({"#.#", "..."})};
    const auto cell = [&](std::size_t index) { return maskCellPoint(index, masks, 1); };
    // Indices run from the bottom row up, left to right. With three columns, index 4 is row 1,
    // column 1, so its centre (1.5, 1.5) becomes (3, 3) at scale 2.
    EXPECT_EQ(maskCellPoint(4, masks, 2), (Point{3, 3}));
    // Indices 0 to 2 are the transparent bottom row, and index 3 is the first opaque cell. The
    // next line offers only those first three and so finds nothing.
    EXPECT_EQ(firstOpaquePoint(6, cell, masks, {1, false}), (Point{0.5, 1.5}));
    EXPECT_EQ(firstOpaquePoint(3, cell, masks, {1, false}), std::nullopt);
    // Without masks, the first cell given.
    EXPECT_EQ(firstOpaquePoint(6, [](std::size_t index) { return Point{double(index), 9}; }, {}, {1, false}),
              (Point{0, 9}));
}

}  // namespace
}  // namespace pelto::selftest
