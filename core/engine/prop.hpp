#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/enum_names.hpp"
#include "core/base/geometry.hpp"

namespace pelto {

// A picture a pose carries beside the pet. The renderer finds a kind's picture by
// its name, so the kinds have a name table even though they are never parsed
// from settings.
struct Prop {
    enum class Kind : std::uint8_t {
        bowl, ball, laser, mouse, yarn, fishBone, box, post, butterfly, cushion,
        catnip, piano, fishbowl, balloon, treat, feather, fishbowlEmpty, fish, splash,
    };

    Kind kind = Kind::bowl;
    // Where it is drawn; for props on a surface the y is the surface's y.
    Point position;

    friend constexpr bool operator==(const Prop&, const Prop&) = default;
};

template <>
struct EnumNames<Prop::Kind> {
    static constexpr std::array<std::string_view, 19> names{
        "bowl", "ball", "laser", "mouse", "yarn", "fishBone", "box", "post", "butterfly", "cushion",
        "catnip", "piano", "fishbowl", "balloon", "treat", "feather", "fishbowlEmpty", "fish", "splash",
    };
};

}  // namespace pelto
