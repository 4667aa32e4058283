/*
 * Drives a PetController through character swaps, a friend joining or leaving and duet scenes,
 * then looks inside it through the probe. Pets are addressed by index, 0 for the first and 1 for
 * the friend, and a swap keeps the pet object, so a reference taken before it still shows the pet
 * afterwards. Scene changes arrive through duetChanged, where an empty optional means that the
 * scene ended. Reports that must be immediate are checked without advancing the stage in between.
 */
#include <gtest/gtest.h>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::stage {
namespace {

using testing::opaquePointOf;
using testing::StageFixture;

PetCharacter ginger() { return testing::character("realistic-cats", "ginger"); }
PetCharacter tuxedo() { return testing::character("realistic-cats-tuxedo", "classic"); }
PetCharacter siamese() {
    const Pack pack = testing::bundledPack("realistic-cats-siamese");
    return PetCharacter{pack, pack.manifest().variants.front().id, std::nullopt};
}

// Two cats on one stage whose scene reports land in `scenes`.
struct TwoCats {
    explicit TwoCats(StageFixture& stage) : controller(stage.make({ginger(), tuxedo()})) {
        // The slot captures `this`, so a TwoCats has to stay at the address it was built at. It is
        // connected before refresh() so that a scene reported there would be recorded too.
        QObject::connect(controller.get(), &PetController::duetChanged,
                         [this](std::optional<DuetScene> scene) { scenes.push_back(scene); });
        controller->refresh();
    }
    Pet& pet(std::size_t index) { return *probe(*controller).pets()[index]; }

    std::unique_ptr<PetController> controller;
    std::vector<std::optional<DuetScene>> scenes;
};

TEST(CharacterChanges, ANewCharacterKeepsPlaceAndStateAndStartsItsClipAfresh) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("walk");
    controller->refresh();
    stage.advance(2);
    Pet& pet = *probe(*controller).pets().front();
    // Waits at most 100 * 0.02 = 2 s for the clip to leave frame 0. A swap made on frame 0 would
    // pass the restart check below without proving anything.
    for (int i = 0; i < 100 && pet.renderer().frameIndex() == 0; ++i) stage.advance(0.02);
    ASSERT_GT(pet.renderer().frameIndex(), 0) << "the old clip has moved on";
    const BehaviorEngine::Pose before = pet.engine.pose();

    controller->setCharacter(siamese(), 0);
    EXPECT_EQ(pet.character().pack.id(), "realistic-cats-siamese");
    EXPECT_EQ(pet.engine.pose().position, before.position);
    EXPECT_EQ(pet.engine.pose().state, before.state);
    EXPECT_EQ(pet.engine.pose().facingRight, before.facingRight);
    EXPECT_EQ(pet.renderer().frameIndex(), 0);
    EXPECT_EQ(pet.renderedPose, pet.engine.pose()) << "the forced render pushed the pose";
    EXPECT_EQ(pet.engine.setup().config.actionInterval, (ClosedRange<double>{0, 0})) << "the debug lock holds";
    // Sprite size and anchor both shape the world a pet moves in, so the stored world must match
    // one built from the new pack's values.
    EXPECT_EQ(pet.world, probe(*controller).makeWorld(pet.spriteSize(), pet.character().pack.anchor()));
}

TEST(CharacterChanges, AFailedChangeAltersNothing) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    Pet& pet = *probe(*controller).pets().front();
    const BehaviorConfig config = pet.engine.setup().config;
    const Size size = pet.spriteSize();
    const std::size_t published = stage.published.size();

    // The pack is real and just the variant is unknown, which gives a PackError. With one pet on
    // stage, indexes 1 and -1 are out of range and give std::invalid_argument instead.
    const PetCharacter unknown{tuxedo().pack, "no-such-variant", std::nullopt};
    EXPECT_THROW(controller->setCharacter(unknown, 0), PackError);
    EXPECT_THROW(controller->setCharacter(tuxedo(), 1), std::invalid_argument);
    EXPECT_THROW(controller->setCharacter(tuxedo(), -1), std::invalid_argument);
    EXPECT_THROW(controller->addCompanion(unknown), PackError);

    EXPECT_EQ(pet.character().pack.id(), "realistic-cats");
    EXPECT_EQ(pet.character().variant, "ginger");
    EXPECT_EQ(pet.engine.setup().config, config);
    EXPECT_EQ(pet.spriteSize(), size);
    EXPECT_EQ(probe(*controller).pets().size(), 1u) << "no half-added friend";
    EXPECT_EQ(probe(*controller).stageOrder().size(), 1u);
    EXPECT_FALSE(controller->duet());
    EXPECT_EQ(stage.published.size(), published);
}

