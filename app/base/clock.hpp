#pragma once

#include <ctime>
#include <string>

#include "pelto_app_export.hpp"

namespace pelto {

// A day and hour on the user's local calendar.
struct LocalCalendar {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0; // 0 to 59: the daily routine begs only in an hour's first half

    friend bool operator==(const LocalCalendar&, const LocalCalendar&) = default;
};

// "2026-03-07": names the day of the daily tally and the routine's day marks.
std::string dayKey(const LocalCalendar& calendar);
// "2026-03-07-9": the day key and the hour without a leading zero.
std::string hourKey(const LocalCalendar& calendar);

// The local calendar at a moment of the system clock, in the process's time zone.
LocalCalendar localCalendarAt(std::time_t moment);

// Seconds since boot on a clock that is monotonic and keeps counting while the
// machine is suspended (CLOCK_BOOTTIME): the break reminder counts on it, so
// that a suspend counts as a break and a changed system time cannot delay one.
double bootClockSeconds();

// Where the application reads the time; tests hand in a ManualClock. (The break
// reminder counts on bootClockSeconds() instead, which a suspend advances.)
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds that only ever grow: animations, beats and time-outs.
    virtual double mediaSeconds() const = 0;
    // Seconds since the Unix epoch; jumps when the user sets the time.
    virtual double wallSeconds() const = 0;
    virtual LocalCalendar localCalendar() const = 0;
};

class SystemClock final : public Clock {
public:
    double mediaSeconds() const override;
    double wallSeconds() const override;
    LocalCalendar localCalendar() const override;
};

// The process's one system clock.
PELTO_APP_EXPORT Clock& systemClock();

// A clock that moves only when told. Its calendar is its wall time shifted by a
// fixed offset from UTC, so tests do not depend on the machine's time zone.
class PELTO_APP_EXPORT ManualClock final : public Clock {
public:
    explicit ManualClock(double wallSeconds = 0, int utcOffsetSeconds = 0)
        : wall_(wallSeconds), utcOffset_(utcOffsetSeconds) {}

    double mediaSeconds() const override { return media_; }
    double wallSeconds() const override { return wall_; }
    LocalCalendar localCalendar() const override;

    // Time passes: both clocks move. Negative steps are ignored.
    void advance(double seconds);
    // The user sets the system time: only the wall clock moves.
    void setWallSeconds(double seconds) { wall_ = seconds; }
    // Sets the wall clock to the given local time.
    void setLocalTime(int year, int month, int day, int hour, int minute = 0, int second = 0);

private:
    double media_ = 0;
    double wall_;
    int utcOffset_;
};

}  // namespace pelto
