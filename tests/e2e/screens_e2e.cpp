#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/platform/desktop_geometry.hpp"
#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::ScreenInfo;

// The stack: two 1280x800 monitors side by side, the left one primary; our dock
// at the left monitor's bottom (1000x40 at root 140,760); trayer, a top panel
// reserving 24 pixels, at the top of the right monitor.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        platform = openTestPlatform();
        ASSERT_TRUE(platform);
        desktop = &platform->desktop();
        log = std::make_unique<EventLog>(platform->events());
        screens = desktop->screens();
        ASSERT_EQ(screens.size(), 2u);
    }

    void TearDown() override {
        // Leave the monitors as the stack made them for the next test.
        if (desktop && desktop->screens().size() < 2) {
            run({"xrandr", "--setmonitor", "PELTO-RIGHT", "1280/339x800/212+1280+0", "none"});
        }
    }

    Rect visible(std::size_t index) { return desktop->screens().at(index).visibleFrame; }

    std::unique_ptr<platform::Platform> platform;
    platform::Desktop* desktop = nullptr;
    std::unique_ptr<EventLog> log;
    std::vector<ScreenInfo> screens;
};

TEST_F(Screens, FramesVisibleFramesAndStableNumbers) {
    EXPECT_EQ(screens[0].name, "PELTO-LEFT");
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1280, 800}));
    EXPECT_EQ(screens[0].visibleFrame, (Rect{0, 40, 1280, 760}));
    EXPECT_EQ(screens[1].name, "PELTO-RIGHT");
    EXPECT_EQ(screens[1].frame, (Rect{1280, 0, 1280, 800}));
    EXPECT_EQ(screens[1].visibleFrame, (Rect{1280, 0, 1280, 776}));
    for (const ScreenInfo& s : screens) {
        EXPECT_NE(s.displayNumber, 0u);
        EXPECT_EQ(s.displayNumber, platform::displayNumberFor(s.name));
    }
    EXPECT_NE(screens[0].displayNumber, screens[1].displayNumber);
    // A second reader (a restart) finds the same numbers.
    auto again = openTestPlatform();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->desktop().screens(), screens);
}

TEST_F(Screens, TheDockIsTheBottomPanelOfThatScreenNeverATopOne) {
    const auto left = screens[0].displayNumber, right = screens[1].displayNumber;
    EXPECT_EQ(desktop->dock(left), (Rect{140, 0, 1000, 40}));
    EXPECT_FALSE(desktop->dock(right).has_value()) << "trayer is a top panel";
    EXPECT_FALSE(desktop->dock(12345).has_value());

    {
        // A top panel on the left monitor takes room but is not the Dock.
        Process top({binPath("pelto-test-dock"), "--geometry", "1280x30+0+0", "--edge", "top"});
        ASSERT_TRUE(top.awaitReady());
        ASSERT_TRUE(waitUntil([&] { return visible(0) == Rect{0, 40, 1280, 730}; }));
        EXPECT_EQ(desktop->dock(left), (Rect{140, 0, 1000, 40}));
        EXPECT_TRUE(waitUntil([&] { return log->screenChanges >= 1; }));

        // A bottom dock on the right monitor is that monitor's Dock.
        Process bottom({binPath("pelto-test-dock"), "--geometry", "800x36+1500+764"});
        ASSERT_TRUE(bottom.awaitReady());
        ASSERT_TRUE(waitUntil([&] { return desktop->dock(right) == Rect{1500, 0, 800, 36}; }));
        EXPECT_EQ(visible(1), (Rect{1280, 36, 1280, 740}));
    }
    // Both gone: the room and the Dock come back.
    EXPECT_TRUE(waitUntil([&] { return !desktop->dock(right).has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return visible(0) == Rect{0, 40, 1280, 760}; }));
    EXPECT_EQ(visible(1), (Rect{1280, 0, 1280, 776}));
}

// Monitors defined by hand raise only a ConfigureNotify of the root window; it
// is enough, with nobody watching.
TEST_F(Screens, AMonitorRemovedAndAddedAgainIsReportedByItsEvent) {
    ASSERT_FALSE(platform->isWatching());
    ASSERT_EQ(run({"xrandr", "--delmonitor", "PELTO-RIGHT"}), 0);
    ASSERT_TRUE(waitUntil([&] { return log->screenChanges == 1; }));
    EXPECT_EQ(desktop->screens().size(), 1u);
    EXPECT_EQ(desktop->screens().front().name, "PELTO-LEFT");

    ASSERT_EQ(run({"xrandr", "--setmonitor", "PELTO-RIGHT", "1280/339x800/212+1280+0", "none"}), 0);
    ASSERT_TRUE(waitUntil([&] { return log->screenChanges == 2; }));
    EXPECT_EQ(desktop->screens(), screens);

    // Setting the screen to the size it has raises RandR's events and the
    // root's, yet changes nothing: nothing is reported.
    Sentinel sentinel(*platform);
    ASSERT_EQ(run({"xrandr", "--fb", "2560x800"}), 0);
    ASSERT_TRUE(sentinel.pass());
    EXPECT_EQ(log->screenChanges, 2) << "an unchanged reading reports nothing";
}

// A query takes the change in, but its signal comes from the pump, after the
// query has returned. The event loop does not run while the test asks, so
// nothing but the query could deliver the signal.
TEST_F(Screens, AQueryThatTakesAChangeInLeavesItsSignalToThePump) {
    ASSERT_EQ(run({"xrandr", "--delmonitor", "PELTO-RIGHT"}), 0);
    const auto deadline = std::chrono::steady_clock::now() + reactionDeadline();
    while (desktop->screens().size() != 1u && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(log->screenChanges, 0) << "no signal from inside the query";
        // A pause between queries, not a wait on the clock: the loop ends on
        // the change being seen. waitUntil would run the event loop, and with
        // it the pump whose absence this test needs.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(desktop->screens().size(), 1u) << "the query took the change in";
    EXPECT_EQ(log->screenChanges, 0) << "no signal from inside the query";
    EXPECT_TRUE(waitUntil([&] { return log->screenChanges == 1; }));
    EXPECT_FALSE(log->offMainThread);
}

}  // namespace
}  // namespace pelto::testing::e2e
