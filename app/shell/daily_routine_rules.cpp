#include "app/shell/daily_routine_rules.hpp"

#include <cstdio>

namespace pelto::shell {
namespace {

constexpr int kGreetingHour = 5;
constexpr int kLastBeggingMinute = 29;
constexpr std::int64_t kDaysToLearnAMealHour = 2;

std::string begSlot(const CalendarTime& time) {
    return hourKey(time).key + "-" + std::to_string(time.minute / 10);
}

bool isMealHour(const MealHours& hours, int hour) {
    const auto found = hours.find(std::to_string(hour));
    return found != hours.end() && found->second >= kDaysToLearnAMealHour;
}

}  // namespace

CalendarTime calendarTime(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute()};
}

std::string dayKey(const CalendarTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
    return text;
}

HourKey hourKey(const CalendarTime& time) {
    return {dayKey(time) + "-" + std::to_string(time.hour), time.hour};
}

MealHours readMealHours(const nlohmann::json& stored) {
    if (!stored.is_object()) return {};
    MealHours hours;
    for (const auto& [key, value] : stored.items()) {
        if (!value.is_number_integer()) return {};
        hours[key] = value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX ? INT64_MAX
                                                                                        : value.get<std::int64_t>();
    }
    return hours;
}

nlohmann::json mealHoursJson(const MealHours& hours) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, count] : hours) json[key] = count;
    return json;
}

RoutineStep decideRoutine(const CalendarTime& now, const RoutineMarks& marks, bool userPresent, bool selfTest) {
    RoutineStep step;
    if (selfTest) return step;

    const std::string today = dayKey(now);
    if (marks.greetedDay != today && now.hour >= kGreetingHour && userPresent) {
        // The first day only starts the record: there is no "good morning" the
        // very first time the pets meet their user.
        step.greet = marks.greetedDay.has_value();
        step.greetedDay = today;
    }

    const HourKey hour = hourKey(now);
    const std::string slot = begSlot(now);
    if (!isMealHour(marks.mealHours, hour.hour) || now.minute > kLastBeggingMinute) return step;
    if (marks.mealMark == hour.key || marks.begMark == slot) return step;
    step.begSlot = slot;
    return step;
}

std::optional<MealRecord> recordMeal(const CalendarTime& now, const RoutineMarks& marks, bool selfTest) {
    if (selfTest) return std::nullopt;
    const HourKey hour = hourKey(now);
    if (marks.mealMark == hour.key) return std::nullopt;
    MealRecord record{marks.mealHours, hour.key};
    std::int64_t& count = record.mealHours[std::to_string(hour.hour)];
    if (count < INT64_MAX) ++count;
    return record;
}

}  // namespace pelto::shell
