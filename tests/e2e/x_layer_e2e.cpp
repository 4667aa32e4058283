// The X layer seen from inside: what only its own parts can show (the window
// tracker's reads, events a round trip left inside Xlib).
#include "app/platform/platform_events.hpp"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/e2e/support/x_test_support.hpp"

// Last: Xlib's macros (None, Bool) break the headers above.
#include "app/platform/x11/x_desktop.hpp"
#include "app/platform/x11/x_global_shortcuts.hpp"
#include "app/platform/x11/x_qt_pump.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::DesktopWindow;
using platform::x11::XConnection;
using platform::x11::XDesktop;

bool pumpUntil(XConnection& connection, const std::function<bool()>& check, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        connection.processPendingEvents();
        if (check()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
            pumpUntil(*connection, [] { return false; }, 0.3);
            desktop.windows();
            return desktop.tracker().clientReads() == before;
        },
        10));
    const auto reads = desktop.tracker().clientReads();
    for (int i = 0; i < 10; ++i) desktop.windows();
    EXPECT_EQ(desktop.tracker().clientReads(), reads);
    // Properties the layer does not report cost nothing either.
    ASSERT_EQ(run({"xprop", "-id", windows[1]->hexId(), "-f", "_NET_WM_USER_TIME", "32c", "-set",
                   "_NET_WM_USER_TIME", "1234"}),
              0);
    pumpUntil(*connection, [] { return false; }, 0.3);
    desktop.windows();
    EXPECT_EQ(desktop.tracker().clientReads(), reads);
    // A move makes exactly the moved window read again.
    ASSERT_EQ(run({"xdotool", "windowmove", windows[2]->hexId(), "700", "300"}), 0);
    ASSERT_TRUE(pumpUntil(*connection, [&] { return frameOf(*windows[2]).minX() == 700; }));
    EXPECT_LE(desktop.tracker().clientReads() - reads, 2u);
}

// Round trips pull events into Xlib without the socket becoming readable
// again; the pump must still hand them out.
TEST(XLayer, ThePumpDeliversEventsARoundTripTookIn) {
    auto connection = XConnection::open();
    ASSERT_TRUE(connection);
    platform::PlatformEvents events;
    platform::x11::XGlobalShortcuts shortcuts(*connection, events);
    QEventLoop loop;
    int fired = 0;
    QObject::connect(&events, &platform::PlatformEvents::shortcutReleased, &loop, [&] {
        ++fired;
        loop.quit();
    });
    ASSERT_TRUE(shortcuts.bind(platform::kToggleVisibility, platform::kToggleVisibilityDefault));
    platform::x11::XQtPump pump(*connection);

    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    XSync(connection->display(), False);
    ASSERT_GT(XQLength(connection->display()), 0) << "the key events wait inside Xlib";
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace pelto::testing::e2e
