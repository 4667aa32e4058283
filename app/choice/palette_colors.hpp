#pragma once

#include <optional>

#include <QColor>

namespace pelto::choice {

enum class ColorScheme { light, dark };

// The six colours of the picker's and onboarding's look, plus the few plain
// colours they take from the desktop's own vocabulary.
enum class PaletteRole {
    accent,       // accent text and fills, the selected card's border
    accentWash,   // fill of a selected card
    accentHover,  // fill of a hovered pill button
    hairline,     // 1 px borders
    cardHover,    // fill of a hovered, enabled card
    card,         // resting fill of a card
    primary,      // body text
    secondary,    // quieter text and symbols
    destructive,  // a button that removes something
    window,       // what a window shows where nothing else is drawn
};

QColor paletteColor(PaletteRole role, ColorScheme scheme);

// The portal's "color-scheme" says dark only with 1 and light only with 2; for
// anything else (no preference, no portal) the desktop's widget palette
// decides by its window colour; without that either, the look is light.
ColorScheme resolveColorScheme(std::optional<unsigned> portalColorScheme, std::optional<QColor> windowColor);

}  // namespace pelto::choice
