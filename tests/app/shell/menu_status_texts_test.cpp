/*
 * Checks the texts the menu shows about the pets and the day. Names and scene state go through
 * displayName and duetStatus, and menuHeader joins the two results into the header. Counts live in
 * a DailyTally that belongs to one day, and todaySummary reads them against the day it is asked
 * about, so a stale tally reads as an empty one. Holding box titles, scene titles and toys are
 * looked up from their arguments alone.
 */
#include <gtest/gtest.h>

#include "app/base/clock.hpp"
#include "app/shell/menu_status_texts.hpp"
#include "app/shell/menu_titles.hpp"

namespace pelto::shell {
namespace {

// Builds a tally as if the counts had been recorded on that day. An empty day is the state before
// a first count.
DailyTally tallyOn(const std::string& day, std::map<std::string, std::int64_t> counts) {
    return DailyTally(day, std::move(counts));
}

TEST(MenuStatus, HoldingBoxTitleFollowsTheBox) {
    // Whether the box is shown decides first: a hidden box with 3 items still offers Show. For a
    // shown box the count then picks between hiding and emptying.
    EXPECT_EQ(holdingBoxTitle(false, 0), "Show Holding Box");
    EXPECT_EQ(holdingBoxTitle(false, 3), "Show Holding Box");
    EXPECT_EQ(holdingBoxTitle(true, 0), "Hide Holding Box");  // pinned but empty, or shown for a drag
    EXPECT_EQ(holdingBoxTitle(true, 1), "Empty Holding Box (1)");
    EXPECT_EQ(holdingBoxTitle(true, 12), "Empty Holding Box (12)");
}

TEST(MenuStatus, HeaderNamesThePetsOrToday) {
    // The status field is what duetStatus should give for the row's flags and scene, and header is
    // what menuHeader should then make of it.
    struct Case {
        bool hasCompanion;
        std::string petName, companionName;
        bool isHidden, isPaused;
        std::optional<DuetScene> scene;
        std::optional<std::string> status;
        std::string header;
    };
    // The main pet's name leads. Without the friend's name the header falls back to the main pet,
    // but a friend's name alone gives no name at all, so that row reads Today.
    const Case cases[] = {
        {false, "", "", false, false, std::nullopt, std::nullopt, "Today"},
        {false, "Miso", "", false, false, std::nullopt, std::nullopt, "Miso \u00B7 Today"},
        // Both names set but no friend: the main pet alone.
        {false, "Miso", "Tofu", false, false, std::nullopt, std::nullopt, "Miso \u00B7 Today"},
        {true, "Miso", "Tofu", false, false, std::nullopt, std::nullopt, "Miso and Tofu \u00B7 Today"},
        {true, "Miso", "", false, false, std::nullopt, std::nullopt, "Miso \u00B7 Today"},
        {true, "", "Tofu", false, false, std::nullopt, std::nullopt, "Today"},
        // During a scene the header is the name alone, and no name means no header.
        {true, "Miso", "Tofu", false, false, DuetScene::chase, "Chasing each other", "Miso and Tofu"},
        {true, "", "", false, false, DuetScene::groom, "Grooming together", ""},
        // A gasp has no title, so the block reads as if no scene played.
        {true, "", "", false, false, DuetScene::gasp, std::nullopt, "Today"},
        // Hidden or paused pets show no scene, even one still stored.
        {true, "Miso", "Tofu", true, false, DuetScene::chase, std::nullopt, "Miso and Tofu \u00B7 Today"},
        {true, "Miso", "Tofu", false, true, DuetScene::chase, std::nullopt, "Miso and Tofu \u00B7 Today"},
    };
    for (const Case& c : cases) {
        const std::string name = displayName(c.hasCompanion, c.petName, c.companionName);
        const auto status = duetStatus(c.isHidden, c.isPaused, c.scene);
        EXPECT_EQ(status, c.status) << c.petName << "/" << c.companionName;
        // Takes the computed status, not the expected one, so the row checks the two functions as
        // a chain. With no status, Miso becomes the name, a dot and Today; with a chase playing,
        // the pair's names stand alone.
        EXPECT_EQ(menuHeader(status, name), c.header) << c.petName << "/" << c.companionName;
    }
}

TEST(MenuStatus, SummaryCountsTodayWithPlurals) {
    const std::string today = "2026-03-03";
    struct Case {
        DailyTally tally;
        std::vector<std::string> lines;
    };
    // The first line keeps the order pets, plays, meals whatever the order of the counts, and
    // leaves out a kind with no count. The feed count is worded as meals, and duet fills a second
    // line of its own, which is absent at zero.
    const Case cases[] = {
        {tallyOn("", {}), {"No playtime yet"}},
        {tallyOn(today, {{"pet", 1}, {"play", 1}, {"feed", 1}, {"duet", 1}}),
         {"1 pet, 1 play, 1 meal", "1 moment together"}},
        {tallyOn(today, {{"pet", 2}, {"play", 3}, {"feed", 4}, {"duet", 5}}),
         {"2 pets, 3 plays, 4 meals", "5 moments together"}},
        {tallyOn(today, {{"feed", 2}}), {"2 meals"}},
        {tallyOn(today, {{"play", 1}, {"pet", 7}}), {"7 pets, 1 play"}},
        // Scenes alone still leave the first line to say nothing was played.
        {tallyOn(today, {{"duet", 2}}), {"No playtime yet", "2 moments together"}},
        // Clicks, drags, tricks and break reminders are counted but never shown.
        {tallyOn(today, {{"click", 9}, {"drag", 1}, {"trick", 1}, {"breakReminder", 1}}), {"No playtime yet"}},
        // Past midnight the old day's counts no longer speak for today.
        {tallyOn("2026-03-02", {{"pet", 4}, {"duet", 1}}), {"No playtime yet"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(todaySummary(c.tally, today), c.lines) << c.tally.day();
    }
}

TEST(MenuStatus, TheSummaryRollsOverAtLocalMidnight) {
    // The offset makes local and universal dates differ here: 23:59:30 local is 16:59:30 in
    // Greenwich. A day key taken from universal time would not change in the minute that follows,
    // and the last check would fail.
    ManualClock clock(0, 7 * 3600);  // seven hours east of Greenwich
    clock.setLocalTime(2026, 3, 2, 23, 59, 30);
    DailyTally tally("", {});
    // The tally starts with no day, so this first record also gives it one, taken from the clock's
    // local calendar.
    tally.record("pet", dayKey(clock.localCalendar()));
    EXPECT_EQ(todaySummary(tally, dayKey(clock.localCalendar())), std::vector<std::string>{"1 pet"});
    // Sixty seconds lead to 00:00:30 on 3 March. The tally itself is not touched; the day asked
    // about is what moves on.
    clock.advance(60);
    EXPECT_EQ(todaySummary(tally, dayKey(clock.localCalendar())), std::vector<std::string>{"No playtime yet"});
}

TEST(MenuStatus, FirstCountAfterMidnightStartsTheNewDay) {
    DailyTally tally = tallyOn("2026-03-02", {{"pet", 4}, {"play", 2}});
    EXPECT_EQ(todaySummary(tally, "2026-03-02"), std::vector<std::string>{"4 pets, 2 plays"});
    // Recording under a new day drops the old counts before adding, so the 4 pets and 2 plays are
    // gone and one meal is left.
    tally.record("feed", "2026-03-03");
    EXPECT_EQ(todaySummary(tally, "2026-03-03"), std::vector<std::string>{"1 meal"});
    // A kind without a count today gives no phrase at all, not one with a zero.
    EXPECT_EQ(countPhrase(tally, "pet", "pet", "2026-03-03"), std::nullopt);
}

TEST(MenuStatus, SceneTitlesCoverEveryScene) {
    // Titles are not unique: nap and snuggle share one, so a title cannot be turned back into its
    // scene.
    const std::pair<DuetScene, const char*> titled[] = {
        {DuetScene::greet, "Saying hello"},
        {DuetScene::sitTogether, "Sitting together"},
        {DuetScene::groom, "Grooming together"},
        {DuetScene::yawn, "Yawning together"},
        {DuetScene::nap, "Napping side by side"},
        {DuetScene::showOff, "Showing off a trick"},
        {DuetScene::highFive, "High-fiving"},
        {DuetScene::bellyPlay, "Play-wrestling"},
        {DuetScene::lick, "Grooming each other"},
        {DuetScene::gift, "Sharing a toy"},
        {DuetScene::snack, "Sneaking a bite"},
        {DuetScene::chat, "Chatting"},
        {DuetScene::chase, "Chasing each other"},
        {DuetScene::tag, "Playing tag"},
        {DuetScene::pounce, "Pouncing on each other"},
        {DuetScene::peekaboo, "Playing hide-and-seek"},
        {DuetScene::keepAway, "Fighting over a toy"},
        {DuetScene::intro, "Getting to know each other"},
        {DuetScene::follow, "Walking together"},
        {DuetScene::envy, "Both asking for pets"},
        {DuetScene::comfort, "Comforting each other"},
        {DuetScene::snuggle, "Napping side by side"},
        {DuetScene::joinBreak, "Asking you to take a break"},
        {DuetScene::perchTogether, "Sitting together on a window"},
    };
    for (const auto& [scene, title] : titled) EXPECT_EQ(menuTitle(scene), title) << toString(scene);
    EXPECT_EQ(menuTitle(DuetScene::gasp), std::nullopt);
    // The table has 24 rows, and the gasp makes 25. A scene added to the enum raises caseCount and
    // fails here until it gets a row or is counted as untitled.
    EXPECT_EQ(std::size(titled) + 1, caseCount<DuetScene>());
}

TEST(MenuStatus, SpeciesAndToysFollowTheMainPet) {
    EXPECT_TRUE(isDog(Species::dog));
    EXPECT_FALSE(isCat(Species::dog));
    EXPECT_TRUE(isCat(Species::cat));
    // An unknown species is neither dog nor cat, so one answer must not be taken as the opposite
    // of the other.
    EXPECT_FALSE(isDog(std::nullopt));
    EXPECT_FALSE(isCat(std::nullopt));

    // Both flags must hold before toys are offered; with either one false the list is empty.
    EXPECT_TRUE(playthings(false, true).empty());
    EXPECT_TRUE(playthings(true, false).empty());
    const auto toys = playthings(true, true);
    // Stops the test on a wrong size, because front and back on an empty list are undefined.
    ASSERT_EQ(toys.size(), 8u);
    EXPECT_EQ(toys.front(), Plaything::box);
    EXPECT_EQ(toys.back(), Plaything::balloon);
}

}  // namespace
}  // namespace pelto::shell
