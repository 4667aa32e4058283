// The composition root of the X11 platform: one connection, its services and
// the pump that drives them from Qt's event loop.
// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include <QObject>

#include <cstdlib>

#include "app/base/timers.hpp"
#include "app/platform/dbus/dbus_session_state.hpp"
#include "app/platform/platform.hpp"

#include "app/platform/x11/x_connection.hpp"
#include "app/platform/x11/x_desktop.hpp"
#include "app/platform/x11/x_display_power.hpp"
#include "app/platform/x11/x_drag_pasteboard.hpp"
#include "app/platform/x11/x_global_shortcuts.hpp"
#include "app/platform/x11/x_mouse_monitor.hpp"
#include "app/platform/x11/x_qt_pump.hpp"

namespace pelto::platform {
namespace {

// How often the watch looks at what sends no event, in seconds.
constexpr double kWatchInterval = 1.0;

DBusSessionState::Buses busesOf(const PlatformOptions& options) {
    return {QString::fromStdString(options.sessionBusAddress), QString::fromStdString(options.systemBusAddress)};
}

class XPlatform : public Platform {
public:
    XPlatform(std::unique_ptr<x11::XConnection> connection, const PlatformOptions& options)
        : connection_(std::move(connection)),
          desktop_(*connection_, events_),
          power_(*connection_, events_),
          session_(busesOf(options), events_, [this] { return power_.isAsleep(); }),
          shortcuts_(*connection_, events_),
          mouse_(*connection_, events_),
          drag_(*connection_, events_),
          pump_(*connection_) {}

    PlatformEvents& events() override { return events_; }
    Desktop& desktop() override { return desktop_; }
    SessionState& session() override { return session_; }
    GlobalShortcuts& shortcuts() override { return shortcuts_; }
    MouseMonitor& mouse() override { return mouse_; }
    DragPasteboard& drag() override { return drag_; }

    void setWatching(bool wanted) override {
        if (wanted == isWatching()) return;
        if (wanted) {
            // What changed while nobody looked is reported at once.
            look();
            // In step with the dozing stage's beat of a second: the two looks
            // share one wake-up.
            watch_ = scheduleRepeatingInStep(watchOwner_, kWatchInterval, [this] { look(); });
        } else {
            watch_.invalidate();
        }
    }
    bool isWatching() const override { return watch_.isValid(); }

private:
    void look() { power_.recheck(); }

    // Declared in the order they depend on each other: the pump goes first and
    // the signals' object last.
    PlatformEvents events_;
    std::unique_ptr<x11::XConnection> connection_;
    x11::XDesktop desktop_;
    x11::XDisplayPower power_;
    DBusSessionState session_;
    x11::XGlobalShortcuts shortcuts_;
    x11::XMouseMonitor mouse_;
    x11::XDragPasteboard drag_;
    x11::XQtPump pump_;
    QObject watchOwner_;
    TimerHandle watch_;
};

}  // namespace

std::unique_ptr<Platform> openPlatform(const PlatformOptions& options) {
    const char* name = options.displayName.empty() ? nullptr : options.displayName.c_str();
    auto connection = x11::XConnection::open(name);
    if (!connection) {
        const char* shown = name ? name : std::getenv("DISPLAY");
        throw NoDisplayError(std::string("cannot open the X display \"") + (shown ? shown : "") +
                             "\" (is DISPLAY set, and is an X server running?)");
    }
    return std::make_unique<XPlatform>(std::move(connection), options);
}

}  // namespace pelto::platform
