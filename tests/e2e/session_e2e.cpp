#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/platform/dbus/dbus_session_state.hpp"
#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::DBusSessionState;
using platform::PlatformEvents;

// The stack runs a private session bus; no logind is reachable from it.
TEST(Session, TheScreenSaverLocksAndUnlocksTheSession) {
    Process saver({binPath("pelto-test-screensaver"), "--active"});
    ASSERT_TRUE(saver.awaitReady());
    auto platform = openTestPlatform();
    ASSERT_TRUE(platform);
    EventLog log(platform->events());
    platform::SessionState& state = platform->session();
    // The first answer comes through the event loop.
    ASSERT_TRUE(waitUntil([&] { return state.isLocked(); }));
    EXPECT_EQ(log.sessionChanges, 1);
    EXPECT_FALSE(state.isAsleep());

    saver.writeLine("inactive");
    ASSERT_TRUE(waitUntil([&] { return !state.isLocked(); }));
    EXPECT_EQ(log.sessionChanges, 2);
    saver.writeLine("active");
    EXPECT_TRUE(waitUntil([&] { return state.isLocked(); }));
    EXPECT_EQ(log.sessionChanges, 3);
    EXPECT_FALSE(log.offMainThread);
}

TEST(Session, WithoutAScreenSaverOrLogindTheSessionIsUnlocked) {
    auto platform = openTestPlatform();
    ASSERT_TRUE(platform);
    pumpFor(0.5);
    EXPECT_FALSE(platform->session().isLocked());
    EXPECT_FALSE(platform->session().isAsleep());
}

// A screen saver that takes its time to answer holds nothing up: the watcher
// starts unlocked and takes the answer when it comes.
TEST(Session, AStallingScreenSaverDoesNotHoldUpTheStart) {
    Process saver({binPath("pelto-test-screensaver"), "--active", "--stall"});
    ASSERT_TRUE(saver.awaitReady());
    PlatformEvents events;
    int changes = 0;
    QObject::connect(&events, &PlatformEvents::sessionChanged, [&] { ++changes; });

    const auto start = std::chrono::steady_clock::now();
    DBusSessionState state({}, events, nullptr);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Waiting for the answer would take until the call's time-out.
    EXPECT_LT(took, 2.0);
    EXPECT_FALSE(state.isLocked());

    pumpFor(0.3);
    EXPECT_FALSE(state.isLocked()) << "no answer yet";
    saver.writeLine("answer");
    ASSERT_TRUE(saver.waitForLine("answered"));
    EXPECT_TRUE(waitUntil([&] { return state.isLocked(); }));
    EXPECT_EQ(changes, 1);
}

// The server's own screen saver blanks the displays: they count as asleep.
TEST(Session, TheServerBlankingTheScreenIsSleepReportedWhenItHappens) {
    auto platform = openTestPlatform();
    ASSERT_TRUE(platform);
    EventLog log(platform->events());
    EXPECT_FALSE(platform->session().isAsleep());

    ASSERT_EQ(run({"xset", "s", "activate"}), 0);
    ASSERT_TRUE(waitUntil([&] { return log.sessionChanges == 1; }));
    EXPECT_TRUE(platform->session().isAsleep());
    EXPECT_FALSE(platform->session().isLocked());

    ASSERT_EQ(run({"xset", "s", "reset"}), 0);
    ASSERT_TRUE(waitUntil([&] { return log.sessionChanges == 2; }));
    EXPECT_FALSE(platform->session().isAsleep());
}

}  // namespace
}  // namespace pelto::testing::e2e
