/*
 * Keeps a dark and a light colour for each role and picks one by scheme. The scheme is resolved
 * separately from the values passed in, and nothing is stored between calls.
 */
#include "app/choice/palette_colors.hpp"

namespace pelto::choice {
namespace {

struct Pair {
    QColor dark;
    QColor light;
};

QColor rgb(int r, int g, int b, double alpha = 1) {
    QColor color(r, g, b);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

Pair pairFor(PaletteRole role) {
    switch (role) {
    case PaletteRole::accent: return {rgb(249, 115, 22), rgb(234, 88, 12)};
    case PaletteRole::accentWash: return {rgb(249, 115, 22, 0.16), rgb(255, 247, 237)};
    case PaletteRole::accentHover: return {rgb(251, 146, 60), rgb(194, 65, 12)};
    case PaletteRole::hairline: return {rgb(59, 58, 55), rgb(232, 232, 237)};
    case PaletteRole::cardHover: return {rgb(50, 49, 46), rgb(237, 237, 240)};
    case PaletteRole::card: return {rgb(40, 39, 37), rgb(245, 245, 247)};
    case PaletteRole::primary: return {rgb(255, 255, 255, 0.88), rgb(0, 0, 0, 0.85)};
    case PaletteRole::secondary: return {rgb(255, 255, 255, 0.55), rgb(0, 0, 0, 0.5)};
    case PaletteRole::destructive: return {rgb(255, 69, 58), rgb(255, 59, 48)};
    case PaletteRole::window: return {rgb(30, 30, 30), rgb(236, 236, 236)};
    }
    // Every role returns above; a value outside the enum would get two invalid colours.
    return {};
}

}  // namespace

QColor paletteColor(PaletteRole role, ColorScheme scheme) {
    const Pair pair = pairFor(role);
    return scheme == ColorScheme::dark ? pair.dark : pair.light;
}

ColorScheme resolveColorScheme(std::optional<unsigned> portalColorScheme, std::optional<QColor> windowColor) {
    // An empty optional equals no number, so a missing portal falls through to the window colour
    // just as 0 does.
    if (portalColorScheme == 1u) return ColorScheme::dark;
    if (portalColorScheme == 2u) return ColorScheme::light;
    if (windowColor && windowColor->isValid()) {
        // Lightness runs from 0 to 255: a window of rgb(30, 30, 30) has 30 and reads as dark, one
        // of rgb(236, 236, 236) as light.
        return windowColor->lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
    }
    return ColorScheme::light;
}

}  // namespace pelto::choice
