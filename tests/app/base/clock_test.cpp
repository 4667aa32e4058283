/*
 * Checks how the program tells time: a boot clock that does not run backwards, local calendar
 * times turned into day and hour keys, and a clock moved by hand whose wall time and media time go
 * separate ways.
 */
#include "app/base/clock.hpp"

#include <ctime>

#include <gtest/gtest.h>

#include "tests/support/scoped_environment.hpp"

namespace pelto {
namespace {

TEST(BootClock, RunsForwardInSeconds) {
    const double first = bootClockSeconds();
    const double second = bootClockSeconds();
    EXPECT_GT(first, 0);
    EXPECT_GE(second, first);
    EXPECT_LT(second - first, 1.0);
}

// Year 987 is padded to 0987, while hour 9 ends its key as a bare 9.
TEST(CalendarKeys, PadTheDayButNotTheHour) {
    const struct {
        LocalCalendar calendar;
        const char* day;
        const char* hour;
    } cases[] = {
        {{2026, 3, 7, 9}, "2026-03-07", "2026-03-07-9"},
        {{2026, 12, 31, 0}, "2026-12-31", "2026-12-31-0"},
        {{987, 1, 1, 23}, "0987-01-01", "0987-01-01-23"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayKey(c.calendar), c.day);
        EXPECT_EQ(hourKey(c.calendar), c.hour);
    }
}

TEST(CalendarKeys, FollowTheProcessTimeZone) {
    {
        testing::ScopedEnvironment environment;
        environment.set("TZ", "UTC-3");  // three hours east of UTC
        tzset();
        EXPECT_EQ(localCalendarAt(0), (LocalCalendar{1970, 1, 1, 3}));
        // 21:00 UTC plus three hours is midnight, so the date moves on too.
        EXPECT_EQ(localCalendarAt(21 * 3600), (LocalCalendar{1970, 1, 2, 0}));
    }
    // Reads TZ again after the block, so that later tests do not run in the borrowed zone.
    tzset();
}

TEST(ManualClock, MovesItsCalendarWithItsWallTimeInItsOwnZone) {
    ManualClock clock(0, 7 * 3600);
    clock.setLocalTime(2026, 3, 7, 23, 59, 30);
    EXPECT_EQ(clock.localCalendar(), (LocalCalendar{2026, 3, 7, 23, 59}));
    EXPECT_DOUBLE_EQ(clock.wallSeconds(), 1772902770.0);  // 16:59:30 UTC

    clock.advance(30);
    EXPECT_EQ(clock.localCalendar(), (LocalCalendar{2026, 3, 8, 0}));
    EXPECT_DOUBLE_EQ(clock.mediaSeconds(), 30);

    // Neither clock takes the step back: from 23:58:20 the day subtracted below would end on 6
    // March, not at hour 0 of 7 March.
    clock.advance(-100);
    EXPECT_DOUBLE_EQ(clock.mediaSeconds(), 30);

    // Setting the system time back moves the wall clock, never the media clock.
    clock.setWallSeconds(clock.wallSeconds() - 86400);
    EXPECT_EQ(clock.localCalendar(), (LocalCalendar{2026, 3, 7, 0}));
    EXPECT_DOUBLE_EQ(clock.mediaSeconds(), 30);
}

}  // namespace
}  // namespace pelto
