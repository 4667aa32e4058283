/*
 * Tests the rectangle arithmetic, above all the difference between a null rectangle, which means
 * no area anywhere, and an empty one, which still has a place. Unions skip the first but stretch
 * to include the second.
 */
#include <gtest/gtest.h>

#include "core/base/geometry.hpp"

namespace pelto {
namespace {

TEST(RectNull, IsEmptyAndIgnoredByUnion) {
    const Rect null = Rect::null();
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isEmpty());
    EXPECT_EQ(null.united(r), r);
    EXPECT_EQ(r.united(null), r);
    EXPECT_TRUE(null.united(null).isNull());
    EXPECT_TRUE(null.intersection(r).isNull());
    EXPECT_FALSE(null.contains(Point{0, 0}));
}

TEST(RectEmpty, ZeroSizedRectanglesAreEmptyButNotNull) {
    // A flat line from x 5 to 15 at y 5, so its union with the unit square below is 15 wide and 5
    // high.
    const Rect flat{5, 5, 10, 0};
    EXPECT_TRUE(flat.isEmpty());
    EXPECT_FALSE(flat.isNull());
    // An empty, non-null rectangle still takes part in a union.
    EXPECT_EQ(flat.united(Rect{0, 0, 1, 1}), (Rect{0, 0, 15, 5}));
}

TEST(RectOps, IntersectionDistinguishesApartTouchingAndOverlapping) {
    const Rect a{0, 0, 10, 10};
    EXPECT_EQ(a.intersection(Rect{5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(a.intersection(Rect{20, 0, 5, 5}).isNull());
    // The two share only the line x = 10, so the result keeps a position but has no width.
    const Rect touching = a.intersection(Rect{10, 0, 5, 5});
    EXPECT_FALSE(touching.isNull());
    EXPECT_TRUE(touching.isEmpty());
    EXPECT_FALSE(a.intersects(Rect{10, 0, 5, 5}));
    EXPECT_TRUE(a.intersects(Rect{9, 0, 5, 5}));
}

TEST(RectOps, NegativeSizesAreStandardised) {
    // Covers x 6 to 10 and y 4 to 10, since the sizes run backwards from the origin.
    const Rect r{10, 10, -4, -6};
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxY(), 10);
    EXPECT_EQ(r, (Rect{6, 4, 4, 6}));
    EXPECT_EQ(r.united(Rect{0, 0, 1, 1}), (Rect{0, 0, 10, 10}));
}

TEST(RectOps, ContainsIsHalfOpenAndInsetCanVanish) {
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.contains(Point{0, 0}));
    EXPECT_FALSE(a.contains(Point{10, 5}));
    EXPECT_TRUE(a.contains(Rect{2, 2, 3, 3}));
    // A negative inset grows each side by 300: 10 + 600 = 610.
    EXPECT_EQ(a.insetBy(-300, -300), (Rect{-300, -300, 610, 610}));
    // Taking 6 off both sides of a width of 10 leaves less than nothing, hence null.
    EXPECT_TRUE(a.insetBy(6, 0).isNull());
    EXPECT_EQ(a.offsetBy(1, -1), (Rect{1, -1, 10, 10}));
    EXPECT_EQ(a.midX(), 5);
}

}  // namespace
}  // namespace pelto
