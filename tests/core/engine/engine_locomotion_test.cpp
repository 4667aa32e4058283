/*
 * Checks how the pet gets from place to place: walks that turn into jumps where surfaces end,
 * jumps, falls, throws and climbs. Scenario helpers or planted state bring the engine into a
 * movement, then the harness runs it beat by beat until a condition holds or a time limit fails
 * the test. Several tests replace the world in mid-movement, because a landing is judged by the
 * surfaces present when it happens. Journeys that cannot start in the air wait in afterLanding and
 * go on from the ground.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_scenario.hpp"

namespace pelto {
namespace {

using testing::deskWorld;
using testing::EngineHarness;
using testing::floorWorld;
using testing::kBeat;

bool isResting(const BehaviorEngine& e) { return kindOf(e) == ActivityKind::resting; }

// Every distinct surface the pet stood on while walking, and the jumps it made.
struct Trace {
    std::vector<double> walkedLevels;
    std::vector<Point> jumpTargets;
};

// One request to run to 1300 has to produce both jumps by itself: up onto the Dock at 440 and down
// to the floor at 1240.
TEST(EngineLocomotion, WalkAcrossTheDockJumpsUpAndDown) {
    EngineHarness h(deskWorld(), {.start = {100, 0}});
    ASSERT_TRUE(testing::runningTo(h, 1300));
    Trace trace;
    ASSERT_TRUE(h.runUntil(
        [&](const BehaviorEngine& e) {
            if (const auto* jump = std::get_if<activity::Jumping>(&inside(e).activity)) {
                // The same jump is seen on many beats, so a target is stored only when it differs
                // from the last one.
                if (trace.jumpTargets.empty() || trace.jumpTargets.back() != jump->to) trace.jumpTargets.push_back(jump->to);
            }
            // Comparing with the last level alone, not with the whole list, keeps the second 0 in
            // the expected 0, 70, 0.
            if (kindOf(e) == ActivityKind::walking &&
                (trace.walkedLevels.empty() || trace.walkedLevels.back() != e.pose().position.y)) {
                trace.walkedLevels.push_back(e.pose().position.y);
            }
            return isResting(e);
        },
        60));
    EXPECT_EQ(trace.jumpTargets, (std::vector<Point>{{440, 70}, {1240, 0}}));
    EXPECT_EQ(trace.walkedLevels, (std::vector<double>{0, 70, 0}));
    EXPECT_EQ(h.position(), (Point{1300, 0}));
    EXPECT_FALSE(h.engine.isOnPlatform());
}

// The floors meet at x 1000 on the same level, so the run from 900 to 1200 must not leave the
// ground on any beat.
TEST(EngineLocomotion, CrossesASeamToAJoinedScreenWithoutJumping) {
    const World next(Surface{0, {1000, 2000}, std::nullopt}, std::nullopt, Rect{1000, 0, 1000, 800});
    EngineHarness h(floorWorld(1000).joining(next, Doorway::Side::right, 120), {.start = {900, 0}});
    ASSERT_TRUE(testing::runningTo(h, 1200));
    bool jumped = false;
    ASSERT_TRUE(h.runUntil(
        [&](const BehaviorEngine& e) {
            jumped = jumped || e.isAirborne();
            return isResting(e);
        },
        10));
    EXPECT_FALSE(jumped);
    EXPECT_EQ(h.position(), (Point{1200, 0}));
}

// The pointer is at 800 but the ledge ends at 400, so the pet does its trick there and does not
// jump down.
TEST(EngineLocomotion, AWalkOnAPlatformEndsAtItsEnd) {
    const Surface top{300, {100, 400}, 100.0};
    EngineHarness h(floorWorld(1000, top), {.start = {350, 300}});
    ASSERT_TRUE(testing::onLedge(h, {350, 300}));
    ASSERT_TRUE(h.engine.askForBreak(800, h.now, h.world));  // runs to the pointer for a trick
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.pose().state == PetState::trick; }, 5));
    EXPECT_EQ(h.position(), (Point{400, 300}));
    EXPECT_TRUE(h.engine.isOnPlatform());
}

// From a ledge the pet jumps straight down, to x 300, and the journey to 700 waits in afterLanding
// until it lands. On a window's side there is nothing to jump from, so it lets go and falls, and
// walks on from the floor.
TEST(EngineLocomotion, GoFromALedgeJumpsDownFirstAndFromAClimbLetsGo) {
    const Surface top{100, {100, 400}, 0.0};
    EngineHarness h(floorWorld(1000, top), {.start = {300, 100}});
    ASSERT_TRUE(testing::onLedge(h, {300, 100}));
    ASSERT_TRUE(testing::jumpingDown(h, 700));
    const auto* jump = std::get_if<activity::Jumping>(&inside(h.engine).activity);
    ASSERT_NE(jump, nullptr);
    // jump points into the engine's current activity, so it has to be read before the run below
    // replaces that activity.
    EXPECT_EQ(jump->to, (Point{300, 0}));
    EXPECT_TRUE(inside(h.engine).afterLanding);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return kindOf(e) == ActivityKind::walking; }, 2));
    EXPECT_EQ(h.position(), (Point{300, 0}));
    EXPECT_FALSE(inside(h.engine).afterLanding);

    // A window top beyond a jump's reach, climbed up to from its side.
    EngineHarness climber(floorWorld(1000, Surface{300, {100, 400}, 60.0}), {.start = {300, 0}});
    ASSERT_TRUE(testing::climbingUp(climber));
    climber.engine.comeHere(700, climber.now, climber.world);
    EXPECT_EQ(climber.kind(), ActivityKind::falling);
    ASSERT_TRUE(climber.runUntil([](const BehaviorEngine& e) { return kindOf(e) == ActivityKind::walking; }, 2));
    EXPECT_EQ(climber.position().y, 0);
}

// Advances by a millisecond instead of a beat, so that landing time and peak can be measured
// finely enough for the tolerances.
TEST(EngineLocomotion, ALevelJumpTakesItsTimeAndPeaksAtTheArc) {
    EngineHarness h(floorWorld(), {.start = {100, 0}});
    ASSERT_TRUE(testing::pouncing(h, 224));  // lands its pounce reach (24) short of the pointer
    const double start = h.now;
    double peak = 0;
    double landed = 0;
    while (landed == 0 && h.now < start + 2) {
        h.now += 0.001;
        h.engine.advance(h.now, h.world, h.input);
        peak = std::max(peak, h.position().y);
        if (!h.engine.isAirborne()) landed = h.now - start;
    }
    EXPECT_NEAR(landed, 0.365, 0.0015);
    EXPECT_NEAR(peak, 40, 0.01);
    EXPECT_EQ(h.position(), (Point{200, 0}));

    struct Case {
        double dy;
        double duration;
    };
    // The expected times fit a rise to 40 above the higher end under an acceleration of 2400.
    // Going up 100 means rising 140 in 0.342 s and sinking 40 in 0.183 s, together 0.524 s with
    // rounding. Going down 200 means rising 40 in 0.183 s and sinking 240 in 0.447 s, together
    // 0.630 s.
    for (const Case c : {Case{100, 0.524}, Case{-200, 0.630}}) {
        const Surface ledge{std::fabs(c.dy), {0, 1000}, std::nullopt};
        EngineHarness j(floorWorld(1000, ledge), {.start = {100, 0}});
        if (c.dy > 0) {
            ASSERT_TRUE(testing::jumpingUp(j));
        } else {
            ASSERT_TRUE(testing::onLedge(j, {100, 200}));
            ASSERT_TRUE(testing::jumpingDown(j, 150));
        }
        const double t0 = j.now;
        while (j.engine.isAirborne() && j.now < t0 + 2) {
            j.now += 0.001;
            j.engine.advance(j.now, j.world, j.input);
        }
        EXPECT_NEAR(j.now - t0, c.duration, 0.0015) << c.dy;
    }
}

TEST(EngineLocomotion, AJumpWhoseLedgeVanishedEndsInAFall) {
    const Surface top{100, {100, 400}, 0.0};
    EngineHarness h(floorWorld(1000, top), {.start = {300, 0}});
    ASSERT_TRUE(testing::jumpingUp(h));
    h.world = floorWorld(1000);  // the window closes mid-jump
    // Just past the 0.524 s that a jump up by 100 takes, so the pet has come to where the ledge
    // was and found nothing.
    h.run(0.55);
    EXPECT_EQ(h.kind(), ActivityKind::falling);
    EXPECT_EQ(h.engine.pose().state, PetState::fall);
    ASSERT_TRUE(h.runUntil(isResting, 2));
    EXPECT_EQ(h.position(), (Point{300, 0}));
}

// The throw's speed is about 2915, which the raised limit of 3000 leaves whole. Each axis stops on
// its own: the top at 800 is reached first and ends the rise, while the sideways speed lasts until
// x is 1000.
TEST(EngineLocomotion, AFastFallIsStoppedByTheBounds) {
    testing::HarnessOptions options{.start = {900, 700}};
    options.config.maxFlingSpeed = 3000;  // lets the throw through whole
    EngineHarness h(floorWorld(1000), options);
    h.engine.beginDrag();
    h.engine.endDrag(Velocity{1500, 2500});
    h.step();
    h.step();
    EXPECT_EQ(h.position().y, 800);
    EXPECT_EQ(std::get<activity::Falling>(inside(h.engine).activity).velocity.dy, 0);
    h.step();
    EXPECT_EQ(h.position().x, 1000);
    EXPECT_EQ(std::get<activity::Falling>(inside(h.engine).activity).velocity.dx, 0);
}

// Even a throw with zero velocity counts as one by the user, and so catches the edge at 150. A
// dropped pet passes it and lands on the Dock's top at 70, which does not count as a platform.
TEST(EngineLocomotion, OnlyAThrownPetCatchesAWindowsBottomEdge) {
    // A window 500...900 × 150...450: its top edge at 450 and its bottom edge at 150.
    const World desk = deskWorld({Rect{500, 150, 400, 300}});
    for (const bool thrown : {true, false}) {
        EngineHarness h(desk, {.start = {600, 300}});
        h.engine.beginDrag();
        if (thrown) {
            h.engine.endDrag(Velocity{0, 0});
        } else {
            h.engine.drop(Point{600, 300});
        }
        ASSERT_TRUE(h.runUntil(isResting, 3));
        EXPECT_EQ(h.position().y, thrown ? 150 : 70) << thrown;
        EXPECT_EQ(h.engine.isOnPlatform(), thrown);
    }
}

// At 900 downward, 0.25 s alone covers 225, from 260 to below both edges in a single beat. The
// landing must be the first edge on the way, 200, not the one nearest the end of the fall.
TEST(EngineLocomotion, ALongFallLandsOnTheHigherOfTwoEdgesBelowIt) {
    const World world({Surface{0, {0, 1000}, std::nullopt}},
                      {Surface{100, {0, 1000}, 50.0}, Surface{200, {0, 1000}, 150.0}}, std::nullopt,
                      Rect{0, 0, 1000, 800});
    EngineHarness h(world, {.start = {500, 260}});
    h.engine.beginDrag();
    h.engine.endDrag(Velocity{0, -900});
    h.engine.advance(h.now + 1, h.world, h.input);  // one long beat: 0.25 s down past both
    EXPECT_EQ(h.position(), (Point{500, 200}));
    EXPECT_TRUE(h.engine.isOnPlatform());
}

// The mouse sits 32 ahead of the pet and 18 up, so its side offset changes sign when the second
// order, to 100, turns the pet round.
TEST(EngineLocomotion, ACarriedMouseHangsAtTheMouth) {
    testing::HarnessOptions options{.start = {500, 0}};
    options.config.bringsGift = true;
    EngineHarness h(floorWorld(), options);
    ASSERT_TRUE(h.engine.perform(Command::gift, 700, h.now, h.world));
    h.step();
    ASSERT_TRUE(h.engine.pose().prop);
    EXPECT_EQ(h.engine.pose().state, PetState::carry);
    const Point at = h.position();
    EXPECT_EQ(h.engine.pose().prop->position, (Point{at.x + 32, at.y + 18}));
    ASSERT_TRUE(h.engine.perform(Command::gift, 100, h.now, h.world));
    h.step();
    EXPECT_EQ(h.engine.pose().prop->position, (Point{h.position().x - 32, 18}));
    EXPECT_FALSE(h.engine.pose().facingRight);
}

TEST(EngineLocomotion, AFetchWaitsForTheBallToLand) {
    EngineHarness h(floorWorld(), {.start = {500, 0}});
    inside(h.engine).propFlights = {Flight{std::nullopt, {100, 300}, {300, 0}, h.now, 1.0, 40}};
    // The journey ends where the pet already stands, so this beat could complete it. The flight
    // that has just begun holds the pick-up back: the activity stays walking while the pose shows
    // idle.
    inside(h.engine).walk(Journey{500, Gait::run, arrival::PickUp{500}});
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::walking);
    EXPECT_EQ(h.engine.pose().state, PetState::idle);
}

// Losing a window edge marks the fall as a tumble, and landing clears the mark. A composure time
// of 3 s makes the pet wash until 3 s after the landing beat; 0 means it rests at once.
TEST(EngineLocomotion, ATumbleEndsInWashingUnlessThePackCannot) {
    for (const double composure : {3.0, 0.0}) {
        const Surface top{100, {100, 400}, 0.0};
        testing::HarnessOptions options;
        options.config.composureDuration = composure;
        EngineHarness h(floorWorld(1000, top), options);
        ASSERT_TRUE(testing::onLedge(h, {300, 100}));
        h.world = floorWorld(1000);  // the window closes
        h.step();
        EXPECT_TRUE(inside(h.engine).tumbled);
        ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return !e.isAirborne(); }, 2));
        EXPECT_FALSE(inside(h.engine).tumbled);
        if (composure > 0) {
            EXPECT_EQ(h.engine.pose().state, PetState::standwash);
            EXPECT_EQ(std::get<activity::Performing>(inside(h.engine).activity).until, h.now + 3);
        } else {
            EXPECT_TRUE(isResting(h.engine));
        }
    }
}

// The first jump goes to y 60, the window's bottom, which is within reach although the top at 300
// is not.
TEST(EngineLocomotion, AClimbUpAWindowSideEndsOnItsTop) {
    // From the floor, a window top 240 above (beyond the jump reach of 120) with
    // its bottom 60 above the floor: jump onto the side, climb, hop onto the edge.
    const Surface top{300, {100, 400}, 60.0};
    EngineHarness h(floorWorld(1000, top), {.start = {300, 0}});
    inside(h.engine).arrive(arrival::Mount{Point{300, 300}}, h.now, h.world);
    const auto& jump = std::get<activity::Jumping>(inside(h.engine).activity);
    EXPECT_EQ(jump.to, (Point{300, 60}));
    EXPECT_EQ(jump.landing, Landing{landing::Wall{300}});
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.pose().state == PetState::climb; }, 1));
    ASSERT_TRUE(h.runUntil(isResting, 4));
    EXPECT_EQ(h.position(), (Point{300, 300}));
    EXPECT_TRUE(h.engine.isOnPlatform());

    // A pack without a climb clip, taken on mid-climb: the climb fails and the pet falls.
    EngineHarness noClip(floorWorld(1000, top), {.start = {300, 0}});
    ASSERT_TRUE(testing::climbingUp(noClip));
    // The setup is copied and given back changed in mid-climb, so the engine has to notice on its
    // next beat that the clip it was using is gone.
    EngineSetup unclimbing = noClip.engine.setup();
    unclimbing.climbHeight = std::nullopt;
    noClip.engine.configure(unclimbing);
    noClip.step();
    EXPECT_EQ(noClip.kind(), ActivityKind::falling);
}

}  // namespace
}  // namespace pelto
