/*
 * Checks the session state when neither bus address it is given can be reached: it reports
 * unlocked, and takes sleep from the caller's probe alone.
 */
#include <gtest/gtest.h>

#include "app/platform/dbus/dbus_session_state.hpp"
#include "app/platform/platform_events.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::platform {
namespace {

TEST(DBusSessionState, WithoutAnyBusTheSessionIsUnlockedAndAwake) {
    pelto::testing::TempDir dir;
    // A fresh temporary folder holds no socket of that name, so connecting fails whatever buses
    // the test machine runs.
    const QString nowhere = QString::fromStdString("unix:path=" + (dir / "no-bus").string());
    PlatformEvents events;
    DBusSessionState state({nowhere, nowhere}, events, nullptr);
    EXPECT_FALSE(state.isLocked());
    EXPECT_FALSE(state.isAsleep());
}

TEST(DBusSessionState, SleepComesFromTheDisplayProbe) {
    pelto::testing::TempDir dir;
    const QString nowhere = QString::fromStdString("unix:path=" + (dir / "no-bus").string());
    bool asleep = true;
    PlatformEvents events;
    DBusSessionState state({nowhere, nowhere}, events, [&] { return asleep; });
    EXPECT_TRUE(state.isAsleep());
    // No event announces this change, so the probe must be asked again on each call.
    asleep = false;
    EXPECT_FALSE(state.isAsleep());
    EXPECT_FALSE(state.isLocked());
}

}  // namespace
}  // namespace pelto::platform
