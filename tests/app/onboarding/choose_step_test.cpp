/*
 * Drives ChooseStep against a fake model, with a clock and a scheduler that the tests move by
 * hand, so nothing waits for real time. Each test writes small packs into a temporary folder and
 * puts them in the model before it opens a step. The step reports back through four callbacks:
 * back and next are counted, photos are recorded, and a choice is passed to the model. The model's
 * answer to that choice decides whether `nexts` rises, and a test can hold the answer back. A
 * preview pack takes a detour through a download card before it is chosen.
 */
#include "app/onboarding/choose_step.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/app/onboarding/onboarding_fixture.hpp"
#include "tests/app/support/virtual_time.hpp"

namespace pelto::onboarding {
namespace {

using pelto::testing::writeWalkingPack;
using Path = std::filesystem::path;

class ChooseStepTest : public ::testing::Test {
protected:
    // The photo and the 8 px frames are fixed so that `preview` can be passed; `photoOf` relies on
    // the photo being there.
    Pack pack(const std::string& id, Species species = Species::cat, int variants = 1, bool preview = false) {
        return writeWalkingPack(dir.path(), id, species, variants, true, 8, preview);
    }
    // `selection` is a card's id, pack and variant joined by a slash, such as "one/v1". Without it
    // the step opens with nothing selected.
    std::unique_ptr<ChooseStep> open(std::optional<std::string> selection = std::nullopt) {
        // The callbacks capture the fixture, so a step must not outlive it. The tests keep their
        // steps in local variables, which go first.
        ChooseStep::Actions actions{[this] { ++backs; }, [this] { ++nexts; },
                                    [this](std::optional<Path> photo) { photos.push_back(std::move(photo)); },
                                    [this](const OnboardingModel::Character& character, OnboardingModel::Chosen done) {
                                        // `done` is handed on to the model, not called here, so
                                        // the model decides when the step hears its answer: inside
                                        // this call, or later when `holdChoices` is set.
                                        model.chooseCharacter(character, std::move(done));
                                    }};
        return std::make_unique<ChooseStep>(model, std::move(actions), std::move(selection), clock);
    }
    static Path photoOf(const Pack& p) { return p.folder() / "photo.jpg"; }
    void advance(double seconds) { pelto::testing::advanceTogether(clock, scheduler, seconds); }

    // Declared first and so destroyed last: the pack folders are still on disk while the model and
    // its packs go away.
    pelto::testing::TempDir dir;
    ManualClock clock;
    ManualScheduler scheduler;
    pelto::testing::FakeOnboardingModel model;
    int backs = 0;
    int nexts = 0;
    std::vector<std::optional<Path>> photos;
};

TEST_F(ChooseStepTest, OnlyTheFirstPacksSpeciesIsOffered) {
    // The first pack is a dog, so the cat between the dogs is left out. The dog packs give 2 + 1 =
    // 3 cards, in the order of the list.
    model.packList = {pack("dog", Species::dog, 2), pack("cat"), pack("dog-two", Species::dog)};
    const auto step = open();
    std::vector<std::string> ids;
    for (const auto& choice : step->choices()) ids.push_back(choice.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"dog/v1", "dog/v2", "dog-two/v1"}));
    EXPECT_EQ(step->grid()->count(), 3);
    // Without packs there is no first species to go by. The step must still open, with no focus
    // and a blank caption.
    model.packList.clear();
    const auto empty = open();
    EXPECT_TRUE(empty->choices().empty());
    EXPECT_FALSE(empty->focusedChoice());
    EXPECT_FALSE(empty->canContinue());
    EXPECT_EQ(empty->captionTitle(), "");
}

