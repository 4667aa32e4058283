#include <gtest/gtest.h>

#include <cmath>

#include "app/rendering/prop_art.hpp"

namespace pelto {
namespace {

using PropArt::Item;

constexpr Item kDrawn[] = {Item::bowl, Item::ball, Item::laser, Item::heart, Item::cup, Item::snore,
                           Item::mouse, Item::yarn, Item::fishBone, Item::bin, Item::trashTip};

// The drawing of a pet of the given height, as the lookup would size it.
QImage drawnAt(Item item, double base) {
    const auto image = PropArt::draw(item, base * PropArt::widthFactor(item), base * PropArt::heightFactor(item),
                                     base * PropArt::kLineWidthFactor);
    return image.value_or(QImage());
}

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

TEST(PropDrawings, PicturesHaveTwoPixelsPerPointRoundedUp) {
    const auto bowl = PropArt::draw(Item::bowl, 26.4, 15.6, 1.08);
    ASSERT_TRUE(bowl);
    EXPECT_EQ(bowl->size(), QSize(53, 32));
    EXPECT_DOUBLE_EQ(bowl->devicePixelRatio(), 2);
    EXPECT_FALSE(PropArt::draw(Item::bowl, 0, 15.6, 1.08));
    EXPECT_FALSE(PropArt::draw(Item::bowl, 26.4, 15.6, 0));
}

TEST(PropDrawings, OnlyTheFirstElevenItemsAreDrawn) {
    for (const Item item : allCases<Item>()) {
        EXPECT_EQ(PropArt::draw(item, 20, 20, 1).has_value(), hasBuiltInDrawing(item)) << toString(item);
    }
}

TEST(PropDrawings, ShapesStayInsideTheirMarginAndPaintSomething) {
    // At base 60 the drawing box starts 1.04 points in, so an outline along it
    // reaches no closer than 0.5 points (one pixel) to the picture's edge.
    for (const Item item : kDrawn) {
        if (item == Item::laser) continue;  // drawn in the whole picture; below
        const QImage image = drawnAt(item, 60);
        ASSERT_FALSE(image.isNull()) << toString(item);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                if (edge) {
                    EXPECT_EQ(alphaAt(image, x, y), 0) << toString(item) << " at " << x << "," << y;
                }
                painted += alphaAt(image, x, y) > 0;
            }
        }
        EXPECT_GT(painted, image.width() * image.height() / 5) << toString(item);
    }
}

TEST(PropDrawings, TheLaserGlowFadesToNothingAtHalfItsWidth) {
    const QImage laser = drawnAt(Item::laser, 60);
    ASSERT_EQ(laser.size(), QSize(27, 27));
    // 13.2 points wide: the centre and the glow's radius are 13.2 pixels, the
    // centre measured from the bottom-left corner.
    constexpr double kCentre = 13.2;
    int glowing = 0;
    for (int y = 0; y < laser.height(); ++y) {
        for (int x = 0; x < laser.width(); ++x) {
            const double distance = std::hypot(x + 0.5 - kCentre, laser.height() - (y + 0.5) - kCentre);
            if (distance > kCentre + 0.75) {
                EXPECT_EQ(alphaAt(laser, x, y), 0) << x << "," << y;
            }
            if (distance > 0.5 * kCentre && distance < 0.8 * kCentre) glowing += alphaAt(laser, x, y) > 0;
        }
    }
    EXPECT_GT(glowing, 0);
    EXPECT_EQ(alphaAt(laser, 13, 13), 255);
    EXPECT_EQ(QColor::fromRgba(laser.pixel(13, 13)), QColor(0xff, 0xe1, 0xdc));
}

TEST(PropDrawings, TheHeartIsOutlinedInItsOwnDarkRed) {
    const QImage heart = drawnAt(Item::heart, 120);
    // Along the middle row, the first fully opaque pixel from the left lies on the outline.
    const int row = heart.height() / 2;
    int x = 0;
    while (x < heart.width() && alphaAt(heart, x, row) < 255) ++x;
    ASSERT_LT(x, heart.width());
    const QColor outline = QColor::fromRgba(heart.pixel(x + 1, row));
    EXPECT_NEAR(outline.red(), 0x8a, 12);
    EXPECT_NEAR(outline.green(), 0x22, 12);
    EXPECT_NEAR(outline.blue(), 0x31, 12);
}

}  // namespace
}  // namespace pelto
