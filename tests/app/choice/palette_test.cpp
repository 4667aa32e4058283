/*
 * Covers the picker's colours from three sides: the value of a role in each scheme, the choice of
 * scheme from what the desktop reports, and the signals sent as those reports change. The first
 * two are plain functions tested by tables. The last goes through AppearanceState, which the tests
 * write to and which the palette follows.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/choice/appearance_state.hpp"
#include "app/choice/palette.hpp"
#include "app/choice/palette_colors.hpp"

namespace pelto::choice {
namespace {

TEST(Palette, ColoursResolvePerScheme) {
    struct Case {
        PaletteRole role;
        QColor dark;
        QColor light;
    };
    // Colours given as three numbers are opaque. The dark wash has alpha 41, and 41 / 255 is
    // 0.1608, which is why the check further down allows 0.002 around 0.16.
    const Case cases[] = {
        {PaletteRole::accent, QColor(249, 115, 22), QColor(234, 88, 12)},
        {PaletteRole::accentHover, QColor(251, 146, 60), QColor(194, 65, 12)},
        {PaletteRole::hairline, QColor(59, 58, 55), QColor(232, 232, 237)},
        {PaletteRole::cardHover, QColor(50, 49, 46), QColor(237, 237, 240)},
        {PaletteRole::card, QColor(40, 39, 37), QColor(245, 245, 247)},
        {PaletteRole::accentWash, QColor(249, 115, 22, 41), QColor(255, 247, 237)},
    };
    for (const Case& c : cases) {
        // rgba() includes the alpha, so a wash with the right hue but the wrong opacity fails too.
        // The role's number in the message tells which row it was.
        EXPECT_EQ(paletteColor(c.role, ColorScheme::dark).rgba(), c.dark.rgba()) << int(c.role);
        EXPECT_EQ(paletteColor(c.role, ColorScheme::light).rgba(), c.light.rgba()) << int(c.role);
    }
    // The dark wash is the accent seen through, not a colour of its own.
    EXPECT_NEAR(paletteColor(PaletteRole::accentWash, ColorScheme::dark).alphaF(), 0.16, 0.002);
    EXPECT_EQ(paletteColor(PaletteRole::accentWash, ColorScheme::light).alpha(), 255);
}

TEST(Palette, SchemeComesFromThePortalThenTheWindowColourElseLight) {
    const QColor darkWindow(40, 40, 40);
    const QColor lightWindow(239, 239, 239);
    struct Case {
        std::optional<unsigned> portal;
        std::optional<QColor> window;
        ColorScheme expected;
    };
    // Portal values 1 and 2 decide even against a window colour that says the opposite. With 0 or
    // no answer the window's darkness decides, and light is what remains when neither source
    // helps.
    const Case cases[] = {
        {1u, lightWindow, ColorScheme::dark},
        {2u, darkWindow, ColorScheme::light},
        {0u, darkWindow, ColorScheme::dark},  // no preference: the desktop's palette decides
        {std::nullopt, darkWindow, ColorScheme::dark},
        {std::nullopt, lightWindow, ColorScheme::light},
        {7u, std::nullopt, ColorScheme::light},  // nothing known
        {std::nullopt, std::nullopt, ColorScheme::light},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveColorScheme(c.portal, c.window), c.expected)
            << (c.portal ? int(*c.portal) : -1) << " " << (c.window ? c.window->name().toStdString() : "none");
    }
}

TEST(Palette, FollowsTheDesktopAsItChanges) {
    AppearanceState appearance;
    Palette palette(appearance, nullptr);
    QSignalSpy changed(&palette, &Palette::changed);
    // Before the desktop has reported anything the palette is light and motion is allowed.
    EXPECT_FALSE(palette.dark());
    EXPECT_FALSE(appearance.reducesMotion());

    appearance.setPortalColorScheme(1u);
    EXPECT_TRUE(palette.dark());
    EXPECT_EQ(palette.accent(), QColor(249, 115, 22));
    EXPECT_EQ(changed.count(), 1);
    appearance.setPortalColorScheme(1u);  // the same answer again redraws nothing
    EXPECT_EQ(changed.count(), 1);

    appearance.setAnimationsEnabled(false);
    EXPECT_TRUE(appearance.reducesMotion());
    appearance.setAnimationsEnabled(std::nullopt);
    EXPECT_FALSE(appearance.reducesMotion());
    // One signal for the scheme, one for animations turned off and one for the setting becoming
    // unknown again: 1 + 1 + 1. The repeated scheme added none.
    EXPECT_EQ(changed.count(), 3);
}

}  // namespace
}  // namespace pelto::choice
