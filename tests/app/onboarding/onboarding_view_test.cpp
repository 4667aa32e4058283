/*
 * Tests the onboarding window as a whole: which step it shows, which picture lies behind it, how
 * large it is and when it asks to close. The view is driven through its current step, which is
 * cast to its real type, or through Return. The real steps run over the fake model, so a choice
 * made in one travels through the model and back to the view. Close requests are only counted, so
 * a view can still be examined after one.
 */
#include "app/onboarding/onboarding_view.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "app/onboarding/choose_step.hpp"
#include "app/onboarding/meet_step.hpp"
#include "app/onboarding/welcome_step.hpp"
#include "tests/app/onboarding/onboarding_fixture.hpp"

namespace pelto::onboarding {
namespace {

using Step = OnboardingView::Step;
using pelto::testing::writeWalkingPack;

class OnboardingViewTest : public ::testing::Test {
protected:
    // `photo` decides whether the folder has a photo.jpg, which the backdrop cases depend on.
    Pack pack(const std::string& id, Species species = Species::cat, bool photo = true) {
        return writeWalkingPack(dir.path(), id, species, 1, photo);
    }
    std::unique_ptr<OnboardingView> open(Step step = Step::welcome) {
        return std::make_unique<OnboardingView>(model, [this] { ++closes; }, step);
    }