TEST(CharacterChanges, AFriendDropsInFromTheTopTowardsTheMiddle) {
    struct Case {
        double width;
        double shift;
    };
    // A world's bounds keep half a sprite from each side of the screen.
    const double margins = 96;
    // The shift fits the smaller of 420 points and a third of the world's width: 1920 / 3 = 640
    // leaves 420, while 900 / 3 = 300 is used as it is. The first pet stands left of the middle,
    // so the shift is added.
    for (const Case c : {Case{1920, 420}, Case{900, 300}}) {
        StageFixture stage;
        stage.screen.frame = Rect{0, 0, c.width + margins, 800};
        stage.screen.visibleFrame = stage.screen.frame;
        stage.desktop().screenList = {stage.screen};
        stage.desktop().docks.clear();
        stage.debugStartX = "0";
        auto controller = stage.make();
        controller->applyDebugState("idle");
        const Pet& first = *probe(*controller).pets().front();
        const double firstX = first.engine.pose().position.x;
        ASSERT_EQ(firstX, first.world.bounds.minX()) << "the first pet stands at the left end";

        controller->addCompanion(tuxedo());
        ASSERT_EQ(probe(*controller).pets().size(), 2u);
        const Pet& friendPet = *probe(*controller).pets()[1];
        SCOPED_TRACE(c.width);
        ASSERT_EQ(friendPet.world.bounds.width(), c.width);
        EXPECT_DOUBLE_EQ(friendPet.engine.pose().position.x, firstX + c.shift);
        EXPECT_EQ(friendPet.engine.pose().position.y, friendPet.world.bounds.maxY());
        EXPECT_TRUE(friendPet.engine.setup().givesWay);
        ASSERT_TRUE(controller->duet());
        EXPECT_FALSE(controller->duet()->config.isEnabled) << "the debug lock keeps the duet off";
        EXPECT_EQ(probe(*controller).stageOrder().back(), &friendPet);
    }
}

// With two pets on stage, adding a friend makes no third: pet 1 takes on the new character where
// it stands. The address must stay the same because the controller hands out plain pointers to its
// pets, which a replacement would leave dangling.
TEST(CharacterChanges, ASecondFriendReloadsTheSecondPetInPlace) {
    StageFixture stage;
    TwoCats cats(stage);
    stage.advance(1);
    const Pet* second = &cats.pet(1);
    const Point position = second->engine.pose().position;
    cats.controller->addCompanion(siamese());
    ASSERT_EQ(probe(*cats.controller).pets().size(), 2u);
    EXPECT_EQ(&cats.pet(1), second);
    EXPECT_EQ(second->character().pack.id(), "realistic-cats-siamese");
    EXPECT_EQ(second->engine.pose().position, position);
}

TEST(CharacterChanges, RemovingTheFriendMidSceneReportsItsEndOnceAndEndsThePress) {
    StageFixture stage;
    TwoCats cats(stage);
    cats.controller->playTogether(DuetScene::greet);
    ASSERT_EQ(cats.scenes, std::vector<std::optional<DuetScene>>{DuetScene::greet});
    // The press is on the friend itself, so removing the friend has to drop the press too, or the
    // press would refer to a pet that is gone.
    cats.controller->mouseDown(opaquePointOf(cats.pet(1)));
    ASSERT_TRUE(probe(*cats.controller).isPressing());

    cats.controller->removeCompanion();
    EXPECT_EQ(cats.scenes, (std::vector<std::optional<DuetScene>>{DuetScene::greet, std::nullopt}));
    EXPECT_FALSE(probe(*cats.controller).isPressing());
    EXPECT_FALSE(cats.controller->duet());
    EXPECT_EQ(probe(*cats.controller).pets().size(), 1u);
    EXPECT_EQ(probe(*cats.controller).stageOrder().size(), 1u);
    // Gives later beats time to report the same end a second time, which they must not do.
    stage.advance(5);
    EXPECT_EQ(cats.scenes.size(), 2u);

    cats.controller->removeCompanion();  // one pet: nothing
    EXPECT_EQ(probe(*cats.controller).pets().size(), 1u);
}

TEST(CharacterChanges, ARemovedFriendIsNoLongerFollowingAcrossScreens) {
    StageFixture stage;
    TwoCats cats(stage);
    probe(*cats.controller).cross(cats.pet(0), stage.addRightScreen());
    ASSERT_EQ(probe(*cats.controller).follower(), &cats.pet(1));
    cats.controller->removeCompanion();
    EXPECT_EQ(probe(*cats.controller).follower(), nullptr);
    stage.advance(2);  // the edge handling looks at no pet that is gone
}

