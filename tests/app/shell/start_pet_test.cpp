/*
 * Exercises PetSession::startPet on the fixture's model: which screen the pet lands on, which
 * characters the stage is built with, and what stays in the settings file after a failure. A first
 * start builds a stage, mirrors its status into the model and starts the routine timer. A later
 * start changes the character of the stage already there. LogCapture is set up just before the
 * call under test, so the line counts cover that call and what follows it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/base/log.hpp"
#include "tests/app/shell/stage_model_fixture.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"

namespace pelto::shell {
namespace {

using testing::StageModelFixture;

// The main character and the friend come from different packs, so a test can break one and leave
// the other whole.
constexpr const char* kFriendSaved = R"({"packID": "realistic-cats", "variantID": "ginger",
    "companionPackID": "realistic-cats-tuxedo", "companionVariantID": "classic", "companionName": "Tux"})";

std::size_t routineTimers(const ManualScheduler& scheduler, AppModel& model) {
    std::size_t count = 0;
    // The comparison adds 1 or 0 for each pending timer. Checking the owner as well as the 60
    // second interval leaves out other parts' timers.
    for (const auto& timer : scheduler.pending()) count += timer.owner == &model.launcher() && timer.interval == 60;
    return count;
}

TEST(StartPet, FirstStartMirrorsTheFirstStatusBeforeReturning) {
    // Display 12 is the second in the list, so landing on it shows that the saved number was used
    // and not the first screen.
    StageModelFixture model(R"({"screenID": 12})");
    // The spies are attached before the start because the signals they count are emitted inside
    // the call.
    QSignalSpy started(&model.model->session(), &shell::PetSession::hasPetChanged);
    QSignalSpy screens(&model.model->status(), &shell::MenuStatus::screenIDChanged);
    LogCapture log;

    ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "grey")));
    EXPECT_TRUE(model->session().hasPet());
    EXPECT_EQ(started.count(), 1);
    // The status came through the stage's statusChanged inside the call.
    EXPECT_EQ(screens.count(), 1);
    EXPECT_EQ(model->status().screenID(), 12u);
    EXPECT_EQ(model.controller()->screen().name, "RIGHT");
    EXPECT_EQ(model.script.builds, std::vector<std::size_t>{1});
    EXPECT_EQ(routineTimers(model.scheduler, *model), 1u);
    EXPECT_TRUE(log.lines().empty());
    // The user's settings reached the stage.
    EXPECT_TRUE(probe(*model.controller()).interacts());
    EXPECT_TRUE(probe(*model.controller()).sound().isEnabled);
}

TEST(StartPet, TheSavedDisplayNamesTheScreen) {
    // Only a whole number that matches a connected display picks a screen; the rest fall back to
    // LEFT, the first in the list. Cut to 32 bits, 4294967308 would become 12 and wrongly give
    // RIGHT, and so would 12.5 rounded down.
    const struct {
        const char* settings;
        const char* screen;
    } cases[] = {
        {R"({"screenID": 12})", "RIGHT"},
        {R"({})", "LEFT"},
        {R"({"screenID": 99})", "LEFT"},
        {R"({"screenID": -1})", "LEFT"},
        {R"({"screenID": 4294967308})", "LEFT"},  // 2^32 + 12: no display number
        {R"({"screenID": 12.5})", "LEFT"},
        {R"({"screenID": true})", "LEFT"},
    };
    for (const auto& row : cases) {
        StageModelFixture model(row.settings);
        ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "grey"))) << row.settings;
        EXPECT_EQ(model.controller()->screen().name, row.screen) << row.settings;
    }
}

TEST(StartPet, NoScreenFailsWithoutALogLineOrAStage) {
    StageModelFixture model;
    // The list is emptied after the model was built, which works because the stage factory asks
    // for the screens at the start itself.
    model.platform.fakeDesktop.screenList.clear();
    LogCapture log;
    EXPECT_FALSE(model->session().startPet(StageModelFixture::character("realistic-cats", "grey")));
    EXPECT_EQ(model.controller(), nullptr);
    EXPECT_FALSE(model->session().hasPet());
    EXPECT_FALSE(model->launcher().hasRoutineTimer());
    EXPECT_TRUE(log.lines().empty());
}

TEST(StartPet, AFriendThatCannotLoadIsReleased) {
    // This fixture only lends its temporary folder to the broken pack. It is declared first so
    // that those files outlast the model that reads them.
    StageModelFixture scratch;
    // The friend's pack fails to decode once the stage builds its pet.
    std::vector<Pack> packs = StageModelFixture::bundledPacks();
    packs.push_back(scratch.brokenPack("realistic-cats-tuxedo"));
    // After the push the list holds cats, siamese, tuxedo, dogs and the broken tuxedo. Erasing
    // index 2 removes the whole tuxedo and leaves the broken one as the only pack with that id.
    packs.erase(packs.begin() + 2);
    StageModelFixture broken(kFriendSaved, {}, packs);
    // The friend has to be found when the model loads, or its absence later would not show a
    // release.
    ASSERT_TRUE(broken->session().companion().has_value());
    LogCapture log;

    ASSERT_TRUE(broken->session().startPet(StageModelFixture::character("realistic-cats", "ginger")));
    // The first build asks for both characters and fails on the friend; the second asks for the
    // main character alone.
    EXPECT_EQ(broken.script.builds, (std::vector<std::size_t>{2, 1}));
    ASSERT_EQ(log.lines().size(), 1u);
    // Finding the text at position 0 checks the prefix only, since the rest of the line is the
    // load error's own wording.
    EXPECT_EQ(log.lines()[0].rfind("Teman gagal dimuat dan dilepas: ", 0), 0u) << log.lines()[0];
    EXPECT_FALSE(broken->session().companion().has_value());
    EXPECT_EQ(broken->preferences().companionName(), "");
    const auto stored = broken.storedSettings();
    EXPECT_FALSE(stored.contains("companionPackID"));
    EXPECT_FALSE(stored.contains("companionVariantID"));
    // The two ids are removed, but the name stays as an empty string. The default "?" tells that
    // apart from a missing key.
    EXPECT_EQ(stored.value("companionName", "?"), "");
}

TEST(StartPet, AMainCharacterThatCannotLoadKeepsTheFriend) {
    StageModelFixture model(kFriendSaved);
    // The broken pack goes straight to startPet and is not in the model's list, so the saved
    // friend still resolves to a whole pack.
    const stage::PetCharacter broken{model.brokenPack("realistic-cats"), "ginger", std::nullopt};
    LogCapture log;

    EXPECT_FALSE(model->session().startPet(broken));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("Karakter gagal dimuat: ", 0), 0u) << log.lines()[0];
    EXPECT_TRUE(model->session().companion().has_value());
    // With the main character at fault the stored friend must survive, or one bad pack would cost
    // the user the other choice.
    EXPECT_EQ(model.storedSettings().value("companionPackID", ""), "realistic-cats-tuxedo");
    EXPECT_EQ(model.controller(), nullptr);
    EXPECT_FALSE(model->session().hasPet());
    EXPECT_FALSE(model->launcher().hasRoutineTimer());

    // A later call starts from scratch.
    EXPECT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "ginger")));
}

TEST(StartPet, TheSelfTestStartsAloneAndKeepsTheStoredFriend) {
    // The overlay turns the self-test on without the settings file mentioning it.
    StageModelFixture model(kFriendSaved, {{"debugSelfTest", "YES"}});
    LogCapture log;
    ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "ginger")));
    EXPECT_EQ(model.script.builds, std::vector<std::size_t>{1});
    EXPECT_FALSE(model->session().companion().has_value());
    EXPECT_TRUE(log.lines().empty());
    // The friend is missing from the session but not from the file, so a later normal start can
    // bring it back.
    const auto stored = model.storedSettings();
    EXPECT_EQ(stored.value("companionPackID", ""), "realistic-cats-tuxedo");
    EXPECT_EQ(stored.value("companionVariantID", ""), "classic");
    EXPECT_EQ(stored.value("companionName", ""), "Tux");
    // Locked still, on pose 0, without transitions.
    EXPECT_EQ(probe(*model.controller()).lockedPose(), 0);
    EXPECT_FALSE(probe(*model.controller()).followsHabits());
}

TEST(StartPet, DiagnosticPoseLocksOnlyWhenGiven) {
    // A pose alone locks the pet and leaves its habits on, even for pose 0. Adding a state, or
    // running the self-test, turns the habits off. In the last row the given pose 2 wins over the
    // self-test's own pose 0.
    const struct {
        SettingsStore::Overlay overlay;
        std::optional<int> pose;
        bool followsHabits;
    } cases[] = {
        {{}, std::nullopt, true},
        {{{"debugPose", "0"}}, 0, true},
        {{{"debugPose", "3"}, {"debugState", "sit"}}, 3, false},
        {{{"debugSelfTest", "YES"}, {"debugPose", "2"}}, 2, false},
    };
    for (const auto& row : cases) {
        StageModelFixture model("", row.overlay);
        ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "grey")));
        // Both sides are compared as optionals, so no lock at all is not mistaken for a lock on
        // pose 0.
        EXPECT_EQ(probe(*model.controller()).lockedPose(), row.pose);
        EXPECT_EQ(probe(*model.controller()).followsHabits(), row.followsHabits);
    }
}

TEST(StartPet, ASecondStartReloadsTheMainPetInPlace) {
    StageModelFixture model(kFriendSaved);
    ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats", "ginger")));
    // The address is kept to show that the second start reuses this controller; a rebuilt stage
    // would bring another one.
    stage::PetController* first = model.controller();
    // This copy is compared at the very end, so it covers both the successful reload and the
    // failed one: neither may build a stage.
    const auto builds = model.script.builds;

    ASSERT_TRUE(model->session().startPet(StageModelFixture::character("realistic-cats-siamese", "seal")));
    EXPECT_EQ(model.controller(), first);
    // The main pet has index 0, hence the "@0" after the pack and variant.
    EXPECT_EQ(model.script.characterChanges, std::vector<std::string>{"realistic-cats-siamese/seal@0"});
    EXPECT_EQ(routineTimers(model.scheduler, *model), 1u);
    // The stage's reports still reach the model.
    emit first->statusChanged({false, true, false, false, 12});
    EXPECT_TRUE(model->status().isHidden());
    // No display is saved here, so the pet started on LEFT, display 11, and 12 has to come from
    // this report.
    EXPECT_EQ(model->status().screenID(), 12u);

    // A failed reload logs and changes nothing.
    model.script.changesFail = true;
    LogCapture log;
    EXPECT_FALSE(model->session().startPet(StageModelFixture::character("realistic-cats", "black")));
    ASSERT_EQ(log.lines().size(), 1u);
    // The script throws a fixed message, so the whole line can be compared here and not just its
    // prefix.
    EXPECT_EQ(log.lines()[0], "Karakter gagal dimuat: frame cut short");
    EXPECT_TRUE(model->session().hasPet());
    EXPECT_EQ(model.script.builds, builds);
}

}  // namespace
}  // namespace pelto::shell
