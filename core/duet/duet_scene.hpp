#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/enum_names.hpp"

namespace pelto {

// The two-pet scenes. The first eleven are the calm scenes of the timetable, the
// next six the lively ones, the last eight start in reaction to what happens to a
// pet; any of them can be asked for by name.
enum class DuetScene : std::uint8_t {
    greet, sitTogether, groom, yawn, nap, showOff, highFive, bellyPlay, lick, gift, snack,
    chat, chase, tag, pounce, peekaboo, keepAway,
    intro, follow, envy, gasp, comfort, snuggle, joinBreak, perchTogether,
};

template <>
struct EnumNames<DuetScene> {
    static constexpr std::array<std::string_view, 25> names{
        "greet", "sitTogether", "groom", "yawn", "nap", "showOff", "highFive", "bellyPlay",
        "lick", "gift", "snack", "chat", "chase", "tag", "pounce", "peekaboo", "keepAway",
        "intro", "follow", "envy", "gasp", "comfort", "snuggle", "joinBreak", "perchTogether",
    };
};

inline std::optional<DuetScene> parseDuetScene(std::string_view text) {
    return parseEnum<DuetScene>(text);
}

// Lively scenes run on their own, slower timetable; every other scene counts as
// calm when it ends.
constexpr bool isLively(DuetScene scene) {
    switch (scene) {
        case DuetScene::chat:
        case DuetScene::chase:
        case DuetScene::tag:
        case DuetScene::pounce:
        case DuetScene::peekaboo:
        case DuetScene::keepAway: return true;
        default: return false;
    }
}

// In a layered scene the two pets overlap, so every beat names the one drawn in
// front.
constexpr bool isLayered(DuetScene scene) {
    switch (scene) {
        case DuetScene::sitTogether:
        case DuetScene::lick:
        case DuetScene::pounce:
        case DuetScene::envy:
        case DuetScene::comfort:
        case DuetScene::nap:
        case DuetScene::snuggle:
        case DuetScene::gift: return true;
        default: return false;
    }
}

}  // namespace pelto
