#pragma once

#include <cstdint>
#include <string>

#include "core/base/geometry.hpp"

namespace pelto::platform {

// One monitor as the pets see it, in the global space.
struct ScreenInfo {
    std::string name;                // the monitor's own name, e.g. "DP-1"
    std::uint32_t displayNumber = 0; // stable across restarts, never 0
    Rect frame;
    Rect visibleFrame;               // frame less the dock struts that reach into it
    std::string productName;         // from the monitor's EDID, e.g. "Kestrel 24Q"; may be empty

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

}  // namespace pelto::platform
