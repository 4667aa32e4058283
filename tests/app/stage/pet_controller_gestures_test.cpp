#include <gtest/gtest.h>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/stage_fixture.hpp"

namespace pelto::stage {
namespace {

using testing::opaquePointOf;
using testing::StageFixture;

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        controller = stage.make();
        controller->applyDebugState("idle");  // a pet that stays put
        controller->refresh();
        pet = controller->pets().front().get();
        onPet = opaquePointOf(*pet);
    }

    StageFixture stage;
    std::unique_ptr<PetController> controller;
    Pet* pet = nullptr;
    Point onPet;
};

TEST_F(Gestures, MovingMoreThanFourPointsPicksThePetUp) {
    struct Case {
        double distance;
        Interaction kind;
    };
    for (const Case& c : {Case{4.0, Interaction::click}, Case{4.1, Interaction::drag}}) {
        stage.interactions.clear();
        controller->mouseDown(onPet);
        controller->mouseDragged(Point{onPet.x + c.distance, onPet.y});
        controller->mouseUp(1);
        EXPECT_EQ(stage.interactions, std::vector<Interaction>{c.kind}) << c.distance;
        stage.advance(3);
        onPet = opaquePointOf(*pet);
    }
}

TEST_F(Gestures, ADoubleClickIsAClickThenATrick) {
    const auto replay = pet->engine.pose.replay;
    controller->mouseDown(onPet);
    controller->mouseUp(1);
    controller->mouseDown(onPet);
    controller->mouseUp(2);
    EXPECT_EQ(stage.interactions, (std::vector<Interaction>{Interaction::click, Interaction::trick}));
    EXPECT_EQ(pet->engine.pose.state, PetState::trick);
    EXPECT_EQ(pet->engine.pose.replay, replay + 2);
}

TEST_F(Gestures, AHoldOfSixTenthsPutsThePetToSleepAndItsReleaseCountsNothing) {
    controller->mouseDown(onPet);
    stage.advance(0.59);
    EXPECT_FALSE(pet->engine.isAsleep());
    stage.advance(0.02);
    EXPECT_TRUE(pet->engine.isAsleep());
    controller->mouseUp(1);
    EXPECT_TRUE(stage.interactions.empty());
    EXPECT_FALSE(controller->isPressing());
}

TEST_F(Gestures, AThrowTakesTheLastTenthOfASecondAndARestSetsThePetDown) {
    controller->mouseDown(onPet);
    for (int i = 1; i <= 10; ++i) {
        stage.clock.advance(0.02);
        controller->mouseDragged(Point{onPet.x + 10.0 * i, onPet.y});
    }
    // Samples of the last 0.1 s: 0.08 s for 40 points.
    const Velocity moving = controller->dragVelocity(stage.clock.mediaSeconds());
    EXPECT_NEAR(moving.dx, 500, 1e-6);
    EXPECT_NEAR(moving.dy, 0, 1e-6);
    stage.clock.advance(0.1);
    EXPECT_EQ(controller->dragVelocity(stage.clock.mediaSeconds()), Velocity{});
    controller->mouseUp(1);
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::drag});
}

TEST_F(Gestures, TheWheelTicklesAndCountsOnlyWithoutHearts) {
    controller->scrolled(onPet);
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::pet});
    pet->engine.pose.hearts = true;
    controller->scrolled(onPet);
    EXPECT_EQ(stage.interactions.size(), 1u);
    controller->scrolled(Point{onPet.x + 600, onPet.y});  // beside the pet
    EXPECT_EQ(stage.interactions.size(), 1u);
}

TEST_F(Gestures, RubbingBackAndForthStrokesThePet) {
    const double x = pet->spriteRect().midX();
    const double y = onPet.y;
    for (double dx : {-15.0, 15.0, -15.0, 15.0, -15.0}) {
        stage.clock.advance(0.1);
        controller->detectStrokes(Point{x + dx, y}, stage.clock.mediaSeconds());
    }
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::pet});
    EXPECT_TRUE(pet->engine.pose.hearts || pet->engine.petting.has_value());
}

TEST_F(Gestures, ADragOntoTheNextScreenMovesTheStageInTheSameEvent) {
    const platform::ScreenInfo right = stage.addRightScreen();
    controller->mouseDown(onPet);
    controller->mouseDragged(Point{onPet.x + 20, onPet.y});
    const Point over{1400, 400};
    controller->mouseDragged(over);
    EXPECT_EQ(controller->screenID(), right.displayNumber);
    EXPECT_EQ(controller->panel().frame(), right.frame);
    EXPECT_GT(pet->engine.pose.position.x, 1280);
    controller->mouseUp(1);
    EXPECT_EQ(stage.published.back().screenID, right.displayNumber);
}

}  // namespace
}  // namespace pelto::stage