TEST(DuetReports, ARefusedPlayStillReportsTheEndOfTheRunningScene) {
    StageFixture stage;
    TwoCats cats(stage);
    cats.controller->playTogether(DuetScene::greet);
    // A pet in the air shares no floor: every scene but a few is refused.
    Pet& second = cats.pet(1);
    second.engine.drop(Point{second.engine.pose().position.x, second.world.bounds.maxY()});
    cats.controller->playTogether(DuetScene::sitTogether);
    // The refused request still stops greet, so its end has to be reported or a listener would go
    // on showing a scene that is over.
    EXPECT_FALSE(cats.controller->duet()->scene());
    EXPECT_EQ(cats.scenes, (std::vector<std::optional<DuetScene>>{DuetScene::greet, std::nullopt}));
}

TEST(DuetReports, TurningCatsInteractOffEndsTheScene) {
    StageFixture stage;
    TwoCats cats(stage);
    cats.controller->playTogether(DuetScene::groom);
    ASSERT_EQ(probe(*cats.controller).playing(), DuetScene::groom);
    cats.controller->setInteracts(false);
    EXPECT_EQ(cats.scenes, (std::vector<std::optional<DuetScene>>{DuetScene::groom, std::nullopt}));
    EXPECT_FALSE(cats.controller->duet()->config.isEnabled);
}

TEST(DuetReports, ABreakRequestIsJoinedThroughTheDuetAndReportedAtOnce) {
    StageFixture stage;
    TwoCats cats(stage);
    // The clock does not move here, so the interaction, the pose and the joinBreak report all come
    // from this one call.
    EXPECT_TRUE(probe(*cats.controller).callForBreak());
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::breakReminder});
    EXPECT_TRUE(cats.pet(0).engine.pose().asksForBreak);
    EXPECT_EQ(cats.scenes, std::vector<std::optional<DuetScene>>{DuetScene::joinBreak});
}

TEST(DuetReports, SurpriseWithNoStartableSceneWalksThePetsTogether) {
    StageFixture stage;
    TwoCats cats(stage);
    Pet& second = cats.pet(1);
    second.engine.drop(Point{second.engine.pose().position.x, second.world.bounds.maxY()});
    // With the friend in the air no scene can start, so the command falls back to walking and no
    // scene is reported.
    cats.controller->run(PetCommand::surpriseMe);
    EXPECT_TRUE(cats.scenes.empty());
    EXPECT_TRUE(cats.pet(0).engine.isMoving());
}

TEST(DuetReports, TheDraggedPetIsInFrontEvenInALayeredScene) {
    StageFixture stage;
    TwoCats cats(stage);
    cats.controller->playTogether(DuetScene::sitTogether);
    ASSERT_TRUE(cats.controller->duet()->front());
    // front() holds a pet index; with two pets, 1 - layered is the other one.
    const std::size_t layered = static_cast<std::size_t>(*cats.controller->duet()->front());
    EXPECT_EQ(probe(*cats.controller).frontPet(), &cats.pet(layered));
    EXPECT_EQ(probe(*cats.controller).stageOrder().back(), &cats.pet(layered));

    // Laid over each other, the front pet is hit first.
    Pet& back = cats.pet(1 - layered);
    const Point apart = back.engine.pose().position;
    // Writing the pose directly skips the engine's own movement, and the forced render brings the
    // sprites in line with it before the hit test.
    inside(back.engine).pose.position = inside(cats.pet(layered).engine).pose.position;
    probe(*cats.controller).render(true);
    EXPECT_EQ(cats.controller->petUnder(opaquePointOf(cats.pet(layered))), &cats.pet(layered));
    // Moved apart again so that the press below lands on the back pet and not on the one covering
    // it.
    inside(back.engine).pose.position = apart;
    probe(*cats.controller).render(true);

    const Point grip = opaquePointOf(back);
    cats.controller->mouseDown(grip);
    // 30 points each way is about 42 in all, well past the four that separate a drag from a click.
    // After the beat the dragged pet outranks the one the scene puts in front.
    cats.controller->mouseDragged(Point{grip.x + 30, grip.y + 30});
    probe(*cats.controller).beatNow();
    ASSERT_TRUE(back.engine.isDragged());
    EXPECT_EQ(probe(*cats.controller).frontPet(), &back);
    EXPECT_EQ(probe(*cats.controller).stageOrder().back(), &back);
    EXPECT_EQ(cats.controller->petUnder(opaquePointOf(back)), &back);
}

TEST(DuetReports, TheBeatReportsTheIntroductionOfANewFriend) {
    StageFixture stage;
    auto controller = stage.make();
    std::vector<std::optional<DuetScene>> scenes;
    QObject::connect(controller.get(), &PetController::duetChanged,
                     [&](std::optional<DuetScene> scene) { scenes.push_back(scene); });
    controller->refresh();
    controller->addCompanion(tuxedo());
    // Waits up to 40 * 0.5 = 20 s and stops at the first report, so the check does not hang on the
    // exact moment the introduction starts.
    for (int i = 0; i < 40 && scenes.empty(); ++i) stage.advance(0.5);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), DuetScene::intro);
}

}  // namespace
}  // namespace pelto::stage
