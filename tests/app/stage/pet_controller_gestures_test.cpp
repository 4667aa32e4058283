/*
 * Feeds mouse, wheel and pointer positions to the controller and checks what the pet does and
 * which Interaction is counted. A press stays undecided until it moves far enough to be a drag,
 * lasts long enough to put the pet to sleep, or is released as a click. Strokes need no button:
 * they are found from the pointer's path over time. Some tests move just the clock to space out
 * pointer samples, others advance the whole stage so that timers and movement run too.
 */
#include <gtest/gtest.h>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::stage {
namespace {

using testing::opaquePointOf;

class Gestures : public testing::StillPetTest {
protected:
    void SetUp() override {
        StillPetTest::SetUp();
        onPet = opaquePointOf(*pet);
    }

    Point onPet;
};

TEST_F(Gestures, MovingMoreThanFourPointsPicksThePetUp) {
    struct Case {
        double distance;
        Interaction kind;
    };
    // The limit itself still counts as a click: 4.0 points is a click, 4.1 a drag.
    for (const Case& c : {Case{4.0, Interaction::click}, Case{4.1, Interaction::drag}}) {
        stage.interactions.clear();
        controller->mouseDown(onPet);
        controller->mouseDragged(Point{onPet.x + c.distance, onPet.y});
        controller->mouseUp(1);
        EXPECT_EQ(stage.interactions, std::vector<Interaction>{c.kind}) << c.distance;
        // Lets a dropped pet land before the next case, which needs a fresh point because the drag
        // has moved it.
        stage.advance(3);
        onPet = opaquePointOf(*pet);
    }
}

TEST_F(Gestures, ADoubleClickIsAClickThenATrick) {
    const auto replay = pet->engine.pose().replay;
    controller->mouseDown(onPet);
    controller->mouseUp(1);
    controller->mouseDown(onPet);
    controller->mouseUp(2);
    EXPECT_EQ(stage.interactions, (std::vector<Interaction>{Interaction::click, Interaction::trick}));
    EXPECT_EQ(pet->engine.pose().state, PetState::trick);
    // The click and the trick each restart a clip, so the counter goes up by two.
    EXPECT_EQ(pet->engine.pose().replay, replay + 2);
}

TEST_F(Gestures, AHoldOfSixTenthsPutsThePetToSleepAndItsReleaseCountsNothing) {
    controller->mouseDown(onPet);
    // 0.59 s and then 0.61 s enclose the limit of 0.6 s without touching it.
    stage.advance(0.59);
    EXPECT_FALSE(pet->engine.isAsleep());
    stage.advance(0.02);
    EXPECT_TRUE(pet->engine.isAsleep());
    controller->mouseUp(1);
    EXPECT_TRUE(stage.interactions.empty());
    EXPECT_FALSE(probe(*controller).isPressing());
}

TEST_F(Gestures, AThrowTakesTheLastTenthOfASecondAndARestSetsThePetDown) {
    controller->mouseDown(onPet);
    for (int i = 1; i <= 10; ++i) {
        stage.clock.advance(0.02);
        controller->mouseDragged(Point{onPet.x + 10.0 * i, onPet.y});
    }
    // Samples of the last 0.1 s: 0.08 s for 40 points.
    const Velocity moving = probe(*controller).dragVelocity(stage.clock.mediaSeconds());
    EXPECT_NEAR(moving.dx, 500, 1e-6);
    EXPECT_NEAR(moving.dy, 0, 1e-6);
    // Now even the newest sample is 0.1 s old, so the velocity is zero and the release sets the
    // pet down instead of throwing it.
    stage.clock.advance(0.1);
    EXPECT_EQ(probe(*controller).dragVelocity(stage.clock.mediaSeconds()), Velocity{});
    controller->mouseUp(1);
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::drag});
}

TEST_F(Gestures, TheWheelTicklesAndCountsOnlyWithoutHearts) {
    controller->scrolled(onPet);
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::pet});
    // Hearts mean the pet is already enjoying itself, so another turn of the wheel must not be
    // counted again.
    inside(pet->engine).pose.hearts = true;
    controller->scrolled(onPet);
    EXPECT_EQ(stage.interactions.size(), 1u);
    controller->scrolled(Point{onPet.x + 600, onPet.y});  // beside the pet
    EXPECT_EQ(stage.interactions.size(), 1u);
}

TEST_F(Gestures, RubbingBackAndForthStrokesThePet) {
    const double x = pet->spriteRect().midX();
    const double y = onPet.y;
    // Five samples make four sweeps of 30 points with three changes of direction, and together
    // they count as one stroke.
    for (double dx : {-15.0, 15.0, -15.0, 15.0, -15.0}) {
        stage.clock.advance(0.1);
        probe(*controller).detectStrokes(Point{x + dx, y}, stage.clock.mediaSeconds());
    }
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::pet});
    EXPECT_TRUE(pet->engine.pose().hearts || inside(pet->engine).petting.has_value());
}

TEST(TwoPetGestures, RubbingOverlappingPetsStrokesTheOneWhoseMiddleIsNearer) {
    for (std::size_t nearer : {0u, 1u}) {
        testing::StageFixture stage;
        auto controller = stage.make(
            {testing::character("realistic-cats", "ginger"), testing::character("realistic-cats-tuxedo", "classic")});
        controller->applyDebugState("idle");
        controller->refresh();
        Pet& first = *probe(*controller).pets()[0];
        Pet& second = *probe(*controller).pets()[1];
        testing::standAt(first, 600);
        testing::standAt(second, 620);
        const Rect a = first.spriteRect();
        const Rect b = second.spriteRect();
        // Over both sprites, always on the nearer pet's side of the midpoint.
        const double between = (a.midX() + b.midX()) / 2;
        // The centre of the rubbing lies 15 points to one side and swings by 10, so the pointer
        // stays 5 to 25 points on the nearer pet's side.
        const double x = nearer == 0 ? between - 15 : between + 15;
        const double y = a.intersection(b).midY();
        for (double dx : {-10.0, 10.0, -10.0, 10.0, -10.0}) {
            const Point pointer{x + dx, y};
            ASSERT_TRUE(a.contains(pointer) && b.contains(pointer));
            stage.clock.advance(0.1);
            probe(*controller).detectStrokes(pointer, stage.clock.mediaSeconds());
        }
        SCOPED_TRACE(nearer);
        EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::pet});
        EXPECT_TRUE(probe(*controller).pets()[nearer]->engine.pose().hearts);
        EXPECT_FALSE(probe(*controller).pets()[1 - nearer]->engine.pose().hearts);
    }
}

TEST_F(Gestures, ADragOntoTheNextScreenMovesTheStageInTheSameEvent) {
    const platform::ScreenInfo right = stage.addRightScreen();
    controller->mouseDown(onPet);
    // The first move passes the four-point limit and picks the pet up. The second lands on the
    // right screen, and the stage is checked before the release or any passing of time.
    controller->mouseDragged(Point{onPet.x + 20, onPet.y});
    const Point over{1400, 400};
    controller->mouseDragged(over);
    EXPECT_EQ(probe(*controller).screenID(), right.displayNumber);
    EXPECT_EQ(controller->panel().frame(), right.frame);
    EXPECT_GT(pet->engine.pose().position.x, 1280);
    controller->mouseUp(1);
    EXPECT_EQ(stage.published.back().screenID, right.displayNumber);
}

}  // namespace
}  // namespace pelto::stage
