#pragma once

namespace pelto::platform {

// Left-button releases and drags anywhere on screen, in whichever application.
// While it runs they raise PlatformEvents::mouseReleased and dragMotion.
class MouseMonitor {
public:
    virtual ~MouseMonitor() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

}  // namespace pelto::platform
