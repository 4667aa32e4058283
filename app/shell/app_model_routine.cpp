/*
 * Runs the pets' daily greeting, begging and meal record from the local calendar and marks kept in
 * the settings. Rule functions decide from the stored marks; the methods here carry out the result
 * and write the new marks back, so the next tick or launch continues from them.
 */
#include "app/shell/app_model.hpp"
#include "app/shell/daily_routine_rules.hpp"
#include "app/shell/settings_keys.hpp"

namespace pelto {
namespace {

shell::RoutineMarks readRoutineMarks(const SettingsStore& settings) {
    shell::RoutineMarks marks;
    marks.greetedDay = settings.text(keys::greetedDay);
    marks.mealHours = shell::readMealHours(settings.value(keys::mealHours).value_or(nlohmann::json()));
    marks.mealMark = settings.text(keys::mealMark);
    marks.begMark = settings.text(keys::begMark);
    return marks;
}

}  // namespace

std::string AppModel::dayKey() const { return pelto::dayKey(clock_.localCalendar()); }

std::pair<std::string, int> AppModel::hourKey() const {
    // One clock reading serves both halves, so the key and the hour cannot fall on either side of
    // an hour change.
    const LocalCalendar now = clock_.localCalendar();
    return {pelto::hourKey(now), now.hour};
}

void AppModel::runRoutine() {
    if (!petStage_ || !hasPet_) return;
    if (isSelfTest()) return;
    const shell::RoutineStep step =
        shell::decideRoutine(clock_.localCalendar(), readRoutineMarks(settings_), petStage_->isUserPresent(), false);
    if (step.greet) petStage_->greet();
    // Tested apart from step.greet, so a day can be marked without a greeting being played.
    if (step.greetedDay) settings_.set(keys::greetedDay, *step.greetedDay);
    // A refusal leaves the slot open for the next tick.
    if (step.begSlot && petStage_->beg()) settings_.set(keys::begMark, *step.begSlot);
}

void AppModel::recordMeal() {
    const auto meal = shell::recordMeal(clock_.localCalendar(), readRoutineMarks(settings_), isSelfTest());
    if (!meal) return;
    settings_.set(keys::mealHours, shell::mealHoursJson(meal->mealHours));
    settings_.set(keys::mealMark, meal->mealMark);
}

}  // namespace pelto
