#pragma once

#include <functional>

#include "core/base/geometry.hpp"

namespace pelto::platform {

struct MouseEvent {
    enum class Kind { leftUp, leftDragged };
    Kind kind = Kind::leftUp;
    Point position;  // the pointer, global space

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// Left-button releases and drags anywhere on screen, in whichever application.
class MouseMonitor {
public:
    virtual ~MouseMonitor() = default;
    // Replaces any handler installed before.
    virtual void install(std::function<void(const MouseEvent&)> handler) = 0;
    virtual void remove() = 0;
};

}  // namespace pelto::platform