TEST_F(ChooseStepTest, FocusIsTheHoveredCardElseTheSelectedElseTheFirst) {
    model.packList = {pack("one"), pack("two", Species::cat, 2)};
    const auto step = open();
    step->appear();
    EXPECT_FALSE(step->canContinue());  // nothing selected yet
    EXPECT_EQ(step->focusedIDText(), "one/v1");
    EXPECT_EQ(step->captionTitle(), "Pack one");       // one variant: the pack's name
    EXPECT_EQ(step->captionDetail(), "Variant 1");     // and the variant's
    step->setHoveredID("two/v2");
    EXPECT_EQ(step->captionTitle(), "Variant 2");  // two variants: the variant's name
    EXPECT_EQ(step->captionDetail(), "Pack two");
    // The new selection shows only once the hover is cleared with an empty id; the focus then
    // moves from "two/v2" to "two/v1". Both cards share one pack photo, so `photos` gets no third
    // entry.
    step->select("two/v1");
    step->setHoveredID("");
    EXPECT_EQ(step->focusedIDText(), "two/v1");
    EXPECT_TRUE(step->canContinue());
    // The photo follows the focus, told once per change, first when on screen.
    EXPECT_EQ(photos, (std::vector<std::optional<Path>>{photoOf(model.packList[0]), photoOf(model.packList[1])}));

    // A saved character's card starts selected.
    const auto again = open("one/v1");
    EXPECT_TRUE(again->canContinue());
    EXPECT_EQ(again->focusedIDText(), "one/v1");
}

TEST_F(ChooseStepTest, ContinueMakesThePetOrSaysItCouldNotAndKeepsTheSelection) {
    model.packList = {pack("one"), pack("two")};
    const auto step = open("two/v1");
    model.chooseSucceeds = false;
    step->commit();
    // The model refuses inside `commit()`, so the result can be checked at once, without moving
    // the clock.
    EXPECT_TRUE(step->loadFailed());
    EXPECT_EQ(nexts, 0);
    EXPECT_EQ(step->selectedIDText(), "two/v1");
    EXPECT_EQ(ChooseStep::kLoadFailedText, "This cat couldn't be loaded. Choose another.");
    step->select("one/v1");  // another card hides the notice
    EXPECT_FALSE(step->loadFailed());

    model.chooseSucceeds = true;
    step->commit();
    // One entry after two commits: the refused choice was never recorded.
    ASSERT_EQ(model.chosen.size(), 1u);
    EXPECT_EQ(model.chosen[0].pack.id(), "one");
    EXPECT_EQ(model.chosen[0].variant, "v1");
    EXPECT_FALSE(model.chosen[0].fur);  // never a palette here
    EXPECT_EQ(nexts, 1);
}

TEST_F(ChooseStepTest, WhileThePetsStartContinueWaits) {
    model.packList = {pack("one")};
    model.holdChoices = true;
    const auto step = open("one/v1");
    // True means the press was taken, although the model has not answered yet.
    EXPECT_TRUE(step->pressReturn());
    EXPECT_FALSE(step->canContinue());
    // A second press during the wait must not ask the model again, which is why just one held
    // answer is expected.
    EXPECT_FALSE(step->pressReturn());
    ASSERT_EQ(model.heldChoices.size(), 1u);
    // Giving the held answer by hand ends the wait: the step moves on and can continue again.
    model.heldChoices[0](true);
    EXPECT_EQ(nexts, 1);
    EXPECT_TRUE(step->canContinue());
}

TEST_F(ChooseStepTest, APreviewIsDownloadedFirstAndThenChosenWithoutAnotherPress) {
    model.packList = {pack("cat"), pack("bengal", Species::cat, 1, true)};
    const auto step = open();
    step->select("bengal/v1");
    // The press is taken, but for a preview it opens the download card, so the model has no choice
    // recorded yet.
    EXPECT_TRUE(step->pressReturn());
    ASSERT_NE(step->downloadCard(), nullptr);
    EXPECT_TRUE(model.chosen.empty());
    EXPECT_FALSE(step->pressReturn());  // the card's: nothing to try again yet
    step->downloadCard()->appear();
    advance(3.0);  // the card holds its states, then hands back the pack
    // No event loop runs in this test, so objects waiting for deletion have to be deleted by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(step->downloadCard(), nullptr);
    ASSERT_EQ(model.chosen.size(), 1u);
    EXPECT_EQ(model.chosen[0].pack.id(), "bengal");
    // The model gets the pack that the install loaded again as a full one, not the preview that
    // was selected.
    EXPECT_FALSE(model.chosen[0].pack.isPreview());
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(model.installs, 1);
}

