/*
 * Puts two cats beyond the edges of neighbouring screens and checks which screen the stage moves
 * to and how the second cat comes along. handleScreenEdges() takes a pet past an edge with a
 * screen behind it as the leader and moves the stage there; the other pet becomes the follower
 * until it is inside the new screen. While it follows, its position outside must not pull the
 * stage back. Poses are mostly set by hand, so a test reaches an edge without waiting for a walk.
 */
#include <gtest/gtest.h>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::stage {
namespace {

using testing::standAt;
using testing::walkGoal;

// Two still cats on the left monitor, with a second monitor to its right.
class Crossing : public testing::StillPairTest {
protected:
    // The second screen is added before the base setup, so it is already there when the pair
    // starts. The connection comes last because it needs the controller.
    void SetUp() override {
        right = stage.addRightScreen();
        StillPairTest::SetUp();
        QObject::connect(controller.get(), &PetController::crossed, [this] { ++crossings; });
    }

    platform::ScreenInfo right;
    int crossings = 0;
};

TEST_F(Crossing, TheLeaderTakesTheStageAndTheOtherWalksInBehindIt) {
    Pet& leader = pet(0);
    Pet& other = pet(1);
    // Past the left edge there is no screen: nothing happens.
    inside(leader.engine).pose.position.x = -10;
    probe(*controller).handleScreenEdges();
    EXPECT_EQ(probe(*controller).screenID(), stage.screen.displayNumber);

    standAt(other, 600);
    standAt(leader, 1500);
    const double width = other.spriteSize().width;
    // The other cat is lifted from 600 to the edge of the old screen, which ends at 1280, and
    // walks in from there. It stops half of both widths plus a tenth behind the leader: for two
    // sprites 96 points wide, half is 105.6 and the goal 1394.4.
    const Point exit{1280 - width, other.world.groundAt(1280 - width).y};
    const double half = (leader.spriteSize().width + width) * 0.5 * 1.1;
    probe(*controller).handleScreenEdges();
    EXPECT_EQ(probe(*controller).screenID(), right.displayNumber);
    EXPECT_EQ(controller->panel().frame(), right.frame);
    EXPECT_EQ(stage.published.back().screenID, right.displayNumber);
    EXPECT_EQ(crossings, 1);
    EXPECT_EQ(other.engine.pose().position, exit) << "on the old floor, one sprite width inside";
    EXPECT_EQ(walkGoal(other.engine), 1500 - half) << "behind the leader";
    EXPECT_EQ(probe(*controller).follower(), &other);

    // It lands inside, stops following and stays with the leader.
    stage.advance(10);
    EXPECT_EQ(probe(*controller).follower(), nullptr);
    EXPECT_TRUE(right.frame.contains(other.engine.pose().position));
    EXPECT_EQ(crossings, 1);
}

TEST_F(Crossing, AFollowerOutsideIsLeftAloneWhileItMovesAndSentInOnceItStands) {
    standAt(pet(1), 600);
    standAt(pet(0), 1500);
    probe(*controller).handleScreenEdges();
    Pet& follower = pet(1);
    ASSERT_EQ(probe(*controller).follower(), &follower);
    // This local hides the helper function of the same name, which is why the call below is
    // written pelto::inside.
    const double inside = right.frame.minX() + follower.spriteSize().width;
    struct Case {
        const char* name;
        std::optional<double> walkingTo;
        double goal;
    };
    // A standing follower is sent one sprite width past the new screen's left edge. A walking one
    // keeps its own goal, even 1250, which is still short of that edge at 1280.
    const Case cases[] = {{"standing", std::nullopt, inside}, {"walking", 1250, 1250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On the old screen's floor, past the new screen's left edge.
        standAt(follower, 1200);
        // Replaces the walk left over from the crossing or the previous case, so the cat stands
        // still unless comeHere() starts it again.
        pelto::inside(follower.engine).activity = activity::Resting{stage.clock.mediaSeconds() + 2};
        if (c.walkingTo) follower.engine.comeHere(*c.walkingTo, stage.clock.mediaSeconds(), follower.world);
        probe(*controller).handleScreenEdges();
        EXPECT_EQ(probe(*controller).screenID(), right.displayNumber) << "the follower led the stage back";
        EXPECT_EQ(probe(*controller).follower(), &follower);
        EXPECT_EQ(walkGoal(follower.engine), c.goal);
    }
    // Once it walks in, it stops following.
    follower.engine.comeHere(inside, stage.clock.mediaSeconds(), follower.world);
    for (int i = 0; i < 300 && probe(*controller).follower(); ++i) stage.advance(1.0 / 30);
    EXPECT_EQ(probe(*controller).follower(), nullptr);
    EXPECT_EQ(probe(*controller).screenID(), right.displayNumber);
    EXPECT_EQ(crossings, 1);
}

TEST_F(Crossing, OnePetCrossesABeat) {
    platform::ScreenInfo left;
    left.name = "FAR LEFT";
    left.displayNumber = 13;
    left.frame = Rect{-1280, 0, 1280, 800};
    left.visibleFrame = left.frame;
    stage.desktop().screenList.push_back(left);
    // Lets the controller sense the screen just added; without it pet 1 would have nowhere to go
    // on the left.
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    // Both past an edge, each with a screen beyond: the first in order leads.
    inside(pet(0).engine).pose.position.x = 1500;
    inside(pet(1).engine).pose.position.x = -200;
    probe(*controller).handleScreenEdges();
    EXPECT_EQ(probe(*controller).screenID(), right.displayNumber);
    EXPECT_EQ(crossings, 1);
    EXPECT_EQ(probe(*controller).follower(), &pet(1)) << "the other waited its turn and was fetched";
}

TEST_F(Crossing, ToAScreenThatDoesNotTouchTheOtherFallsInBesideTheLeader) {
    platform::ScreenInfo distant;
    distant.name = "DISTANT";
    distant.displayNumber = 14;
    distant.frame = Rect{3000, 0, 1280, 800};
    distant.visibleFrame = distant.frame;
    stage.desktop().screenList.push_back(distant);
    standAt(pet(1), 600);
    inside(pet(0).engine).pose.position = Point{3600, 0};
    const double half = (pet(0).spriteSize().width + pet(1).spriteSize().width) * 0.5 * 1.1;
    // This screen starts at 3000 while the old one ends at 1280, so there is no shared edge to
    // walk across. The other cat is set at the top of the new world beside the leader and falls.
    probe(*controller).cross(pet(0), distant);
    EXPECT_EQ(probe(*controller).screenID(), distant.displayNumber);
    EXPECT_EQ(pet(1).engine.pose().position, (Point{3600 + half, pet(1).world.bounds.maxY()}));
    EXPECT_EQ(walkGoal(pet(1).engine), std::nullopt) << "not walked anywhere";
    stage.advance(3);
    EXPECT_EQ(probe(*controller).follower(), nullptr);
    EXPECT_TRUE(distant.frame.contains(pet(1).engine.pose().position));
}

}  // namespace
}  // namespace pelto::stage
