/*
 * Decides when the pets greet and beg, and learns the hours at which they are fed. recordMeal
 * raises an hour's count, and decideRoutine later reads those counts to recognise a meal hour.
 * Neither changes the marks it is given: each returns what to store, and the caller must save that
 * for the once-only rules to hold.
 */
#include "app/shell/daily_routine_rules.hpp"

#include <cstdint>

namespace pelto::shell {
namespace {

constexpr int kGreetingHour = 5;
constexpr int kLastBeggingMinute = 29;
constexpr std::int64_t kDaysToLearnAMealHour = 2;

std::string begSlot(const LocalCalendar& time) {
    // Integer division makes ten-minute slots: minute 17 falls in slot 1, and the begging window
    // of minutes 0 to 29 spans slots 0 to 2.
    return hourKey(time) + "-" + std::to_string(time.minute / 10);
}

bool isMealHour(const MealHours& hours, int hour) {
    const auto found = hours.find(std::to_string(hour));
    return found != hours.end() && found->second >= kDaysToLearnAMealHour;
}

}  // namespace

MealHours readMealHours(const nlohmann::json& stored) {
    if (!stored.is_object()) return {};
    MealHours hours;
    for (const auto& [key, value] : stored.items()) {
        // One unfit value discards the hours already read as well.
        if (!value.is_number_integer()) return {};
        // Larger unsigned numbers are capped, since converting them to a signed type would turn
        // them negative.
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

RoutineStep decideRoutine(const LocalCalendar& now, const RoutineMarks& marks, bool userPresent, bool selfTest) {
    RoutineStep step;
    if (selfTest) return step;

    const std::string today = dayKey(now);
    if (marks.greetedDay != today && now.hour >= kGreetingHour && userPresent) {
        // The first day only starts the record: there is no "good morning" the
        // very first time the pets meet their user.
        step.greet = marks.greetedDay.has_value();
        step.greetedDay = today;
    }

    const std::string hour = hourKey(now);
    const std::string slot = begSlot(now);
    if (!isMealHour(marks.mealHours, now.hour) || now.minute > kLastBeggingMinute) return step;
    if (marks.mealMark == hour || marks.begMark == slot) return step;
    step.begSlot = slot;
    return step;
}

std::optional<MealRecord> recordMeal(const LocalCalendar& now, const RoutineMarks& marks, bool selfTest) {
    if (selfTest) return std::nullopt;
    const std::string hour = hourKey(now);
    if (marks.mealMark == hour) return std::nullopt;
    MealRecord record{marks.mealHours, hour};
    // An hour not seen before starts at 0 here, so its first meal counts as 1.
    std::int64_t& count = record.mealHours[std::to_string(now.hour)];
    if (count < INT64_MAX) ++count;
    return record;
}

}  // namespace pelto::shell
