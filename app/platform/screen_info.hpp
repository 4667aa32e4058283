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
    // Device pixels per point as the toolkit scales this screen (2 on a
    // monitor of twice the density): what is drawn there is that much larger
    // in pixels, so that it keeps its size to the eye.
    double pixelRatio = 1;

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

}  // namespace pelto::platform
