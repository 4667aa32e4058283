/*
 * Drives a shell::MenuStatus by emitting the stage controller's signals or calling its methods
 * directly, then checks the menu texts, the number of change signals and the JSON that reaches the
 * settings. Each test builds its own StageModelFixture, so counts start from nothing, and
 * controller signals are emitted after startPet has succeeded. The clock is set by hand, which
 * lets a test cross midnight.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/app/shell/stage_model_fixture.hpp"

namespace pelto::shell {
namespace {

using testing::StageModelFixture;

stage::PetCharacter greyCat() { return StageModelFixture::character("realistic-cats", "grey"); }

// A missing tally and a missing event both read as 0, so a test that must tell them apart has to
// look for the key itself.
std::int64_t storedCount(const nlohmann::json& settings, const std::string& event) {
    if (!settings.contains("dailyTally")) return 0;
    return settings["dailyTally"]["counts"].value(event, std::int64_t{0});
}

TEST(MenuStatus, ScenesAreMirroredAndSharedOnesCounted) {
    const struct {
        std::optional<DuetScene> scene;
        bool counted;
        std::optional<std::string> shown;
    } cases[] = {
        {DuetScene::greet, true, "Saying hello"},
        {DuetScene::snuggle, true, "Napping side by side"},
        {DuetScene::gasp, false, std::nullopt},
        {DuetScene::follow, false, "Walking together"},
        {DuetScene::joinBreak, false, "Asking you to take a break"},
        {std::nullopt, false, std::nullopt},
    };
    // A new model for each row keeps the expected count at 1 or 0. Title and count are
    // independent: follow has a title but adds nothing to the tally, while gasp is mirrored with
    // neither, so the header keeps its Today part.
    for (const auto& row : cases) {
        StageModelFixture model(R"({"petName": "Mochi"})");
        ASSERT_TRUE(model->session().startPet(greyCat()));
        emit model.controller()->duetChanged(row.scene);
        EXPECT_EQ(model->status().duetScene(), row.scene);
        EXPECT_EQ(storedCount(model.storedSettings(), "duet"), row.counted ? 1 : 0);
        EXPECT_EQ(model->status().duetStatus(), row.shown);
        EXPECT_EQ(model->status().menuHeader(), row.shown ? "Mochi" : "Mochi · Today");
    }
}

TEST(MenuStatus, InteractionsAreCountedAndSavedAtOnce) {
    StageModelFixture model;
    ASSERT_TRUE(model->session().startPet(greyCat()));
    QSignalSpy tally(&model.model->status(), &shell::MenuStatus::tallyChanged);
    emit model.controller()->interacted(stage::Interaction::pet);
    model->status().record(stage::Interaction::feed);
    model->status().record(stage::Interaction::pet);
    emit model.controller()->interacted(stage::Interaction::breakReminder);
    // Two controller signals and two direct record() calls, with one notice for each.
    EXPECT_EQ(tally.count(), 4);
    const auto stored = model.storedSettings();
    EXPECT_EQ(stored["dailyTally"]["day"], "2026-03-03");
    EXPECT_EQ(storedCount(stored, "pet"), 2);
    EXPECT_EQ(storedCount(stored, "feed"), 1);
    EXPECT_EQ(storedCount(stored, "breakReminder"), 1);
    // The break reminder is stored but does not appear in this summary: two pets and one feed give
    // "2 pets, 1 meal".
    EXPECT_EQ(model->status().todaySummary(), std::vector<std::string>{"2 pets, 1 meal"});
    // Asking for a day other than the tally's own gives no phrase.
    EXPECT_EQ(model->status().countPhrase("pet", "pet", "2026-03-04"), std::nullopt);

    // The first count after local midnight starts the new day.
    model.clock.setLocalTime(2026, 3, 4, 0, 1);
    // The old counts stop showing once the date differs, before anything new is recorded. The next
    // count then replaces them, which is why pet reads 0 in the file at the end.
    EXPECT_EQ(model->status().todaySummary(), std::vector<std::string>{"No playtime yet"});
    emit model.controller()->duetChanged(DuetScene::chase);
    EXPECT_EQ(model->status().todaySummary(), (std::vector<std::string>{"No playtime yet", "1 moment together"}));
    EXPECT_EQ(storedCount(model.storedSettings(), "pet"), 0);
}

TEST(MenuStatus, TheSelfTestCountsNothingButStillMirrors) {
    StageModelFixture model("", {{"debugSelfTest", "true"}});
    ASSERT_TRUE(model->session().startPet(greyCat()));
    emit model.controller()->duetChanged(DuetScene::greet);
    emit model.controller()->interacted(stage::Interaction::click);
    model->status().record(stage::Interaction::feed);
    emit model.controller()->statusChanged({false, false, true, false, 11});
    EXPECT_EQ(model->status().duetScene(), DuetScene::greet);
    EXPECT_TRUE(model->status().isPaused());
    // The key is checked because storedCount would give 0 for an empty tally too.
    EXPECT_FALSE(model.storedSettings().contains("dailyTally"));
    EXPECT_TRUE(model->status().tally().counts().empty());
}

TEST(MenuStatus, OnlyRealStatusChangesReachObservers) {
    StageModelFixture model;
    ASSERT_TRUE(model->session().startPet(greyCat()));
    QSignalSpy asleep(&model.model->status(), &shell::MenuStatus::isAsleepChanged);
    QSignalSpy hidden(&model.model->status(), &shell::MenuStatus::isHiddenChanged);
    QSignalSpy screen(&model.model->status(), &shell::MenuStatus::screenIDChanged);
    // Sleep is the opposite of its present value, so that field is sure to change. Sent twice, the
    // same status must give one notice per property, not two.
    const stage::PetController::Status status{!model->status().isAsleep(), true, false, false, 12};
    emit model.controller()->statusChanged(status);
    emit model.controller()->statusChanged(status);
    EXPECT_EQ(asleep.count(), 1);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(screen.count(), 1);
    // No scene title while the pets are hidden, even with a scene stored.
    model->status().handleDuet(DuetScene::chat);
    EXPECT_EQ(model->status().duetStatus(), std::nullopt);
    EXPECT_EQ(model->status().menuHeader(), "Today");
}

TEST(MenuStatus, ACrossingSavesTheDisplayOnly) {
    StageModelFixture model;
    ASSERT_TRUE(model->session().startPet(greyCat()));
    model->session().saveScreen();
    emit model.controller()->crossed();
    EXPECT_EQ(model.storedSettings()["screenID"], 11);
    QSignalSpy screen(&model.model->status(), &shell::MenuStatus::screenIDChanged);
    // A different number gives the next save something to overwrite. That 11 comes back shows
    // saveScreen writes the session's own display rather than the stored one, and saving must not
    // count as a display change.
    model.settings->set("screenID", 12);
    model->session().saveScreen();
    EXPECT_EQ(model.storedSettings()["screenID"], 11);
    EXPECT_EQ(screen.count(), 0);
}

TEST(MenuStatus, TheHoldingBoxItemFollowsTheBox) {
    // In these rows a count above zero asks to empty the box and puts the number in the title.
    // With nothing in it, either flag alone is enough for the Hide title.
    const struct {
        std::optional<stage::HoldingBoxReading> box;
        const char* title;
    } cases[] = {
        {std::nullopt, "Show Holding Box"},
        {stage::HoldingBoxReading{false, 0, false}, "Show Holding Box"},
        {stage::HoldingBoxReading{true, 0, false}, "Hide Holding Box"},
        {stage::HoldingBoxReading{false, 0, true}, "Hide Holding Box"},
        {stage::HoldingBoxReading{false, 3, false}, "Empty Holding Box (3)"},
    };
    for (const auto& row : cases) {
        StageModelFixture model;
        ASSERT_TRUE(model->session().startPet(greyCat()));
        QSignalSpy shelf(&model.model->status(), &shell::MenuStatus::shelfChanged);
        // The reading is replaced before the callback runs, because the callback carries no value
        // and the status has to read the box again.
        model.script.holdingBox = row.box;
        model.script.holdingBoxChanged();
        EXPECT_EQ(shelf.count(), 1);
        EXPECT_EQ(model->status().holdingBoxTitle(), row.title);
    }
}

TEST(MenuStatus, NamesSpeciesAndToysComeFromTheModel) {
    StageModelFixture model(R"({"petName": "Mochi", "companionName": "Tux"})");
    EXPECT_FALSE(model->status().isCat());
    EXPECT_FALSE(model->status().isDog());
    EXPECT_TRUE(model->status().playthings().empty());
    EXPECT_EQ(model->status().displayName(), "Mochi");  // both named, but no friend

    model.boxPictures = true;
    ASSERT_TRUE(model->session().startPet(greyCat()));
    model->session().setCharacter(greyCat());
    EXPECT_TRUE(model->status().isCat());
    EXPECT_EQ(model->status().playthings().size(), 8u);
    model->session().setCompanion(StageModelFixture::character("realistic-cats-tuxedo", "classic"));
    // Both names were stored from the beginning, but the friend's joins the title once a companion
    // is set.
    EXPECT_EQ(model->status().displayName(), "Mochi and Tux");
    EXPECT_EQ(model->status().menuHeader(), "Mochi and Tux · Today");

    StageModelFixture dog;
    ASSERT_TRUE(dog->session().chooseCharacter(StageModelFixture::character("realistic-dogs", "golden")));
    EXPECT_TRUE(dog->status().isDog());
    EXPECT_TRUE(dog->status().playthings().empty());
}

}  // namespace
}  // namespace pelto::shell