TEST_F(ChooseStepTest, ACancelledOrAbandonedDownloadChoosesNothing) {
    model.packList = {pack("bengal", Species::cat, 1, true)};
    const auto step = open("bengal/v1");
    step->commit();
    ASSERT_NE(step->downloadCard(), nullptr);
    // Cancelling takes the card away at once, with no time passing, and the same selection can
    // then open a new one.
    step->downloadCard()->pressCancel();
    EXPECT_EQ(step->downloadCard(), nullptr);
    EXPECT_EQ(step->selectedIDText(), "bengal/v1");  // as before

    step->commit();
    ASSERT_NE(step->downloadCard(), nullptr);
    step->downloadCard()->appear();
    step->leave();  // the step left the screen with its card
    // The same 3 seconds let the download finish in the test above. Here they show that nothing
    // arrives late once the step has left.
    advance(3.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(model.chosen.empty());
    EXPECT_EQ(nexts, 0);
}

// While the card is up, the window's keys are its own: Escape cancels, and
// Return tries a failed download again.
TEST_F(ChooseStepTest, EscapeAndReturnReachTheDownloadCard) {
    model.packList = {pack("bengal", Species::cat, 1, true)};
    model.installFails = true;
    const auto step = open("bengal/v1");
    EXPECT_FALSE(step->pressEscape()) << "nothing to cancel";
    step->commit();
    ASSERT_NE(step->downloadCard(), nullptr);
    step->downloadCard()->appear();
    // Moves in steps of 0.1 s and stops as soon as the card offers another try. The limit of 100
    // steps, 10 s of virtual time, keeps a card that never gets there from hanging the test.
    for (int tick = 0; tick < 100 && !step->downloadCard()->showsTryAgain(); ++tick) advance(0.1);
    ASSERT_TRUE(step->downloadCard()->showsTryAgain());
    EXPECT_TRUE(step->pressReturn());
    // The first attempt and the retry. `installFails` is still set, so the retry fails too and the
    // card is left for Escape to close.
    EXPECT_EQ(model.installs, 2);
    EXPECT_TRUE(step->pressEscape());
    EXPECT_EQ(step->downloadCard(), nullptr);
    EXPECT_TRUE(model.chosen.empty());
    EXPECT_EQ(step->selectedIDText(), "bengal/v1");
}

TEST_F(ChooseStepTest, TheNameIsTheModelsAndStoredOnEveryEdit) {
    model.packList = {pack("one")};
    const auto step = open();
    step->setName("Mo");
    EXPECT_EQ(model.name, "Mo");
    // The name is changed behind the step's back, and the step must show the model's value, not
    // its own last edit.
    model.setPetName("Mochi");
    EXPECT_EQ(step->name(), "Mochi");
}

TEST_F(ChooseStepTest, TheCardIsAsWideAsItsColumns) {
    model.packList = {pack("five", Species::cat, 5), pack("four", Species::cat, 4)};
    // 5 + 4 = 9 cards take three columns. Without the second pack 5 are left, which take two, and
    // the panel is 436 - 356 = 80 narrower. Each check opens a new step.
    EXPECT_EQ(open()->columns(), 3);
    EXPECT_EQ(open()->panelWidth(), 436);
    model.packList.pop_back();
    EXPECT_EQ(open()->columns(), 2);
    EXPECT_EQ(open()->panelWidth(), 356);
}

}  // namespace
}  // namespace pelto::onboarding
