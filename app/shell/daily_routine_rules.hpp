#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/base/clock.hpp"

namespace pelto::shell {

// The routine reads the clock's local calendar (never UTC) and names days and
// hours with dayKey and hourKey.

// On how many different days the pets were fed in each hour ("0" to "23").
using MealHours = std::map<std::string, std::int64_t>;

// The stored meal hours; empty when the value is missing, is not an object, or
// holds anything but whole numbers: such a value counts as no meal hours at all.
MealHours readMealHours(const nlohmann::json& stored);
nlohmann::json mealHoursJson(const MealHours& hours);

// What the routine remembers between ticks, as stored in the settings.
struct RoutineMarks {
    std::optional<std::string> greetedDay;
    MealHours mealHours;
    std::optional<std::string> mealMark;
    std::optional<std::string> begMark;
};

// What one tick of the routine should do; the model applies it.
struct RoutineStep {
    bool greet = false;
    // Store under greetedDay when set.
    std::optional<std::string> greetedDay;
    // Ask the pets to beg; store this slot under begMark only when they do, so a
    // refusal is retried at the next tick of the same slot.
    std::optional<std::string> begSlot;

    friend bool operator==(const RoutineStep&, const RoutineStep&) = default;
};

// One minute's tick: the morning greeting (from 05:00, with the user present,
// never on the first recorded day) and begging in the first half hour of a meal
// hour learned on two days, once a ten-minute slot, not after a meal that hour.
// The self-test runs no routine.
RoutineStep decideRoutine(const LocalCalendar& now, const RoutineMarks& marks, bool userPresent, bool selfTest);

// A meal counted into its hour, once per hour.
struct MealRecord {
    MealHours mealHours;
    std::string mealMark;

    friend bool operator==(const MealRecord&, const MealRecord&) = default;
};

// None when this hour was counted already (or in the self-test): nothing to store.
std::optional<MealRecord> recordMeal(const LocalCalendar& now, const RoutineMarks& marks, bool selfTest);

}  // namespace pelto::shell
