/*
 * Checks the model's daily routine, which greets the user once a day and lets the pets beg in
 * hours when meals are usually given. The tests set a fake clock and advance a fake scheduler, so
 * the minute timer fires when they want it to. run() plays a list of ticks through one model and
 * returns the number of greetings and begging attempts, with the marks found in the stored
 * settings. Those marks are what keeps the routine from repeating itself, so the tests check them
 * along with the counts.
 */
#include <gtest/gtest.h>

#include "tests/app/shell/stage_model_fixture.hpp"

namespace pelto::shell {
namespace {

using testing::StageModelFixture;

// The defaults describe an ordinary minute, with the user present and begging accepted, so a row
// spells out only what departs from it: {3, 9, 0, false} is 09:00 on the 3rd with the user away.
struct Tick {
    int day;
    int hour;
    int minute;
    bool present = true;
    bool begAccepted = true;
    bool feed = false;  // the user feeds the pets just before this tick
};

struct Expected {
    int greetings;
    int beggings;  // every attempt, refused or not
    std::optional<std::string> greetedDay;
    // Day, hour and slot within the hour: 08:02 leaves 2026-03-03-8-0 and 08:10 leaves
    // 2026-03-03-8-1.
    std::optional<std::string> begMark;
};

// Runs each tick through the model's own minute timer, on March `day` of 2026.
Expected run(const std::string& settings, const std::vector<Tick>& ticks, SettingsStore::Overlay overlay = {}) {
    StageModelFixture model(settings, std::move(overlay));
    // Set before the pet starts, so that the start does not fall on a different day from the first
    // tick.
    model.clock.setLocalTime(2026, 3, ticks.front().day, ticks.front().hour, ticks.front().minute);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "grey")));
    for (const Tick& tick : ticks) {
        model.script.userPresent = tick.present;
        model.script.begAccepted = tick.begAccepted;
        // The clock, the answers and the meal must all be in place before the scheduler moves,
        // since the timer reads them when it fires during those 60 seconds.
        model.clock.setLocalTime(2026, 3, tick.day, tick.hour, tick.minute);
        if (tick.feed) model->launcher().recordMeal();
        model.scheduler.advance(60);
    }
    const auto stored = model.storedSettings();
    const auto text = [&](const char* key) -> std::optional<std::string> {
        // The key is tested first because reading a missing key from a const JSON object is not
        // allowed. An absent mark also stays distinct from an empty one.
        if (!stored.contains(key)) return std::nullopt;
        return stored[key].get<std::string>();
    };
    return {model.script.greetings, model.script.beggings, text("greetedDay"), text("begMark")};
}

TEST(DailyRoutine, TheModelGreetsAndBegsOnItsMinuteTimer) {
    // Without a stored day the first tick only notes the date, so a new user is not greeted until
    // the next day. A tick at 04:59, or one with the user away, leaves the old date in place, and
    // that is why a later tick can still greet.
    const struct {
        const char* name;
        std::string settings;
        std::vector<Tick> ticks;
        // An hour counts as a meal hour from two meals on. 08:00 and 08:05 share a slot and 08:10
        // opens the next, which makes two attempts. A refusal is counted but leaves no mark, so
        // 08:01 refused and 08:02 accepted also make two, and 08:03 adds none. One unreadable
        // count, the text "2" for hour 9, stops the begging for hour 8 as well.
        Expected expected;
    } cases[] = {
        {"first day only records", "{}", {{3, 9, 0}}, {0, 0, "2026-03-03", std::nullopt}},
        {"next day greets once", "{}", {{3, 9, 0}, {4, 9, 0}, {4, 9, 1}}, {1, 0, "2026-03-04", std::nullopt}},
        {"04:59 waits for 05:00", R"({"greetedDay": "2026-03-02"})", {{3, 4, 59}}, {0, 0, "2026-03-02", std::nullopt}},
        {"05:00 greets", R"({"greetedDay": "2026-03-02"})", {{3, 4, 59}, {3, 5, 0}}, {1, 0, "2026-03-03", std::nullopt}},
        {"an idle user is greeted later that day", R"({"greetedDay": "2026-03-02"})",
         {{3, 9, 0, false}, {3, 9, 1, true}}, {1, 0, "2026-03-03", std::nullopt}},
        {"a meal hour learned once is no meal hour", R"({"greetedDay": "2026-03-03", "mealHours": {"12": 1}})",
         {{3, 12, 0}}, {0, 0, "2026-03-03", std::nullopt}},
        {"a learned meal hour begs once a slot", R"({"greetedDay": "2026-03-03", "mealHours": {"8": 2}})",
         {{3, 8, 0}, {3, 8, 5}, {3, 8, 10}}, {0, 2, "2026-03-03", "2026-03-03-8-1"}},
        {"never from minute 30", R"({"greetedDay": "2026-03-03", "mealHours": {"8": 2}})",
         {{3, 8, 30}, {3, 8, 45}}, {0, 0, "2026-03-03", std::nullopt}},
        {"a refusal is tried again in the slot",
         R"({"greetedDay": "2026-03-03", "mealHours": {"8": 2}})",
         {{3, 8, 1, true, false}, {3, 8, 2, true, true}, {3, 8, 3}}, {0, 2, "2026-03-03", "2026-03-03-8-0"}},
        {"feeding ends the begging for the hour", R"({"greetedDay": "2026-03-03", "mealHours": {"8": 2}})",
         {{3, 8, 0}, {3, 8, 11, true, true, true}, {3, 8, 21}}, {0, 1, "2026-03-03", "2026-03-03-8-0"}},
        {"a meal hour with a broken count begs nothing",
         R"({"greetedDay": "2026-03-03", "mealHours": {"8": 2, "9": "2"}})", {{3, 8, 0}},
         {0, 0, "2026-03-03", std::nullopt}},
    };
    for (const auto& row : cases) {
        const Expected got = run(row.settings, row.ticks);
        EXPECT_EQ(got.greetings, row.expected.greetings) << row.name;
        EXPECT_EQ(got.beggings, row.expected.beggings) << row.name;
        EXPECT_EQ(got.greetedDay, row.expected.greetedDay) << row.name;
        EXPECT_EQ(got.begMark, row.expected.begMark) << row.name;
    }
}

