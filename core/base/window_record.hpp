#pragma once

#include <cstdint>
#include <optional>

#include "core/base/geometry.hpp"

namespace pelto {

// One entry of the desktop's list of on-screen windows, front to back, as the
// platform layer reads it. A value the window system did not give (or gave with
// the wrong type) is absent. Bounds are in window-server coordinates: origin at
// the top-left of the primary screen, y downward.
struct WindowRecord {
    std::optional<std::int64_t> layer;
    std::optional<std::int64_t> ownerPid;
    std::optional<double> alpha;
    std::optional<Rect> bounds;

    friend bool operator==(const WindowRecord&, const WindowRecord&) = default;
};

}  // namespace pelto
