#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelto::platform {

// A global shortcut's keys: modifiers and one key named as X names its keysym
// ("H", "F5", "space"). Letters are kept upper-case, as people read them.
struct KeyCombination {
    enum Modifier : unsigned { control = 1, alt = 2, shift = 4, super = 8 };

    unsigned modifiers = 0;
    std::string key;

    // "Ctrl+Alt+Super+H": the readable form menus and tips quote.
    std::string description() const;
    // The inverse of description(); modifier names are case-insensitive and may
    // be "Control" for Ctrl. Refuses an empty key, an unknown or repeated modifier.
    static std::optional<KeyCombination> parse(std::string_view text);

    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// The visibility shortcut's name and its default keys.
inline constexpr std::string_view kToggleVisibility = "toggleVisibility";
inline const KeyCombination kToggleVisibilityDefault{
    KeyCombination::control | KeyCombination::alt | KeyCombination::super, "H"};

}  // namespace pelto::platform
