#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/enum_names.hpp"

namespace pelto {

// The vocabulary of prop pictures, which the renderer reads and the art
// generator paints. A pack style's folder holds one PNG per item, named after
// the item; the first eleven (bowl to trashTip) also have a built-in drawing,
// so only the rest depend on a style shipping its picture.
enum class PropArtItem : std::uint8_t {
    bowl, ball, laser, heart, cup, snore, mouse, yarn, fishBone, bin, trashTip,
    box, post, butterfly, cushion, catnip, piano, fishbowl, balloon, treat, feather,
    note, fishbowlEmpty, fish, splash,
};

template <>
struct EnumNames<PropArtItem> {
    static constexpr std::array<std::string_view, 25> names{
        "bowl", "ball", "laser", "heart", "cup", "snore", "mouse", "yarn", "fishBone",
        "bin", "trashTip", "box", "post", "butterfly", "cushion", "catnip", "piano",
        "fishbowl", "balloon", "treat", "feather", "note", "fishbowlEmpty", "fish", "splash",
    };
};

constexpr bool hasBuiltInDrawing(PropArtItem item) {
    return static_cast<std::uint8_t>(item) <= static_cast<std::uint8_t>(PropArtItem::trashTip);
}

}  // namespace pelto
