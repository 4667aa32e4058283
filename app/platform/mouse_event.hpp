#pragma once

#include "core/base/geometry.hpp"

namespace pelto::platform {

// One event of the global mouse monitor: the left button let go, or the
// pointer moved with it held, anywhere on screen, in the global space.
struct MouseEvent {
    enum class Kind { leftUp, leftDragged };

    Kind kind = Kind::leftUp;
    Point position;

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

}  // namespace pelto::platform
