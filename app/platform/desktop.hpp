#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/platform/desktop_window.hpp"
#include "app/platform/screen_info.hpp"
#include "core/base/geometry.hpp"

namespace pelto::platform {

// The desktop as the stage senses it, every value in the global space. Queries
// are cheap enough for the stage's re-sense once a second. They may first take
// in events that are already waiting, but only read: the signals those events
// raise (PlatformEvents::screensChanged) come later, from the event pump.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Primary screen first. Empty when the display has no monitors.
    virtual std::vector<ScreenInfo> screens() = 0;
    // Other applications' visible normal and dialog windows, front to back.
    virtual std::vector<DesktopWindow> windows() = 0;
    // The bottom dock or panel on that screen; none when there is none.
    virtual std::optional<Rect> dock(std::uint32_t displayNumber) = 0;
    // Seconds since the last input of any kind, and since the last key press.
    virtual double userIdleSeconds() = 0;
    virtual double keyIdleSeconds() = 0;
    // The active window is full screen and covers that screen.
    virtual bool isFullscreen(std::uint32_t displayNumber) = 0;
    // Where the pointer is.
    virtual Point pointerPosition() = 0;
    // Whether the layer follows the windows as they change. A stage that is
    // hidden, paused or locked away reads no windows, so it need not wake for
    // every move of one; following again reads the desktop afresh. Monitor
    // changes are followed either way. On at first.
    virtual void followWindows(bool follow) = 0;
};

}  // namespace pelto::platform
