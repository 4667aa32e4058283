/*
 * Checks the rules that decide, from a local time and the marks kept so far, when to greet, when
 * to beg and which meal hours to remember. decideRoutine and recordMeal only return what should
 * change, and their caller has to write it into RoutineMarks. The Routine helper does that here,
 * so its ticks and meals build on one another and their order matters. The table tests skip the
 * helper and pass marks built by hand.
 */
#include <gtest/gtest.h>

#include "app/shell/daily_routine_rules.hpp"

namespace pelto::shell {
namespace {

// Times lie in March 2026: at(3, 5, 0) is 05:00 on the third, whose day mark reads "2026-03-03".
LocalCalendar at(int day, int hour, int minute) {
    return {2026, 3, day, hour, minute};
}

// Applies steps as the model does, so a scenario runs over several ticks.
struct Routine {
    RoutineMarks marks;
    int greetings = 0;
    int begs = 0;

    // With begStarts false the offered slot is neither counted nor marked, so a later tick in the
    // same slot is offered it again.
    void tick(const LocalCalendar& now, bool userPresent = true, bool begStarts = true, bool selfTest = false) {
        const RoutineStep step = decideRoutine(now, marks, userPresent, selfTest);
        if (step.greet) ++greetings;
        // Kept apart from the greeting above, because the first recorded day is marked without
        // one.
        if (step.greetedDay) marks.greetedDay = step.greetedDay;
        if (step.begSlot && begStarts) {
            ++begs;
            marks.begMark = step.begSlot;
        }
    }
    void feed(const LocalCalendar& now, bool selfTest = false) {
        // An empty answer, as in the self-test, leaves the marks alone. Otherwise the hours and
        // the mark are taken over together, since the mark is what stops the same meal hour from
        // counting twice.
        if (auto record = recordMeal(now, marks, selfTest)) {
            marks.mealHours = record->mealHours;
            marks.mealMark = record->mealMark;
        }
    }
};

// With no day on record the first tick only marks the day. On the third the mark is a day old, but
// the greeting waits for both five o'clock and a present user, and until then the mark stays put
// so that the greeting is not lost.
TEST(DailyRoutine, GreetsFromTheSecondDayAtFiveWhenTheUserIsThere) {
    Routine routine;
    routine.tick(at(2, 9, 0));
    EXPECT_EQ(routine.greetings, 0);  // first recorded day
    EXPECT_EQ(routine.marks.greetedDay, "2026-03-02");
    routine.tick(at(2, 9, 1));
    EXPECT_EQ(routine.greetings, 0);

    routine.tick(at(3, 4, 59));
    EXPECT_EQ(routine.greetings, 0);
    EXPECT_EQ(routine.marks.greetedDay, "2026-03-02");  // nothing stored before five
    routine.tick(at(3, 5, 0), /*userPresent=*/false);
    EXPECT_EQ(routine.greetings, 0);
    EXPECT_EQ(routine.marks.greetedDay, "2026-03-02");  // an idle user is waited for
    routine.tick(at(3, 5, 1));
    EXPECT_EQ(routine.greetings, 1);
    EXPECT_EQ(routine.marks.greetedDay, "2026-03-03");
    routine.tick(at(3, 12, 0));
    EXPECT_EQ(routine.greetings, 1);  // once a day
}

// An hour gains at most one count a day. Two meals at 7:59 count once, 8:01 already belongs to
// hour 8, and 8:30 on the next day raises that hour to 2.
TEST(DailyRoutine, MealHoursAreLearnedOncePerHourAndDay) {
    Routine routine;
    routine.feed(at(2, 7, 59));
    routine.feed(at(2, 7, 59));
    routine.feed(at(2, 8, 1));
    EXPECT_EQ(routine.marks.mealHours, (MealHours{{"7", 1}, {"8", 1}}));
    EXPECT_EQ(routine.marks.mealMark, "2026-03-02-8");
    routine.feed(at(3, 8, 30));
    EXPECT_EQ(routine.marks.mealHours, (MealHours{{"7", 1}, {"8", 2}}));
}

// An hour is learned once its count reaches 2. Its first thirty minutes form three slots of ten,
// numbered by the minute divided by ten: 8:29 gives 29 / 10 = 2, hence "2026-03-04-8-2", and 8:30
// gives none.
TEST(DailyRoutine, BegsInTheFirstHalfHourOfALearnedMealHour) {
    struct Case {
        const char* name;
        MealHours hours;
        int minute;
        // A meal mark silences its whole hour, a beg mark only its own ten minutes. Both contain
        // the date, so yesterday's marks hold nothing back today.
        std::optional<std::string> mealMark, begMark;
        std::optional<std::string> slot;
    };
    const Case cases[] = {
        {"count 1", {{"8", 1}}, 0, {}, {}, std::nullopt},
        {"count 2", {{"8", 2}}, 0, {}, {}, "2026-03-04-8-0"},
        {"another hour learned", {{"9", 5}}, 0, {}, {}, std::nullopt},
        {"minute 29", {{"8", 2}}, 29, {}, {}, "2026-03-04-8-2"},
        {"minute 30", {{"8", 2}}, 30, {}, {}, std::nullopt},
        {"fed this hour", {{"8", 2}}, 10, "2026-03-04-8", {}, std::nullopt},
        {"fed last hour", {{"8", 2}}, 10, "2026-03-04-7", {}, "2026-03-04-8-1"},
        {"begged this slot", {{"8", 2}}, 15, {}, "2026-03-04-8-1", std::nullopt},
        {"begged last slot", {{"8", 2}}, 20, {}, "2026-03-04-8-1", "2026-03-04-8-2"},
        {"same hour yesterday", {{"8", 2}}, 5, "2026-03-03-8", "2026-03-03-8-0", "2026-03-04-8-0"},
    };
    for (const Case& c : cases) {
        const RoutineMarks marks{"2026-03-04", c.hours, c.mealMark, c.begMark};
        EXPECT_EQ(decideRoutine(at(4, 8, c.minute), marks, true, false).begSlot, c.slot) << c.name;
    }
}

TEST(DailyRoutine, ARefusedBegRetriesAndFeedingEndsTheHour) {
    Routine routine;
    routine.marks.greetedDay = "2026-03-04";
    routine.marks.mealHours = {{"8", 2}};
    routine.tick(at(4, 8, 0), true, /*begStarts=*/false);
    EXPECT_EQ(routine.begs, 0);
    EXPECT_EQ(routine.marks.begMark, std::nullopt);
    // This tick begs in slot 0, which the refusal left unmarked, and 8:02 falls into the same
    // slot. 8:10 opens slot 1. The meal at 8:12 then silences slot 2, so 8:20 adds nothing.
    routine.tick(at(4, 8, 1));
    routine.tick(at(4, 8, 2));
    EXPECT_EQ(routine.begs, 1);
    routine.tick(at(4, 8, 10));
    EXPECT_EQ(routine.begs, 2);
    routine.feed(at(4, 8, 12));
    routine.tick(at(4, 8, 20));
    EXPECT_EQ(routine.begs, 2);
}

TEST(DailyRoutine, TheSelfTestWritesNothing) {
    // Outside the self-test these marks would call for action at 8:00: the last greeting was
    // yesterday, and hour 8 has three meals.
    const RoutineMarks marks{"2026-03-03", {{"8", 3}}, {}, {}};
    EXPECT_EQ(decideRoutine(at(4, 8, 0), marks, true, /*selfTest=*/true), RoutineStep{});
    EXPECT_EQ(recordMeal(at(4, 8, 0), marks, /*selfTest=*/true), std::nullopt);
}

TEST(DailyRoutine, MealHoursReadOnlyWhenEveryValueIsWhole) {
    using nlohmann::json;
    EXPECT_EQ(readMealHours(json::parse(R"({"8": 2, "12": 1})")), (MealHours{{"8", 2}, {"12", 1}}));
    // One bad value voids the whole dictionary, so the sound entry for hour 8 is dropped along
    // with the 1.5.
    EXPECT_TRUE(readMealHours(json::parse(R"({"8": 2, "12": 1.5})")).empty());
    EXPECT_TRUE(readMealHours(json::parse(R"({"8": "2"})")).empty());
    EXPECT_TRUE(readMealHours(json::parse("[2]")).empty());
    EXPECT_TRUE(readMealHours(json()).empty());
    EXPECT_EQ(mealHoursJson({{"8", 2}}), json::parse(R"({"8": 2})"));

    // An unreadable dictionary starts the count afresh at the next meal.
    RoutineMarks marks{"2026-03-03", readMealHours(json::parse(R"({"8": true})")), {}, {}};
    EXPECT_EQ(decideRoutine(at(4, 8, 0), marks, true, false).begSlot, std::nullopt);
    // The new count is 1, not 2: the unreadable true was not taken for an earlier meal.
    EXPECT_EQ(recordMeal(at(4, 8, 0), marks, false)->mealHours, (MealHours{{"8", 1}}));
}

}  // namespace
}  // namespace pelto::shell
