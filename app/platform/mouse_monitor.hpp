#pragma once

namespace pelto::platform {

// Drags of files or links anywhere on screen, in whichever application. While
// it runs, such a drag raises PlatformEvents::dragMotion as the pointer moves,
// from the moment it takes the drag selection, and mouseReleased when its left
// button is let go. Between those drags it listens to no pointer input at all,
// so that moving the mouse costs nothing.
class MouseMonitor {
public:
    virtual ~MouseMonitor() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

}  // namespace pelto::platform
