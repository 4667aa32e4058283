#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/enum_names.hpp"

namespace pelto::stage {

// The interactions the usage counts keep; the stage reports the gestures and
// the break call, the menu counts feeding and play itself.
enum class Interaction : std::uint8_t { click, drag, feed, pet, play, trick, breakReminder };

}  // namespace pelto::stage

template <>
struct pelto::EnumNames<pelto::stage::Interaction> {
    static constexpr std::array<std::string_view, 7> names{"click", "drag",  "feed",         "pet",
                                                           "play",  "trick", "breakReminder"};
};
