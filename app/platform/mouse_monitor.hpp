#pragma once

namespace pelto::platform {

// Drags anywhere on screen, in whichever application. While it runs, every
// drag that takes the drag selection raises PlatformEvents::dragMotion as it
// starts; a drag of files or links goes on raising dragMotion as the pointer
// moves, and mouseReleased when its left button is let go. Between drags it
// listens to no pointer input at all, so that moving the mouse costs nothing.
class MouseMonitor {
public:
    virtual ~MouseMonitor() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

}  // namespace pelto::platform
