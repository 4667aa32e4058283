#pragma once

#include <QObject>

#include <chrono>
#include <map>
#include <string>
#include <optional>
#include <vector>

#include "app/platform/desktop.hpp"
#include "app/platform/desktop_geometry.hpp"
#include "app/platform/x11/x_connection.hpp"
#include "app/platform/x11/x_monitors.hpp"
#include "app/platform/x11/x_window_tracker.hpp"

namespace pelto::platform {
class PlatformEvents;
}

namespace pelto::platform::x11 {

// The desktop read from an X server: monitors from RandR, struts and windows
// from EWMH, idle time from the screen-saver extension and key presses from
// XInput2 raw events. Only the time of the last key press is kept, never which
// key it was. The screens are kept and read again only when an event says
// they changed; a change is posted to the pump as screensChanged.
class XDesktop : public Desktop {
public:
    XDesktop(XConnection& connection, PlatformEvents& events);
    ~XDesktop() override;

    std::vector<ScreenInfo> screens() override;
    std::vector<DesktopWindow> windows() override;
    std::optional<Rect> dock(std::uint32_t displayNumber) override;
    double userIdleSeconds() override;
    double keyIdleSeconds() override;
    bool isFullscreen(std::uint32_t displayNumber) override;
    Point pointerPosition() override { return connection_.pointerPosition(); }
    void followWindows(bool follow) override;

    const XWindowTracker& tracker() const { return tracker_; }

private:
    struct Monitor {
        ScreenInfo info;
        Rect root;  // the monitor in root coordinates
    };

    void onEvent(XEvent& event);
    void afterDrain();
    // Events in, then what they changed read again.
    void takeInEvents();
    // Reads the monitors and the struts; reports when the result differs from
    // the last one.
    void readScreens();
    std::vector<Rect> dockRectsInRoot() const;
    // Struts of shown top-level windows the manager does not list as clients
    // (some managers' own taskbars); remembers which windows hold them.
    std::vector<StrutArea> unlistedStruts(Size root);
    // The manager's work area of the current desktop, in root coordinates.
    std::optional<Rect> workArea();
    std::string productNameOf(const XMonitor& monitor);
    std::vector<long> strutSignature() const;
    const Monitor* monitor(std::uint32_t displayNumber) const;

    XConnection& connection_;
    PlatformEvents& events_;
    XWindowTracker tracker_;
    int listenerId_ = 0;
    int hookId_ = 0;
    int randrEventBase_ = -1;
    bool screensDirty_ = false;
    std::vector<Monitor> monitors_;
    std::map<unsigned long, std::optional<std::string>> productNames_;
    std::vector<long> lastStruts_;
    std::vector<::Window> unlistedHolders_;
    bool hasScreenSaver_ = false;
    std::chrono::steady_clock::time_point listeningSince_;
    std::optional<std::chrono::steady_clock::time_point> lastKey_;
    // Holds the connections to the toolkit's screens for as long as we live.
    QObject toolkitWatch_;
};

}  // namespace pelto::platform::x11
