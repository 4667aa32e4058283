/*
 * Translates shortcuts between Qt's key sequences and the platform's KeyCombination, which pairs a
 * modifier mask with a key name. keyName and qtKey are inverses over the same letters, digits,
 * function keys and named-key table, so an accepted key survives the round trip. refusalOf repeats
 * the checks of keyCombinationFrom to pick a message, so the two must change together.
 */
#include "app/shell/shortcut_keys.hpp"

#include <array>
#include <string_view>
#include <utility>

#include <QCoreApplication>

namespace pelto::shell {
namespace {

using platform::KeyCombination;

// Keys other than letters, digits and function keys, by their X names.
constexpr std::array<std::pair<Qt::Key, std::string_view>, 26> kNamedKeys{{
    {Qt::Key_Space, "space"},          {Qt::Key_Return, "Return"},      {Qt::Key_Tab, "Tab"},
    {Qt::Key_Escape, "Escape"},        {Qt::Key_Backspace, "BackSpace"}, {Qt::Key_Delete, "Delete"},
    {Qt::Key_Insert, "Insert"},        {Qt::Key_Home, "Home"},          {Qt::Key_End, "End"},
    {Qt::Key_PageUp, "Prior"},         {Qt::Key_PageDown, "Next"},      {Qt::Key_Left, "Left"},
    {Qt::Key_Right, "Right"},          {Qt::Key_Up, "Up"},              {Qt::Key_Down, "Down"},
    {Qt::Key_Comma, "comma"},          {Qt::Key_Period, "period"},      {Qt::Key_Slash, "slash"},
    {Qt::Key_Minus, "minus"},          {Qt::Key_Equal, "equal"},        {Qt::Key_Semicolon, "semicolon"},
    {Qt::Key_Apostrophe, "apostrophe"}, {Qt::Key_BracketLeft, "bracketleft"},
    {Qt::Key_BracketRight, "bracketright"}, {Qt::Key_Backslash, "backslash"}, {Qt::Key_QuoteLeft, "grave"},
}};

// Read in both directions, so a modifier missing here would be dropped silently by either
// conversion.
constexpr std::array<std::pair<Qt::KeyboardModifier, KeyCombination::Modifier>, 4> kModifiers{{
    {Qt::ControlModifier, KeyCombination::control},
    {Qt::AltModifier, KeyCombination::alt},
    {Qt::ShiftModifier, KeyCombination::shift},
    {Qt::MetaModifier, KeyCombination::super},
}};

// Ranges are mapped by offset: Key_F5 lies 4 past Key_F1 and gives "F5". A key outside the ranges
// and the table gives nothing.
std::optional<std::string> keyName(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::string(1, static_cast<char>('A' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::string(1, static_cast<char>('0' + (key - Qt::Key_0)));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return "F" + std::to_string(key - Qt::Key_F1 + 1);
    for (const auto& [qtKey, name] : kNamedKeys) {
        if (qtKey == key) return std::string(name);
    }
    return std::nullopt;
}

// Matching is exact and case-sensitive: "A" is found but "a" is not. The size check keeps "F" a
// letter and leaves "F5" to the loop.
std::optional<Qt::Key> qtKey(const std::string& name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (name[0] - '0'));
    for (int n = 1; n <= 35; ++n) {
        if (name == "F" + std::to_string(n)) return static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
    }
    for (const auto& [key, text] : kNamedKeys) {
        if (text == name) return key;
    }
    return std::nullopt;
}

}  // namespace

namespace {

bool isFunctionKey(Qt::Key key) { return key >= Qt::Key_F1 && key <= Qt::Key_F35; }

// Shift is left out on purpose of the rule: Shift+A is still ordinary typing, so Shift alone does
// not make a key acceptable.
bool holdsModifier(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

QString refusalOf(const QKeySequence& sequence) {
    // The count is checked first because sequence[0] needs an entry. Shift+A gets the advice to
    // add a modifier; an unnamed key or a sequence of several strokes gets the general message.
    if (sequence.count() == 1 && keyName(sequence[0].key()) && !isFunctionKey(sequence[0].key()) &&
        !holdsModifier(sequence[0].keyboardModifiers())) {
        return QCoreApplication::translate("SettingsView", "Add Ctrl, Alt or Super");
    }
    return QCoreApplication::translate("SettingsView", "This key cannot show or hide the pet");
}

// Accepts exactly one stroke: Ctrl+Shift+K becomes control and shift with "K", F5 passes alone,
// and K alone is refused.
std::optional<KeyCombination> keyCombinationFrom(const QKeySequence& sequence) {
    if (sequence.count() != 1) return std::nullopt;
    const QKeyCombination pressed = sequence[0];
    const auto name = keyName(pressed.key());
    if (!name) return std::nullopt;
    KeyCombination keys{0, *name};
    for (const auto& [qtModifier, modifier] : kModifiers) {
        if (pressed.keyboardModifiers() & qtModifier) keys.modifiers |= modifier;
    }
    if (!isFunctionKey(pressed.key()) && !holdsModifier(pressed.keyboardModifiers())) return std::nullopt;
    return keys;
}

QKeySequence keySequenceFor(const KeyCombination& keys) {
    const auto key = qtKey(keys.key);
    // A name without a Qt key gives an empty sequence, dropping the modifiers too.
    if (!key) return {};
    Qt::KeyboardModifiers modifiers;
    for (const auto& [qtModifier, modifier] : kModifiers) {
        if (keys.modifiers & modifier) modifiers |= qtModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, *key));
}

}  // namespace pelto::shell
