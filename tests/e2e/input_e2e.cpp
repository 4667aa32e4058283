#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/platform/x11/x_qt_pump.hpp"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <memory>

#include "app/platform/x11/x_desktop.hpp"
#include "app/platform/x11/x_global_shortcuts.hpp"
#include "app/platform/x11/x_mouse_monitor.hpp"
#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::MouseEvent;
using platform::x11::XConnection;

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        connection = XConnection::open();
        ASSERT_TRUE(connection);
    }
    void pumpFor(double seconds) {
        waitUntil(*connection, [] { return false; }, seconds);
    }
    std::unique_ptr<XConnection> connection;
};

TEST_F(Input, IdleAndKeyIdleResetAfterInput) {
    platform::x11::XDesktop desktop(*connection);
    ASSERT_TRUE(waitUntil(*connection, [&] { return desktop.userIdleSeconds() >= 1.0; }, 5));
    ASSERT_GE(desktop.keyIdleSeconds(), 1.0);

    ASSERT_EQ(run({"xdotool", "mousemove_relative", "5", "5"}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return desktop.userIdleSeconds() < 0.5; }));
    EXPECT_GE(desktop.keyIdleSeconds(), 1.0) << "moving the mouse is no key press";

    ASSERT_EQ(run({"xdotool", "key", "shift"}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return desktop.keyIdleSeconds() < 0.5; }));
    EXPECT_LT(desktop.userIdleSeconds(), 0.5);
    // And it keeps counting from there.
    pumpFor(1.1);
    EXPECT_GE(desktop.keyIdleSeconds(), 1.0);
}

TEST_F(Input, ShortcutFiresOnceOnReleaseWhateverTheLocks) {
    platform::x11::XGlobalShortcuts shortcuts(*connection);
    int fired = 0;
    ASSERT_TRUE(shortcuts.bind(platform::kToggleVisibility, platform::kToggleVisibilityDefault, [&] { ++fired; }));
    EXPECT_TRUE(shortcuts.isBound(platform::kToggleVisibility));

    // Held past the auto-repeat delay; xdotool lets the modifiers go before H,
    // while H still repeats.
    ASSERT_EQ(run({"xdotool", "keydown", "ctrl+alt+super+h"}), 0);
    pumpFor(1.0);
    EXPECT_EQ(fired, 0) << "nothing happens while the keys are held";
    ASSERT_EQ(run({"xdotool", "keyup", "ctrl+alt+super+h"}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return fired == 1; }));
    pumpFor(0.3);
    EXPECT_EQ(fired, 1);

    // H alone, or with fewer modifiers, is not the shortcut.
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+h"}), 0);
    pumpFor(0.3);
    EXPECT_EQ(fired, 1);

    // NumLock and CapsLock on: still the shortcut.
    ASSERT_EQ(run({"xdotool", "key", "Num_Lock", "Caps_Lock"}), 0);
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return fired == 2; }));
    ASSERT_EQ(run({"xdotool", "key", "Num_Lock", "Caps_Lock"}), 0);

    shortcuts.unbind(platform::kToggleVisibility);
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    pumpFor(0.3);
    EXPECT_EQ(fired, 2);
}

TEST_F(Input, TheShortcutFollowsTheKeyboardMapping) {
    platform::x11::XGlobalShortcuts shortcuts(*connection);
    int fired = 0;
    ASSERT_TRUE(shortcuts.bind(platform::kToggleVisibility, platform::kToggleVisibilityDefault, [&] { ++fired; }));
    // H and J trade keys, as a layout switch moves letters.
    ASSERT_EQ(run({"xmodmap", "-e", "keycode 43 = j J", "-e", "keycode 44 = h H"}), 0);
    pumpFor(0.3);
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return fired == 1; }));
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+j"}), 0);
    pumpFor(0.3);
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(run({"xmodmap", "-e", "keycode 43 = h H", "-e", "keycode 44 = j J"}), 0);
    pumpFor(0.3);
    EXPECT_TRUE(shortcuts.isBound(platform::kToggleVisibility));
}

// Round trips pull events into Xlib's queue without the socket becoming
// readable again; the Qt pump must still hand them out.
TEST_F(Input, TheQtPumpDeliversEventsARoundTripTookIn) {
    QEventLoop loop;
    platform::x11::XGlobalShortcuts shortcuts(*connection);
    int fired = 0;
    ASSERT_TRUE(shortcuts.bind(platform::kToggleVisibility, platform::kToggleVisibilityDefault, [&] {
        ++fired;
        loop.quit();
    }));
    platform::x11::XQtPump pump(*connection);

    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    XSync(connection->display(), False);
    ASSERT_GT(XQLength(connection->display()), 0) << "the key events wait inside Xlib";
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(fired, 1);
}

TEST_F(Input, AShortcutHeldByAnotherProgramIsUnavailable) {
    auto other = XConnection::open();
    ASSERT_TRUE(other);
    Display* d = other->display();
    const KeyCode h = XKeysymToKeycode(d, XK_h);
    // The stack's keymap: Alt is Mod1, Super is Mod4.
    XGrabKey(d, h, ControlMask | Mod1Mask | Mod4Mask, other->root(), True, GrabModeAsync, GrabModeAsync);
    XSync(d, False);

    platform::x11::XGlobalShortcuts shortcuts(*connection);
    EXPECT_FALSE(shortcuts.bind(platform::kToggleVisibility, platform::kToggleVisibilityDefault, [] {}));
    EXPECT_FALSE(shortcuts.isBound(platform::kToggleVisibility));

    // Our partial grabs were let go: once the other program quits, the keys can be had.
    other.reset();
    EXPECT_TRUE(shortcuts.bind(platform::kToggleVisibility, platform::kToggleVisibilityDefault, [] {}));
}

TEST_F(Input, ButtonReleaseAndDragMotionArriveWithThePointer) {
    platform::x11::XMouseMonitor monitor(*connection);
    std::vector<MouseEvent> events;
    monitor.install([&](const MouseEvent& e) { events.push_back(e); });

    ASSERT_EQ(run({"xdotool", "mousemove", "300", "300"}), 0);
    EXPECT_EQ(platform::x11::XDesktop(*connection).pointerPosition(), (Point{300, 500}));
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "4", "4"}), 0);
    pumpFor(0.3);
    EXPECT_TRUE(events.empty()) << "motion without the button is no drag";

    ASSERT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] {
        return !events.empty() && events.back().kind == MouseEvent::Kind::leftUp;
    }));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].kind, MouseEvent::Kind::leftDragged);
    // Root (324, 314) is (324, 486) in the global space.
    EXPECT_EQ(events.back().position, (Point{324, 486}));
    EXPECT_EQ(events[events.size() - 2].kind, MouseEvent::Kind::leftDragged);
    EXPECT_EQ(events[events.size() - 2].position, (Point{324, 486}));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const MouseEvent& e) { return e.kind == MouseEvent::Kind::leftUp; }),
              1);

    // The right button is not the left one, and a removed monitor hears nothing.
    events.clear();
    ASSERT_EQ(run({"xdotool", "click", "3"}), 0);
    pumpFor(0.3);
    EXPECT_TRUE(events.empty());
    monitor.remove();
    ASSERT_EQ(run({"xdotool", "click", "1"}), 0);
    pumpFor(0.3);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace pelto::testing::e2e