TEST(DailyRoutine, TheFirstTickComesAMinuteAfterTheStart) {
    StageModelFixture model(R"({"greetedDay": "2026-03-02"})");
    ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "grey")));
    // One second short of the timer's first round; the start itself must not greet.
    model.scheduler.advance(59);
    EXPECT_EQ(model.script.greetings, 0);
    model.scheduler.advance(1);
    EXPECT_EQ(model.script.greetings, 1);
}

TEST(DailyRoutine, TheRealStageAnswersPresenceAndBegging) {
    for (const bool locked : {false, true}) {
        StageModelFixture model(R"({"greetedDay": "2026-03-02", "mealHours": {"9": 2}})");
        // Presence and the answer to begging now come from the stage itself and not from the
        // script, which still counts the calls.
        model.script.scriptsRoutine = false;
        ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "grey")));
        model.platform.fakeSession.set(locked, false);
        model.scheduler.advance(60);
        const auto stored = model.storedSettings();
        // A locked session counts as the user being away, so the stored day stays at the 2nd and
        // the greeting remains due.
        EXPECT_EQ(model.script.greetings, locked ? 0 : 1);
        EXPECT_EQ(stored["greetedDay"], locked ? "2026-03-02" : "2026-03-03");
        // Pets that cannot be seen refuse to beg, and the slot stays open.
        EXPECT_EQ(model.script.beggings, 1);
        if (locked) {
            EXPECT_FALSE(stored.contains("begMark"));
        }
    }
}

TEST(DailyRoutine, MealsCountOncePerHourAndDay) {
    StageModelFixture model(R"({"mealHours": {"7": 1, "8": 3}})");
    // 07:59 twice counts once, taking hour 7 from 1 to 2. 08:01 and 08:40 share an hour and count
    // once, and 08:00 on the next day counts again, taking hour 8 from 3 to 5.
    const struct {
        int day, hour, minute;
    } meals[] = {{3, 7, 59}, {3, 7, 59}, {3, 8, 1}, {3, 8, 40}, {4, 8, 0}};
    for (const auto& meal : meals) {
        model.clock.setLocalTime(2026, 3, meal.day, meal.hour, meal.minute);
        model->launcher().recordMeal();
    }
    const auto stored = model.storedSettings();
    EXPECT_EQ(stored["mealHours"], (nlohmann::json{{"7", 2}, {"8", 5}}));
    EXPECT_EQ(stored["mealMark"], "2026-03-04-8");

    // A dictionary that cannot be read starts afresh.
    model.settings->set("mealHours", nlohmann::json{{"8", 2.5}});
    // A day not yet marked, so this meal is counted and not taken for a repeat of the last one.
    model.clock.setLocalTime(2026, 3, 5, 8, 0);
    model->launcher().recordMeal();
    EXPECT_EQ(model.storedSettings()["mealHours"], (nlohmann::json{{"8", 1}}));
}

TEST(DailyRoutine, TheSelfTestAndAModelWithoutPetsWriteNothing) {
    // With these marks both a greeting and begging are due at 09:00 on the 3rd, so the zero counts
    // below come from the self-test setting and not from a lack of occasion.
    const std::string marks = R"({"greetedDay": "2026-03-02", "mealHours": {"9": 2}})";
    const Expected selfTest = run(marks, {{3, 9, 0}, {3, 9, 11}}, {{"debugSelfTest", "YES"}});
    EXPECT_EQ(selfTest.greetings + selfTest.beggings, 0);
    EXPECT_EQ(selfTest.greetedDay, "2026-03-02");
    EXPECT_EQ(selfTest.begMark, std::nullopt);

    StageModelFixture model(marks, {{"debugSelfTest", "YES"}});
    model->launcher().recordMeal();
    model->launcher().runRoutine();  // and no pets either
    // Comparing the whole of the settings also catches a new key, such as a meal mark, that checks
    // on single values would miss.
    EXPECT_EQ(model.storedSettings(), nlohmann::json::parse(marks));
}

}  // namespace
}  // namespace pelto::shell
