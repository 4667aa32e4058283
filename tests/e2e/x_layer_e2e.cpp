// The X layer seen from inside: what only its own parts can show (the window
// tracker's reads, events a round trip left inside Xlib).
#include "app/platform/platform_events.hpp"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "tests/e2e/support/x_test_support.hpp"

// Last: Xlib's macros (None, Bool) break the headers above.
#include "app/platform/x11/x_desktop.hpp"
#include "app/platform/x11/x_global_shortcuts.hpp"
#include "app/platform/x11/x_qt_pump.hpp"

#include <X11/Xlib-xcb.h>
#include <poll.h>
#include <xcb/xcb.h>

namespace pelto::testing::e2e {
namespace {

using platform::DesktopWindow;
using platform::x11::XConnection;
using platform::x11::XDesktop;

// Handles the connection's events until the check holds; between checks it
// waits for the next event, or 20 ms for checks that no event answers.
bool pumpUntil(XConnection& connection, const std::function<bool()>& check,
               std::chrono::milliseconds within = reactionDeadline()) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        connection.processPendingEvents();
        if (check()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd readable{connection.fd(), POLLIN, 0};
        poll(&readable, 1, 20);
    }
}

TEST(XLayer, UnchangedWindowsCostNoReadsPerQuery) {
    auto connection = XConnection::open();
    ASSERT_TRUE(connection);
    platform::PlatformEvents events;
    XDesktop desktop(*connection, events);
    auto listed = [&](const TestWindow& window) {
        const auto all = desktop.windows();
        return std::any_of(all.begin(), all.end(), [&](const DesktopWindow& w) { return w.id == window.id; });
    };
    auto frameOf = [&](const TestWindow& window) {
        for (const DesktopWindow& w : desktop.windows()) {
            if (w.id == window.id) return w.frame;
        }
        return Rect::null();
    };

    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < 5; ++i) {
        windows.push_back(std::make_unique<TestWindow>(
            std::vector<std::string>{"--geometry", "200x150+" + std::to_string(50 + 60 * i) + "+100"}));
    }
    ASSERT_TRUE(pumpUntil(*connection, [&] {
        return std::all_of(windows.begin(), windows.end(), [&](const auto& w) { return listed(*w); });
    }));
    // Let the window manager finish decorating and placing: no reads across a pause.
    ASSERT_TRUE(pumpUntil(
        *connection,
        [&] {
            desktop.windows();
            const auto before = desktop.tracker().clientReads();
            pumpUntil(*connection, [] { return false; }, std::chrono::milliseconds(300));
            desktop.windows();
            return desktop.tracker().clientReads() == before;
        },
        startupDeadline()));
    const auto reads = desktop.tracker().clientReads();
    for (int i = 0; i < 10; ++i) desktop.windows();
    EXPECT_EQ(desktop.tracker().clientReads(), reads);
    // Properties the layer does not report cost nothing either.
    ASSERT_EQ(run({"xprop", "-id", windows[1]->hexId(), "-f", "_NET_WM_USER_TIME", "32c", "-set",
                   "_NET_WM_USER_TIME", "1234"}),
              0);
    // xprop has ended: the reply to a round trip comes after its change.
    XSync(connection->display(), False);
    connection->processPendingEvents();
    desktop.windows();
    EXPECT_EQ(desktop.tracker().clientReads(), reads);
    // A move makes exactly the moved window read again.
    ASSERT_EQ(run({"xdotool", "windowmove", windows[2]->hexId(), "700", "300"}), 0);
    ASSERT_TRUE(pumpUntil(*connection, [&] { return frameOf(*windows[2]).minX() == 700; }));
    EXPECT_LE(desktop.tracker().clientReads() - reads, 2u);
}

// The screens are read when an event says they changed, never by a query: a
// query sends the server nothing, and after a change the pump has taken in,
// it answers the new monitors.
TEST(XLayer, ScreensAreReadOnlyWhenTheyChange) {
    auto connection = XConnection::open();
    ASSERT_TRUE(connection);
    platform::PlatformEvents events;
    int changes = 0;
    QObject::connect(&events, &platform::PlatformEvents::screensChanged, [&] { ++changes; });
    XDesktop desktop(*connection, events);
    Display* display = connection->display();
    auto requestsDuring = [&](const std::function<void()>& queries) {
        const unsigned long before = XNextRequest(display);
        queries();
        return XNextRequest(display) - before;
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const platform::ScreenInfo& screen : desktop.screens()) out.push_back(screen.name);
        return out;
    };
    const auto both = desktop.screens();
    ASSERT_EQ(both.size(), 2u);
    bool same = true;
    EXPECT_EQ(requestsDuring([&] {
                  for (int i = 0; i < 10; ++i) same = same && desktop.screens() == both;
              }),
              0u)
        << "repeated queries ask the server nothing";
    EXPECT_TRUE(same);

    ASSERT_EQ(run({"xrandr", "--delmonitor", "PELTO-RIGHT"}), 0);
    ASSERT_TRUE(pumpUntil(*connection, [&] { return desktop.screens().size() == 1; }));
    EXPECT_EQ(names(), std::vector<std::string>{"PELTO-LEFT"});
    EXPECT_EQ(requestsDuring([&] {
                  for (int i = 0; i < 10; ++i) desktop.screens();
              }),
              0u)
        << "the change was read once, by the drain";

    ASSERT_EQ(run({"xrandr", "--setmonitor", "PELTO-RIGHT", "1280/339x800/212+1280+0", "none"}), 0);
    ASSERT_TRUE(pumpUntil(*connection, [&] { return desktop.screens().size() == 2; }));
    EXPECT_EQ(desktop.screens(), both);
    // Each change was posted once, for the pump to deliver.
    connection->deliverNotifications();
    EXPECT_EQ(changes, 2);
}

