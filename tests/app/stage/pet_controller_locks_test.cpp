/*
 * Checks the locks set by applyDebugState() and lockPose(), which hold a pet to one behaviour or
 * clip for diagnosis. A state lock rewrites the engine's config so that random choices fall away,
 * and some states also start timed actions. Those timers belong to the controller, so they must be
 * gone once it is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"

namespace pelto::stage {
namespace {

using testing::StageFixture;

TEST(DiagnosticLocks, StalkLeavesWalkingWithStalkingAsTheOnlyRandomAction) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("stalk");
    const BehaviorConfig& config = probe(*controller).pets().front()->engine.setup().config;
    EXPECT_FALSE(probe(*controller).followsHabits());
    // An infinite delay or distance is never reached, which switches these behaviours off without
    // a separate flag.
    EXPECT_TRUE(std::isinf(config.sleepAfter));
    EXPECT_TRUE(std::isinf(config.teaseDistance));
    EXPECT_TRUE(std::isinf(config.lingerDelay));
    EXPECT_DOUBLE_EQ(config.walkWeight, 1);
    EXPECT_DOUBLE_EQ(config.stalkChance, 1);
    EXPECT_EQ(config.actionInterval, (ClosedRange<double>{0, 0}));
    for (double weight : {config.sitWeight, config.groomWeight, config.idleWeight, config.climbWeight,
                          config.peekWeight, config.zoomWeight, config.rummageWeight, config.huntWeight,
                          config.toyWeight, config.spookWeight, config.knockWeight, config.napWeight,
                          config.wallWeight, config.chaseChance, config.bellyChance}) {
        EXPECT_EQ(weight, 0);
    }
    // An unknown state locks the pet still: the common part alone.
    StageFixture still;
    auto idle = still.make();
    idle->applyDebugState("idle");
    EXPECT_DOUBLE_EQ(probe(*idle).pets().front()->engine.setup().config.walkWeight, 0);
}

TEST(DiagnosticLocks, APoseIndexPastTheEndShowsTheLastClip) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("idle");
    // Idle has three clips, so the last index is 2 and a lock on 5 is held to 2 instead of reading
    // past the end.
    controller->lockPose(5);
    controller->refresh();
    Pet& pet = *probe(*controller).pets().front();
    ASSERT_EQ(pet.engine.pose().state, PetState::idle);
    ASSERT_EQ(pet.animations().poses(PetState::idle).size(), 3u);
    EXPECT_EQ(pet.renderer().poseIndex(), 2);
    controller->lockPose(0);
    // The new lock is checked after a click and a beat, with no time passing in between.
    pet.engine.click(stage.clock.mediaSeconds());
    probe(*controller).beatNow();
    EXPECT_EQ(pet.renderer().poseIndex(), 0);
}

TEST(DiagnosticLocks, RepeatedActionsRunOnTheStagesOwnTimersAndDieWithIt) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("react");
    controller->refresh();
    const auto replay = probe(*controller).pets().front()->engine.pose().replay;
    // Long enough for the action to repeat: the replay counter has gone up, yet just one sound was
    // played.
    stage.advance(2.1);
    EXPECT_GT(probe(*controller).pets().front()->engine.pose().replay, replay);
    EXPECT_EQ(stage.sound.played.size(), 1u);
    controller.reset();
    // A timer firing now would run on a destroyed stage (ASan would see it).
    stage.advance(10);
    EXPECT_TRUE(stage.scheduler.pending().empty());
}

TEST(DiagnosticLocks, SleepPutsThePetToSleepAndDropFallsFromTheTop) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("sleep");
    // Sleep takes effect inside applyDebugState() itself, with no refresh or waiting.
    EXPECT_TRUE(probe(*controller).pets().front()->engine.isAsleep());

    StageFixture dropping;
    auto other = dropping.make();
    other->applyDebugState("drop");
    other->refresh();
    // The drop comes from a timer, and 1.6 s is a moment at which the pet is still falling.
    dropping.advance(1.6);
    EXPECT_TRUE(probe(*other).pets().front()->engine.isAirborne());
}

}  // namespace
}  // namespace pelto::stage
