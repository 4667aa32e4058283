#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/enum_names.hpp"

namespace pelto {

// The sign over a pet, chosen by the stage for each pose.
enum class Badge : std::uint8_t { hearts, cup, notes, zzz, trashTip };

template <>
struct EnumNames<Badge> {
    static constexpr std::array<std::string_view, 5> names{"hearts", "cup", "notes", "zzz", "trashTip"};
};

}  // namespace pelto
