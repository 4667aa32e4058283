#include <gtest/gtest.h>

#include "app/platform/dbus/dbus_session_state.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::platform {
namespace {

TEST(DBusSessionState, WithoutAnyBusTheSessionIsUnlockedAndAwake) {
    pelto::testing::TempDir dir;
    const QString nowhere = QString::fromStdString("unix:path=" + (dir / "no-bus").string());
    DBusSessionState state({nowhere, nowhere}, nullptr);
    EXPECT_FALSE(state.isLocked());
    EXPECT_FALSE(state.isAsleep());
}

TEST(DBusSessionState, SleepComesFromTheDisplayProbe) {
    pelto::testing::TempDir dir;
    const QString nowhere = QString::fromStdString("unix:path=" + (dir / "no-bus").string());
    bool asleep = true;
    DBusSessionState state({nowhere, nowhere}, [&] { return asleep; });
    EXPECT_TRUE(state.isAsleep());
    asleep = false;
    EXPECT_FALSE(state.isAsleep());
    EXPECT_FALSE(state.isLocked());
}

}  // namespace
}  // namespace pelto::platform
