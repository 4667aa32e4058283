/*
 * Converts between a shortcut's text and its modifier bits plus key. Both directions share one
 * name table: description() walks it to write, parse() looks each part up in it. parse() splits at
 * '+', takes the last part as the key and returns nullopt rather than a partial result.
 */
#include "app/platform/key_combination.hpp"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace pelto::platform {
namespace {

// This order is the one description() writes, whatever order was parsed: "shift+ctrl+h" comes back
// as "Ctrl+Shift+H".
constexpr std::array<std::pair<KeyCombination::Modifier, std::string_view>, 4> kNames{{
    {KeyCombination::control, "Ctrl"},
    {KeyCombination::alt, "Alt"},
    {KeyCombination::shift, "Shift"},
    {KeyCombination::super, "Super"},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<KeyCombination::Modifier> modifierNamed(std::string_view name) {
    if (equalsIgnoringCase(name, "Control")) return KeyCombination::control;
    for (const auto& [modifier, text] : kNames) {
        if (equalsIgnoringCase(name, text)) return modifier;
    }
    return std::nullopt;
}

std::string readableKey(std::string_view key) {
    std::string out(key);
    // Only one-character keys are raised, so "h" and "H" compare equal; longer names such as
    // "space" keep their spelling.
    if (out.size() == 1) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

std::string KeyCombination::description() const {
    std::string out;
    for (const auto& [modifier, text] : kNames) {
        if (modifiers & modifier) {
            out += text;
            out += '+';
        }
    }
    return out + key;
}

std::optional<KeyCombination> KeyCombination::parse(std::string_view text) {
    // "Ctrl++" names the plus key: the last '+' is the key, the one before it the separator.
    const bool plusKey = text.size() >= 2 && text.substr(text.size() - 2) == "++";
    // "Ctrl++" becomes "Ctrl+", which splits into "Ctrl" and an empty part; dropping that part
    // below leaves just the modifiers.
    if (plusKey) text.remove_suffix(1);
    std::vector<std::string_view> parts;
    while (true) {
        const auto plus = text.find('+');
        parts.push_back(text.substr(0, plus));
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    const std::string_view key = plusKey ? std::string_view("+") : parts.back();
    parts.pop_back();
    KeyCombination result;
    for (std::string_view name : parts) {
        const auto modifier = modifierNamed(name);
        if (!modifier || (result.modifiers & *modifier)) return std::nullopt;
        result.modifiers |= *modifier;
    }
    // A modifier cannot stand as the key, so "Ctrl+Alt" is refused.
    if (key.empty() || modifierNamed(key)) return std::nullopt;
    for (char c : key) {
        if (std::isspace(static_cast<unsigned char>(c))) return std::nullopt;
    }
    result.key = readableKey(key);
    return result;
}

}  // namespace pelto::platform
