/*
 * Turns clock readings into local calendar fields and text keys. The system clock gets its
 * calendar through the process's time zone, while the manual clock shifts its own wall time by a
 * fixed offset and reads the result as UTC. Both pass the broken-down time through one converter.
 * Boot time is read apart from the Clock interface.
 */
#include "app/base/clock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

#include <time.h>

namespace pelto {

namespace {

// tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 2 become 2026 and 3.
LocalCalendar calendarOf(const std::tm& fields) {
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min};
}

}  // namespace

std::string dayKey(const LocalCalendar& calendar) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", calendar.year, calendar.month, calendar.day);
    return text;
}

std::string hourKey(const LocalCalendar& calendar) { return dayKey(calendar) + "-" + std::to_string(calendar.hour); }

LocalCalendar localCalendarAt(std::time_t moment) {
    std::tm fields{};
    localtime_r(&moment, &fields);
    return calendarOf(fields);
}

double SystemClock::mediaSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SystemClock::wallSeconds() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalCalendar SystemClock::localCalendar() const { return localCalendarAt(std::time(nullptr)); }

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

LocalCalendar ManualClock::localCalendar() const {
    // Floored, since a bare cast rounds toward zero: -0.5 belongs to second -1, not 0.
    const std::time_t shifted = static_cast<std::time_t>(std::floor(wall_)) + utcOffset_;
    std::tm fields{};
    gmtime_r(&shifted, &fields);
    return calendarOf(fields);
}

void ManualClock::advance(double seconds) {
    // Written as a negation so that NaN is ignored too.
    if (!(seconds > 0)) return;
    media_ += seconds;
    wall_ += seconds;
}

void ManualClock::setLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm reads the fields as UTC, so taking the offset off reverses localCalendar(): 09:00 at
    // offset 3600 is stored as 08:00 UTC.
    wall_ = static_cast<double>(timegm(&fields) - utcOffset_);
}

double bootClockSeconds() {
    timespec ts{};
    // Kernels before 2.6.39 lack the boot clock; the plain monotonic clock is the
    // nearest thing there, only without the time spent suspended.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace pelto
