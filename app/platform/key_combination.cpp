#include "app/platform/key_combination.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace pelto::platform {
namespace {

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
    KeyCombination result;
    while (true) {
        const auto plus = text.find('+');
        // A lone "+" at the end is the plus key itself, e.g. "Ctrl++".
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        const auto modifier = modifierNamed(text.substr(0, plus));
        if (!modifier || (result.modifiers & *modifier)) return std::nullopt;
        result.modifiers |= *modifier;
        text.remove_prefix(plus + 1);
    }
    if (text.empty() || modifierNamed(text)) return std::nullopt;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) return std::nullopt;
    }
    result.key = readableKey(text);
    return result;
}

}  // namespace pelto::platform
