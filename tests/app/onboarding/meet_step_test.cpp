/*
 * Checks the texts that MeetStep builds from the fake model. The greeting comes from the pet's
 * name or, without one, from its species; two of the tips depend on the tray and on the shortcut
 * for hiding. The two behave differently over time: the shortcut tip follows the model while the
 * step is open, but the tray is settled when the step is made. Tests therefore set the character
 * and the tray before `open()`.
 */
#include "app/onboarding/meet_step.hpp"

#include <gtest/gtest.h>

#include "tests/app/onboarding/onboarding_fixture.hpp"

namespace pelto::onboarding {
namespace {

using pelto::testing::writeWalkingPack;

class MeetStepTest : public ::testing::Test {
protected:
    std::unique_ptr<MeetStep> open() {
        return std::make_unique<MeetStep>(model, [this] { ++backs; }, [this] { ++dones; });
    }
    // Sets the field directly and emits nothing, so it belongs before `open()`. Each call writes
    // to the same "pack" folder and replaces the earlier character.
    void choose(Species species) {
        model.main = OnboardingModel::Character{writeWalkingPack(dir.path(), "pack", species), "v1", std::nullopt};
    }

    pelto::testing::TempDir dir;
    pelto::testing::FakeOnboardingModel model;
    int backs = 0;
    int dones = 0;
};

TEST_F(MeetStepTest, TheGreetingUsesTheName) {
    choose(Species::cat);
    model.name = "Mochi";
    const auto step = open();
    EXPECT_EQ(step->title(), "Say hello to Mochi");
    EXPECT_EQ(step->introduction(), "Mochi is already exploring your desktop. A few ways to play together:");
}

TEST_F(MeetStepTest, WithoutANameTheSpeciesIsGreeted) {
    struct Case {
        std::optional<Species> species;
        const char* word;
    };
    // The last case has no character at all, and the step then falls back to "cat".
    for (const Case& c : {Case{Species::dog, "dog"}, Case{Species::cat, "cat"}, Case{std::nullopt, "cat"}}) {
        SCOPED_TRACE(c.word);
        // Without the reset, the cat of the second case would still be there in the third, which
        // would pass without testing the fallback.
        model.main.reset();
        if (c.species) choose(*c.species);
        model.name = "";
        const auto step = open();
        EXPECT_EQ(step->speciesWord(), c.word);
        EXPECT_EQ(step->title(), QString("Say hello to your ") + c.word);
        EXPECT_EQ(step->introduction(), "It's already exploring your desktop. A few ways to play together:");
        EXPECT_EQ(step->tips()[3].detail, QString("Treats, toys, commands, and a friend for your ") + c.word + ".");
        EXPECT_EQ(step->footnote(), QString("You can change your ") + c.word + " anytime from the panel.");
    }
}

TEST_F(MeetStepTest, TheLastTipNamesTheHidingKeysOnlyWhileTheyWork) {
    const auto step = open();
    int changes = 0;
    QObject::connect(step.get(), &MeetStep::changed, [&] { ++changes; });
    const auto tips = step->tips();
    ASSERT_EQ(tips.size(), 5u);
    EXPECT_EQ(tips[0], (MeetStep::Tip{"hand.point.up.left", "Pet it", "Rub the cursor back and forth over it."}));
    EXPECT_EQ(tips[3].title, "Panel");
    EXPECT_EQ(tips[4], (MeetStep::Tip{"keyboard", "Ctrl+Alt+Super+H", "Hides it instantly, before a screen share."}));

    model.hint = "Ctrl+Shift+P";
    // Changing `hint` alone tells nobody; the step learns of it from this signal and passes it on
    // as exactly one change.
    emit model.shortcutChanged();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(step->tips()[4].title, "Ctrl+Shift+P");

    model.hint.clear();  // cleared, or held by another program
    emit model.shortcutChanged();
    EXPECT_EQ(step->tips()[4], (MeetStep::Tip{"keyboard", "No shortcut set", "Set one in Settings to hide it instantly."}));
    // The tip is reworded, not dropped, so the list keeps its five entries without a shortcut.
    EXPECT_EQ(step->tipList().size(), 5);
}

// Without a tray host there is no panel icon: the step points at the pet's own
// menu, and it decides as it is shown.
TEST_F(MeetStepTest, WithoutATrayTheMenuIsARightClickAway) {
    choose(Species::dog);
    model.tray = false;
    const auto step = open();
    EXPECT_EQ(step->tips()[3], (MeetStep::Tip{"pawprint", "Right-click your dog", "Treats, toys, commands, and a friend."}));
    EXPECT_EQ(step->footnote(), "You can change your dog anytime: right-click it, or start Pelto again.");
    model.tray = true;  // a tray host that comes later changes no text already shown
    EXPECT_EQ(step->tips()[3].title, "Right-click your dog");
    // A step opened after the tray came has the panel tip, while the one already open keeps its
    // text.
    EXPECT_EQ(open()->tips()[3].title, "Panel");
}

TEST_F(MeetStepTest, ReturnIsDone) {
    const auto step = open();
    EXPECT_TRUE(step->pressReturn());
    // Back is pressed after Done on the same step; one count each shows that neither button sets
    // off the other.
    step->goBack();
    EXPECT_EQ(dones, 1);
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace pelto::onboarding