// The visibility shortcut bound on a connection of its own, driven by a pump,
// counting its releases; the test decides where the key events wait.
class PumpedShortcut : public ::testing::Test {
protected:
    void SetUp() override {
        connection = XConnection::open();
        ASSERT_TRUE(connection);
        shortcuts = std::make_unique<platform::x11::XGlobalShortcuts>(*connection, events);
        QObject::connect(&events, &platform::PlatformEvents::shortcutReleased, &loop, [this] {
            ++fired;
            loop.quit();
        });
        ASSERT_TRUE(shortcuts->bind(platform::kToggleVisibility, platform::kToggleVisibilityDefault));
        pump = std::make_unique<platform::x11::XQtPump>(*connection);
    }
    // Runs the loop until the release is heard.
    void listen() {
        QTimer::singleShot(reactionDeadline(), &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::unique_ptr<XConnection> connection;
    platform::PlatformEvents events;
    std::unique_ptr<platform::x11::XGlobalShortcuts> shortcuts;
    std::unique_ptr<platform::x11::XQtPump> pump;
    QEventLoop loop;
    int fired = 0;
};

// Round trips pull events into Xlib without the socket becoming readable
// again; the pump must still hand them out.
TEST_F(PumpedShortcut, ThePumpDeliversEventsARoundTripTookIn) {
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    XSync(connection->display(), False);
    ASSERT_GT(XQLength(connection->display()), 0) << "the key events wait inside Xlib";
    listen();
    EXPECT_EQ(fired, 1);
}

// A round trip can read events off the socket into XCB's queue, below Xlib's
// own: the socket is then quiet and Xlib's queue empty, yet an event waits.
// The pump must find it before the loop sleeps, or it waits until some other
// event happens to arrive (a shortcut released under load went unheard so).
TEST_F(PumpedShortcut, ThePumpDeliversEventsARoundTripLeftBelowXlib) {
    // xdotool has ended, so the server has taken its key events in and sent
    // ours on; the reply to a request made now comes after them.
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    pollfd readable{connection->fd(), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, static_cast<int>(reactionDeadline().count())), 1)
        << "the key events reached the socket";
    xcb_connection_t* xcb = XGetXCBConnection(connection->display());
    free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
    ASSERT_EQ(XQLength(connection->display()), 0) << "Xlib's own queue knows nothing of them";
    listen();
    EXPECT_EQ(fired, 1);
}

// Xlib's error handler serves the whole process, Qt's own connection included:
// errors of other displays go on to the handler that was there before ours.
TEST(XLayer, OnlyErrorsOfOurDisplaysAreOurs) {
    static int passedOn = 0;
    const XErrorHandler counting = [](Display*, XErrorEvent*) {
        ++passedOn;
        return 0;
    };
    const XErrorHandler before = XSetErrorHandler(counting);
    Display* foreign = XOpenDisplay(nullptr);
    ASSERT_NE(foreign, nullptr);
    constexpr ::Window kNoSuchWindow = 0x1;
    {
        auto connection = XConnection::open();
        ASSERT_TRUE(connection);
        // Ours, outside any trap: dropped, the process goes on.
        XMapWindow(connection->display(), kNoSuchWindow);
        XSync(connection->display(), False);
        EXPECT_EQ(passedOn, 0);
        XMapWindow(foreign, kNoSuchWindow);
        XSync(foreign, False);
        EXPECT_EQ(passedOn, 1);

        // A handler set after ours (as Qt sets its own) does not blind a trap,
        // and is back once the trap ends.
        static int later = 0;
        const XErrorHandler latecomer = [](Display*, XErrorEvent*) {
            ++later;
            return 0;
        };
        const XErrorHandler ours = XSetErrorHandler(latecomer);
        {
            platform::x11::ErrorTrap trap(connection->display());
            XMapWindow(connection->display(), kNoSuchWindow);
            EXPECT_EQ(trap.sync(), BadWindow);
            XMapWindow(foreign, kNoSuchWindow);
            XSync(foreign, False);
            EXPECT_EQ(later, 1) << "the other connection's error went to its handler";
        }
        EXPECT_EQ(XSetErrorHandler(ours), latecomer);
        EXPECT_EQ(passedOn, 1);
    }
    // Our last display closed: the handler before ours is back.
    EXPECT_EQ(XSetErrorHandler(before), counting);
    XCloseDisplay(foreign);
}

}  // namespace
}  // namespace pelto::testing::e2e
