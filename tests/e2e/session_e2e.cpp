#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/platform/dbus/dbus_session_state.hpp"
#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::DBusSessionState;

bool waitForQt(const std::function<bool()>& check, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!check()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The stack runs a private session bus; no logind is reachable from it.
TEST(Session, TheScreenSaverLocksAndUnlocksTheSession) {
    Process saver({binPath("pelto-test-screensaver"), "--active"});
    ASSERT_TRUE(saver.waitForLine("ready"));
    DBusSessionState state({}, nullptr);
    EXPECT_TRUE(state.isLocked());
    EXPECT_FALSE(state.isAsleep());

    int changes = 0;
    state.onChange = [&] { ++changes; };
    saver.writeLine("inactive");
    ASSERT_TRUE(waitForQt([&] { return !state.isLocked(); }));
    EXPECT_EQ(changes, 1);
    saver.writeLine("active");
    EXPECT_TRUE(waitForQt([&] { return state.isLocked(); }));
    EXPECT_EQ(changes, 2);
}

TEST(Session, WithoutAScreenSaverOrLogindTheSessionIsUnlocked) {
    DBusSessionState state({}, nullptr);
    EXPECT_FALSE(state.isLocked());
    EXPECT_FALSE(state.isAsleep());
}

}  // namespace
}  // namespace pelto::testing::e2e
