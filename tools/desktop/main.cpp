// pelto-desktop: what Pelto sees of this desktop. Plain text by default, one
// JSON object with --json; --watch then keeps printing global input events.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/platform/dbus/dbus_session_state.hpp"
#include "app/platform/key_combination.hpp"
#include "app/platform/x11/x_connection.hpp"
#include "app/platform/x11/x_desktop.hpp"
#include "app/platform/x11/x_display_power.hpp"
#include "app/platform/x11/x_drag_pasteboard.hpp"
#include "app/platform/x11/x_global_shortcuts.hpp"
#include "app/platform/x11/x_mouse_monitor.hpp"
#include "app/platform/x11/x_qt_pump.hpp"
#include "tools/desktop/desktop_report.hpp"

namespace {

using namespace pelto;
using namespace pelto::platform;

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string pointText(Point p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g,%g", p.x, p.y);
    return buffer;
}

int usage() {
    std::fputs("usage: pelto-desktop [--json] [--watch]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    bool watch = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--watch") == 0) {
            watch = true;
        } else {
            return usage();
        }
    }

    QCoreApplication app(argc, argv);
    auto connection = x11::XConnection::open();
    if (!connection) {
        std::fputs("pelto-desktop: cannot open the X display (is DISPLAY set?)\n", stderr);
        return 1;
    }
    x11::XDesktop desktop(*connection);
    Display* display = connection->display();
    DBusSessionState session({}, [display] { return x11::displayAsleep(display); });

    const auto report = desktop_tool::DesktopReport::read(desktop, session);
    if (json) {
        say(report.toJson().dump(2));
    } else {
        std::fputs(report.toText().c_str(), stdout);
        std::fflush(stdout);
    }
    if (!watch) return 0;

    x11::XGlobalShortcuts shortcuts(*connection);
    x11::XMouseMonitor mouse(*connection);
    x11::XDragPasteboard drag(*connection);

    const KeyCombination keys = kToggleVisibilityDefault;
    if (shortcuts.bind(kToggleVisibility, keys, [&] { say("shortcut " + keys.description() + " released"); })) {
        say("watching; shortcut " + keys.description() + " is ours");
    } else {
        say("watching; shortcut " + keys.description() + " unavailable: another program holds it");
    }
    mouse.install([](const MouseEvent& event) {
        say(std::string(event.kind == MouseEvent::Kind::leftUp ? "mouse-release" : "drag-motion") + " at " +
            pointText(event.position));
    });
    drag.onDragStart = [](long count, const std::vector<std::string>& types) {
        std::string line = "drag-start #" + std::to_string(count) + " types";
        for (const auto& type : types) line += " " + type;
        say(line + (offersFilesOrLinks(types) ? " (files or links)" : ""));
    };
    desktop.onScreensChanged = [] { say("screens changed"); };
    session.onChange = [&] {
        say(std::string("session locked ") + (session.isLocked() ? "yes" : "no") + ", asleep " +
            (session.isAsleep() ? "yes" : "no"));
    };

    x11::XQtPump pump(*connection);
    // Some monitor changes arrive without any event; look once a second.
    QTimer screenCheck;
    screenCheck.setTimerType(Qt::CoarseTimer);
    QObject::connect(&screenCheck, &QTimer::timeout, [&] { desktop.screens(); });
    screenCheck.start(1000);
    return app.exec();
}