    pelto::testing::TempDir dir;
    pelto::testing::FakeOnboardingModel model;
    int closes = 0;
};

TEST_F(OnboardingViewTest, TheLaunchOptionNamesTheFirstStepExactly) {
    // Names must match exactly: a capital letter, a leading space or an empty text gives no step.
    for (const auto& [text, step] : std::vector<std::pair<std::string, std::optional<Step>>>{
             {"welcome", Step::welcome}, {"choose", Step::choose}, {"meet", Step::meet},
             {"Meet", std::nullopt}, {"", std::nullopt}, {" meet", std::nullopt}}) {
        EXPECT_EQ(choice::parseOnboardingStep(text), step) << text;
    }
    const auto view = open(Step::meet);
    EXPECT_EQ(view->stepName(), "meet");
    EXPECT_TRUE(qobject_cast<MeetStep*>(view->currentStep()));
}

TEST_F(OnboardingViewTest, StepsLeadForwardAndBackEachBuiltAfresh) {
    model.packList = {pack("a")};
    const auto view = open();
    int changes = 0;
    QObject::connect(view.get(), &OnboardingView::stepChanged, [&] { ++changes; });
    auto* welcome = qobject_cast<WelcomeStep*>(view->currentStep());
    ASSERT_TRUE(welcome);
    welcome->appear();
    welcome->getStarted();
    EXPECT_EQ(view->step(), Step::choose);
    auto* choose = qobject_cast<ChooseStep*>(view->currentStep());
    ASSERT_TRUE(choose);
    // Going back builds a new welcome step, while the first one still exists because nobody has
    // released it.
    choose->goBack();
    auto* again = qobject_cast<WelcomeStep*>(view->currentStep());
    ASSERT_TRUE(again);
    // Comparing the pointers proves something only because the old step is still alive, so its
    // address cannot have been used again.
    EXPECT_NE(again, welcome);
    EXPECT_FALSE(again->hasAppeared());  // its entrances and parade start over
    // Welcome to choose and back again makes two. The first step was shown before the signal was
    // connected.
    EXPECT_EQ(changes, 2);

    // The old state stays until its view lets it go; the current one never goes.
    QPointer<StepState> old = welcome;
    // Asks for the current step first, which must be ignored; the last check finds it still in
    // place.
    view->release(again);
    view->release(welcome);
    // A released step is deleted by a posted event, which has to be delivered by hand because no
    // event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(view->currentStep(), again);
}

TEST_F(OnboardingViewTest, ReturnIsEachStepsDefaultButton) {
    model.packList = {pack("a")};
    const auto view = open();
    EXPECT_TRUE(view->pressReturn());  // Get Started
    EXPECT_EQ(view->step(), Step::choose);
    // The pack is there but no card is selected, so the press is refused and the step stays.
    EXPECT_FALSE(view->pressReturn());  // Continue waits for a selection
    EXPECT_EQ(view->step(), Step::choose);
    qobject_cast<ChooseStep*>(view->currentStep())->select("a/v1");
    EXPECT_TRUE(view->pressReturn());  // Continue
    EXPECT_EQ(view->step(), Step::meet);
    // The model announced the new character during this press, the same signal that closes the
    // window when the choice is made elsewhere.
    EXPECT_EQ(model.chosen.size(), 1u);
    EXPECT_EQ(closes, 0);  // our own choice goes on to meet the pet
    EXPECT_TRUE(view->pressReturn());  // Done
    EXPECT_EQ(closes, 1);
}

TEST_F(OnboardingViewTest, TheBackdropFollowsTheStep) {
    const Pack dog = pack("dog", Species::dog);
    const Pack firstCat = pack("cat-one");
    const Pack laterCat = pack("cat-two");
    const Pack catWithoutPhoto = pack("cat-bare", Species::cat, false);
    const auto photo = [](const Pack& p) { return std::optional(p.folder() / "photo.jpg"); };
    // This file is never written: the path is only compared. The packs' photo.jpg files do exist,
    // except for the bare cat's.
    const std::filesystem::path welcomeJpg = dir.path() / "Welcome.jpg";
    struct Case {
        const char* name;
        std::vector<Pack> packs;
        std::optional<std::filesystem::path> welcome;
        std::optional<std::filesystem::path> pickerPhoto;
        std::optional<Pack> character;
        Step step;
        std::optional<std::filesystem::path> expected;
    };
    // The order of the packs matters. A dog listed first shows that the welcome step looks for a
    // cat and not for the first pack, and a bare cat before one with a photo shows that it does
    // not look further. The choose step passes over the welcome picture in favour of the first
    // cat, and the meet step uses nothing but the character's own photo.
    const std::vector<Case> cases{
        {"welcome picture", {dog, firstCat}, welcomeJpg, {}, {}, Step::welcome, welcomeJpg},
        {"no welcome picture: the first cat", {dog, firstCat, laterCat}, {}, {}, {}, Step::welcome, photo(firstCat)},
        {"only the first cat is asked", {catWithoutPhoto, laterCat}, {}, {}, {}, Step::welcome, std::nullopt},
        {"no cat at all", {dog}, {}, {}, {}, Step::welcome, std::nullopt},
        {"choose: the picker photo", {firstCat}, welcomeJpg, photo(laterCat), {}, Step::choose, photo(laterCat)},
        {"choose without one", {firstCat}, welcomeJpg, {}, {}, Step::choose, photo(firstCat)},
        {"meet: the dog's own photo", {firstCat, dog}, welcomeJpg, photo(firstCat), dog, Step::meet, photo(dog)},
        {"meet without a character", {firstCat}, welcomeJpg, {}, {}, Step::meet, std::nullopt},
        {"meet with a character without photo", {catWithoutPhoto}, {}, {}, catWithoutPhoto, Step::meet,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, so each must overwrite everything the one before it set, the
        // character included.
        model.packList = c.packs;
        model.welcome = c.welcome;
        model.main.reset();
        if (c.character) model.main = OnboardingModel::Character{*c.character, "v1", std::nullopt};
        const auto view = open(c.step);
        // Set directly here in place of a report from a choose step, and for every step, to show
        // that only the choose step uses it.
        view->setPickerPhoto(c.pickerPhoto);
        EXPECT_EQ(view->backdropURL(), c.expected);
    }
}

TEST_F(OnboardingViewTest, APickerPhotoOutlivesTheChooseStep) {
    model.packList = {pack("a"), pack("b")};
    const auto view = open(Step::choose);
    int changes = 0;
    QObject::connect(view.get(), &OnboardingView::backdropChanged, [&] { ++changes; });
    auto* choose = qobject_cast<ChooseStep*>(view->currentStep());
    choose->appear();
    // Hovering is enough to change the backdrop; no card is selected in this test.
    choose->setHoveredID("b/v1");
    EXPECT_EQ(view->backdropURL(), model.packList[1].folder() / "photo.jpg");
    // Not an exact count, since `appear()` may already have reported the first card's photo.
    EXPECT_GE(changes, 1);
    choose->goBack();
    qobject_cast<WelcomeStep*>(view->currentStep())->getStarted();
    // The second choose step has not appeared or been hovered, so this photo can only be the one
    // the view kept from the first.
    EXPECT_EQ(view->pickerPhoto(), model.packList[1].folder() / "photo.jpg");
}

TEST_F(OnboardingViewTest, StepsSlideTheSameWayBothWaysAndOnlyFadeWithReducedMotion) {
    const StepTransition moving = OnboardingView::stepTransition(false);
    // The new step starts at 32 and moves to 0 while the old one goes from 0 to -16, so both move
    // in the same direction.
    EXPECT_EQ(moving.insertionFrom, (StepShiftValues{32, 6, 0}));
    EXPECT_EQ(moving.removalTo, (StepShiftValues{-16, 6, 0}));
    EXPECT_EQ(moving.insertionDelay, 80);
    EXPECT_EQ(moving.insertionDuration, 500);
    EXPECT_EQ(moving.removalDuration, 220);
    const StepTransition still = OnboardingView::stepTransition(true);
    EXPECT_EQ(still.insertionFrom, (StepShiftValues{0, 0, 0}));
    EXPECT_EQ(still.removalTo, (StepShiftValues{0, 0, 0}));
    // Reduced motion takes away the shift but not the time, which leaves the fade its full length.
    EXPECT_EQ(still.insertionDuration, 500);
}

TEST_F(OnboardingViewTest, ACharacterChosenElsewhereEndsOnboarding) {
    const Pack cat = pack("a");
    model.packList = {cat};
    const auto view = open(Step::meet);
    // Nobody pressed Continue in this window, so the change counts as made elsewhere and asks for
    // one close, within this call.
    model.setCharacterElsewhere({cat, "v1", std::nullopt});
    EXPECT_EQ(closes, 1);
}

TEST_F(OnboardingViewTest, TheWindowIsWideWithNineVariantsOfASpecies) {
    model.packList = {writeWalkingPack(dir.path(), "five", Species::cat, 5),
                      writeWalkingPack(dir.path(), "four", Species::cat, 4)};
    // 5 + 4 = 9 cats reach the three columns.
    EXPECT_EQ(open()->windowSize(), (choice::ChoiceWindowSize{924, 600, 3}));
    model.packList.pop_back();
    model.packList.push_back(writeWalkingPack(dir.path(), "three", Species::cat, 3));
    // 5 + 3 = 8 is one short, so there are two columns and the window is 924 - 844 = 80 narrower.
    // With no packs at all it keeps this smaller size.
    EXPECT_EQ(open()->windowSize(), (choice::ChoiceWindowSize{844, 600, 2}));
    model.packList.clear();
    EXPECT_EQ(open()->windowSize(), (choice::ChoiceWindowSize{844, 600, 2}));
}

}  // namespace
}  // namespace pelto::onboarding
