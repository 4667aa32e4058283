#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/app/shell/stage_model_fixture.hpp"

namespace pelto {
namespace {

using testing::StageModelFixture;

stage::PetCharacter greyCat() { return StageModelFixture::character("realistic-cats", "grey"); }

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
    for (const auto& row : cases) {
        StageModelFixture model(R"({"petName": "Mochi"})");
        ASSERT_TRUE(model->startPet(greyCat()));
        emit model.controller()->duetChanged(row.scene);
        EXPECT_EQ(model->duetScene(), row.scene);
        EXPECT_EQ(storedCount(model.storedSettings(), "duet"), row.counted ? 1 : 0);
        EXPECT_EQ(model->duetStatus(), row.shown);
        EXPECT_EQ(model->menuHeader(), row.shown ? "Mochi" : "Mochi · Today");
    }
}

TEST(MenuStatus, InteractionsAreCountedAndSavedAtOnce) {
    StageModelFixture model;
    ASSERT_TRUE(model->startPet(greyCat()));
    QSignalSpy tally(model.model.get(), &AppModel::tallyChanged);
    emit model.controller()->interacted(stage::Interaction::pet);
    model->record(stage::Interaction::feed);
    model->record(stage::Interaction::pet);
    emit model.controller()->interacted(stage::Interaction::breakReminder);
    EXPECT_EQ(tally.count(), 4);
    const auto stored = model.storedSettings();
    EXPECT_EQ(stored["dailyTally"]["day"], "2026-03-03");
    EXPECT_EQ(storedCount(stored, "pet"), 2);
    EXPECT_EQ(storedCount(stored, "feed"), 1);
    EXPECT_EQ(storedCount(stored, "breakReminder"), 1);
    EXPECT_EQ(model->todaySummary(), std::vector<std::string>{"2 pets, 1 meal"});
    EXPECT_EQ(model->countPhrase("pet", "pet", "2026-03-04"), std::nullopt);

    // The first count after local midnight starts the new day.
    model.clock.setLocalTime(2026, 3, 4, 0, 1);
    EXPECT_EQ(model->todaySummary(), std::vector<std::string>{"No playtime yet"});
    emit model.controller()->duetChanged(DuetScene::chase);
    EXPECT_EQ(model->todaySummary(), (std::vector<std::string>{"No playtime yet", "1 moment together"}));
    EXPECT_EQ(storedCount(model.storedSettings(), "pet"), 0);
}

TEST(MenuStatus, TheSelfTestCountsNothingButStillMirrors) {
    StageModelFixture model("", {{"debugSelfTest", "true"}});
    ASSERT_TRUE(model->startPet(greyCat()));
    emit model.controller()->duetChanged(DuetScene::greet);
    emit model.controller()->interacted(stage::Interaction::click);
    model->record(stage::Interaction::feed);
    emit model.controller()->statusChanged({false, false, true, false, 11});
    EXPECT_EQ(model->duetScene(), DuetScene::greet);
    EXPECT_TRUE(model->isPaused());
    EXPECT_FALSE(model.storedSettings().contains("dailyTally"));
    EXPECT_TRUE(model->tally().counts().empty());
}

TEST(MenuStatus, OnlyRealStatusChangesReachObservers) {
    StageModelFixture model;
    ASSERT_TRUE(model->startPet(greyCat()));
    QSignalSpy asleep(model.model.get(), &AppModel::isAsleepChanged);
    QSignalSpy hidden(model.model.get(), &AppModel::isHiddenChanged);
    QSignalSpy screen(model.model.get(), &AppModel::screenIDChanged);
    const stage::PetController::Status status{!model->isAsleep(), true, false, false, 12};
    emit model.controller()->statusChanged(status);
    emit model.controller()->statusChanged(status);
    EXPECT_EQ(asleep.count(), 1);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(screen.count(), 1);
    // No scene title while the pets are hidden, even with a scene stored.
    model->handleDuet(DuetScene::chat);
    EXPECT_EQ(model->duetStatus(), std::nullopt);
    EXPECT_EQ(model->menuHeader(), "Today");
}

TEST(MenuStatus, ACrossingSavesTheDisplayOnly) {
    StageModelFixture model;
    ASSERT_TRUE(model->startPet(greyCat()));
    model->saveScreen();
    emit model.controller()->crossed();
    EXPECT_EQ(model.storedSettings()["screenID"], 11);
    QSignalSpy screen(model.model.get(), &AppModel::screenIDChanged);
    model.settings->set("screenID", 12);
    model->saveScreen();
    EXPECT_EQ(model.storedSettings()["screenID"], 11);
    EXPECT_EQ(screen.count(), 0);
}

TEST(MenuStatus, TheHoldingBoxItemFollowsTheBox) {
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
        ASSERT_TRUE(model->startPet(greyCat()));
        QSignalSpy shelf(model.model.get(), &AppModel::shelfChanged);
        model.script.holdingBox = row.box;
        model.script.holdingBoxChanged();
        EXPECT_EQ(shelf.count(), 1);
        EXPECT_EQ(model->holdingBoxTitle(), row.title);
    }
}

TEST(MenuStatus, NamesSpeciesAndToysComeFromTheModel) {
    StageModelFixture model(R"({"petName": "Mochi", "companionName": "Tux"})");
    EXPECT_FALSE(model->isCat());
    EXPECT_FALSE(model->isDog());
    EXPECT_TRUE(model->playthings().empty());
    EXPECT_EQ(model->displayName(), "Mochi");  // both named, but no friend

    model.boxPictures = true;
    ASSERT_TRUE(model->startPet(greyCat()));
    model->setCharacter(greyCat());
    EXPECT_TRUE(model->isCat());
    EXPECT_EQ(model->playthings().size(), 8u);
    model->setCompanion(StageModelFixture::character("realistic-cats-tuxedo", "classic"));
    EXPECT_EQ(model->displayName(), "Mochi and Tux");
    EXPECT_EQ(model->menuHeader(), "Mochi and Tux · Today");

    StageModelFixture dog;
    ASSERT_TRUE(dog->chooseCharacter(StageModelFixture::character("realistic-dogs", "golden")));
    EXPECT_TRUE(dog->isDog());
    EXPECT_TRUE(dog->playthings().empty());
}

}  // namespace
}  // namespace pelto
