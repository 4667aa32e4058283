/*
 * Pins down the colour type used by packs: its hex text, its brightness and distance measures, and
 * its mixing and scaling, along with the clamped helper. Parsing reports bad text as an empty
 * optional, while arithmetic never fails and limits each channel to 0 to 255.
 */
#include <gtest/gtest.h>

#include "core/base/closed_range.hpp"
#include "core/packs/rgb.hpp"

namespace pelto {
namespace {

TEST(RGBText, ReadsSixHexDigitsWithOptionalHash) {
    EXPECT_EQ(RGB::fromHex("#1A2b3C"), (RGB{26, 43, 60}));
    EXPECT_EQ(RGB::fromHex("1A2b3C"), (RGB{26, 43, 60}));
    // Near misses: a doubled hash, one digit too few or too many, and a space or plus sign that a
    // lenient number parser would accept.
    for (const char* bad : {"##1A2B3C", "1A2B3", "1A2B3C4", " 1A2B3C", "+1A2B3C", "1A2B3G", "", "#"}) {
        EXPECT_EQ(RGB::fromHex(bad), std::nullopt) << bad;
    }
}

TEST(RGBText, FormatsUpperCaseAndRoundTripsEveryColour) {
    EXPECT_EQ((RGB{0, 0, 0}).hex(), "#000000");
    EXPECT_EQ((RGB{255, 255, 255}).hex(), "#FFFFFF");
    EXPECT_EQ((RGB{171, 205, 239}).hex(), "#ABCDEF");
    // The uneven steps test 52 x 86 x 37 = 165,464 colours instead of all 16.7 million.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 7) {
                const RGB c{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
                ASSERT_EQ(RGB::fromHex(c.hex()), c);
            }
}

TEST(RGBMeasures, LuminanceAndRedmeanDistance) {
    EXPECT_DOUBLE_EQ((RGB{255, 255, 255}).luminance(), 255.0);
    // Red weighs 0.299, so 10 x 0.299 = 2.99.
    EXPECT_DOUBLE_EQ((RGB{10, 0, 0}).luminance(), 2.99);
    const RGB black{0, 0, 0}, white{255, 255, 255}, teal{0, 128, 128};
    EXPECT_EQ(black.distance(black), 0.0);
    EXPECT_NEAR(black.distance(white), 764.83, 0.01);
    EXPECT_DOUBLE_EQ(teal.distance(white), white.distance(teal));
}

TEST(RGBArithmetic, RoundsHalvesAwayFromZeroAndClamps) {
    struct Case { RGB result; RGB expected; };
    // 0.5 rounds up to 1. Scaling by 0.75 turns 255 into 191.25, so 191, and 2 into 1.5, so 2. A
    // mixing weight of 3 goes past the target to 300 and is cut to 255.
    const Case cases[] = {
        {(RGB{0, 0, 0}).mixed(RGB{1, 1, 1}, 0.5), RGB{1, 1, 1}},
        {(RGB{10, 20, 30}).mixed(RGB{50, 60, 70}, 0), RGB{10, 20, 30}},
        {(RGB{10, 20, 30}).mixed(RGB{50, 60, 70}, 1), RGB{50, 60, 70}},
        {(RGB{0, 0, 0}).mixed(RGB{100, 100, 100}, 3), RGB{255, 255, 255}},
        {(RGB{255, 2, 200}).scaled(0.75), RGB{191, 2, 150}},
        {(RGB{200, 200, 200}).scaled(1.5), RGB{255, 255, 255}},
        {(RGB{200, 1, 0}).scaled(-1), RGB{0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.result.hex();
}

TEST(Clamped, KeepsValuesInsideTheRange) {
    EXPECT_EQ(clamped(5, ClosedRange<int>{0, 3}), 3);
    EXPECT_EQ(clamped(-1, ClosedRange<int>{0, 3}), 0);
    EXPECT_EQ(clamped(2, ClosedRange<int>{0, 3}), 2);
    EXPECT_DOUBLE_EQ(clamped(0.25, ClosedRange<double>{0.5, 2.0}), 0.5);
}

}  // namespace
}  // namespace pelto
