/*
 * Drives the fake platform's parts and checks that each one raises its signal on the shared
 * PlatformEvents object. The first test connects a recorder to six signals, triggers the fakes in
 * turn and compares the whole record, so a missing, extra or misplaced signal fails it. The second
 * checks that a connection ends with its receiver.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/platform/fakes/fake_platform.hpp"

namespace pelto::platform {
namespace {

using fakes::FakePlatform;

// What the stage and the model test against: the fakes raise the real signals.
TEST(FakePlatform, RaisesThePlatformSignals) {
    FakePlatform platform;
    PlatformEvents& events = platform.events();
    std::vector<std::string> heard;
    // Declared after the platform and the list, so it is destroyed first and its connections go
    // before anything the lambdas write to.
    QObject receiver;
    QObject::connect(&events, &PlatformEvents::screensChanged, &receiver, [&] { heard.push_back("screens"); });
    QObject::connect(&events, &PlatformEvents::sessionChanged, &receiver, [&] { heard.push_back("session"); });
    QObject::connect(&events, &PlatformEvents::shortcutReleased, &receiver,
                     [&](const QString& name) { heard.push_back("shortcut " + name.toStdString()); });
    QObject::connect(&events, &PlatformEvents::mouseReleased, &receiver,
                     [&](Point at) { heard.push_back("release " + std::to_string(int(at.x))); });
    QObject::connect(&events, &PlatformEvents::dragMotion, &receiver,
                     [&](Point at) { heard.push_back("motion " + std::to_string(int(at.x))); });
    QObject::connect(&events, &PlatformEvents::dragStarted, &receiver,
                     [&](long count, const std::vector<std::string>& types) {
                         heard.push_back("drag " + std::to_string(count) + " " + types.front());
                     });

    platform.fakeDesktop.changeScreens({ScreenInfo{"DP-1", 7, Rect{0, 0, 800, 600}, Rect{0, 40, 800, 560}, ""}});
    platform.fakeSession.set(true, false);
    ASSERT_TRUE(platform.shortcuts().bind(kToggleVisibility, kToggleVisibilityDefault));
    platform.fakeShortcuts.release(kToggleVisibility);
    // Nothing was bound under this name, so no second shortcut entry may appear in the record.
    platform.fakeShortcuts.release("unbound");
    platform.fakeMouse.release(Point{1, 1});  // not running: unheard
    platform.mouse().start();
    platform.fakeMouse.drag(Point{5, 5});
    platform.fakeMouse.release(Point{6, 6});
    platform.fakeDrag.startDrag({"text/uri-list"});

    // No event loop runs in this test, so the signals have to arrive during the calls above, in
    // call order.
    EXPECT_EQ(heard, (std::vector<std::string>{"screens", "session", "shortcut toggleVisibility", "motion 5",
                                               "release 6", "drag 1 text/uri-list"}));
    EXPECT_EQ(platform.desktop().screens().front().displayNumber, 7u);
    EXPECT_TRUE(platform.session().isLocked());
    EXPECT_EQ(platform.drag().changeCount(), 1);
}

TEST(FakePlatform, ADestroyedReceiverHearsNothing) {
    FakePlatform platform;
    int calls = 0;  // outlives the receiver, so a late call is counted, not a crash
    auto receiver = std::make_unique<QObject>();
    QObject::connect(&platform.events(), &PlatformEvents::sessionChanged, receiver.get(), [&calls] { ++calls; });
    platform.fakeSession.set(true, false);
    // Proves the connection worked before the receiver goes; without it, the unchanged count below
    // would also pass if nothing had ever been connected.
    ASSERT_EQ(calls, 1);

    receiver.reset();
    platform.fakeSession.set(false, true);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pelto::platform
