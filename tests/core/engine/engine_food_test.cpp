/*
 * Checks what feeding, treats, fetch, the laser and yarn do to the pet and to the prop it plays
 * with. Each call places a prop or sends one flying and usually starts a journey whose arrival
 * says what happens there, such as eating or picking up the ball; stepping the harness then
 * carries it through until the pet rests and the prop is gone. Expected positions follow from a
 * body half width of 40 and from clamping to the ends of the floor. A pet in the air puts off its
 * walk to the bowl until it lands, and a dragged pet refuses these calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_scenario.hpp"
#include "tests/support/engine_trace.hpp"

namespace pelto {
namespace {

using namespace testing;

// Reads the journey of a pet that must be walking: std::get throws for another activity, so
// calling this also checks that a walk has started. The reference points into the engine and must
// not be used after the activity changes.
const Journey& journeyOf(const BehaviorEngine& e) { return std::get<activity::Walking>(inside(e).activity).journey; }

TEST(Feeding, PutsTheBowlBesideThePetAndSendsItToTheNearSide) {
    // Floor 0...1000, half width 40: the pet eats 36.8 points from the bowl.
    struct Case {
        double petX;
        // A placement is the bowl's x and the side to eat from. When it is given, the side decides
        // where the pet stands, even if that is the far side from where it comes.
        std::optional<BehaviorEngine::BowlPlacement> placement;
        double bowlX;
        double target;
    };
    const Case cases[] = {
        {200, std::nullopt, 340, 303.2},            // room on the right
        {900, std::nullopt, 760, 796.8},            // the floor ends sooner: bowl on the left
        {200, {{500, -1}}, 500, 463.2},             // side -1 eats from the left
        {200, {{500, 1}}, 500, 536.8},              // side 1 and side 0 from the right
        {200, {{500, 0}}, 500, 536.8},
        {200, {{1200, 1}}, 1000, 1000},             // both clamped onto the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.petX);
        EngineHarness h(floorWorld(1000), startingAt(c.petX));
        h.engine.feed(h.now, h.world, c.placement);
        ASSERT_TRUE(h.engine.pose().prop);
        EXPECT_EQ(*h.engine.pose().prop, (Prop{Prop::Kind::bowl, {c.bowlX, 0}}));
        // Bowl and target are clamped separately. In the last row 1200 becomes 1000 and the eating
        // place beyond it also becomes 1000, so pet and bowl share one x.
        EXPECT_NEAR(journeyOf(h.engine).target, c.target, 1e-9);
        EXPECT_EQ(journeyOf(h.engine).then, Arrival{arrival::Eat{}});
    }
}

// Follows a meal through to its end. The pet starts at 900, so the bowl is at 760 and the pet eats
// at 796.8, still facing left.
TEST(Feeding, WalksToTheBowlEatsFacingItAndClearsItAtRest) {
    EngineHarness h(floorWorld(1000), startingAt(900));
    BehaviorEngine& e = h.engine;
    e.feed(h.now, h.world);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return kindOf(b) == ActivityKind::eating; }, 10));
    EXPECT_NEAR(e.pose().position.x, 796.8, 1e-9);
    EXPECT_FALSE(e.pose().facingRight);  // walked left, and the bowl lies left of it
    EXPECT_EQ(e.pose().state, PetState::eat);
    EXPECT_TRUE(e.pose().repeats);
    // The extra second leaves time for the pet to come to rest after the meal.
    const auto chain = runToRest(h, e.setup().config.eatDuration + 1);
    EXPECT_TRUE(chain.rested);
    EXPECT_FALSE(e.pose().prop);
}

// With no distance between pet and bowl there is no direction to face, and right is taken. The pet
// is turned left first, so facing right must come from the feeding.
TEST(Feeding, ABowlRightAtThePetsFeetCountsAsOnItsRight) {
    EngineHarness h(floorWorld(1000), startingAt(1000));
    inside(h.engine).pose.facingRight = false;
    h.engine.feed(h.now, h.world, BehaviorEngine::BowlPlacement{1200, 1});  // bowl and pet both clamped to 1000
    // One step is enough, since the pet already stands at its target and has nothing to walk.
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::eating);
    EXPECT_TRUE(h.engine.pose().facingRight);
}

// Feeding off the floor takes effect at once for the bowl but not for the walk, which is kept in
// afterLanding while the pet is in the air.
TEST(Feeding, FromALedgeTheBowlGoesOnTheFloorAndInMidJumpTheWalkWaitsForTheLanding) {
    EngineHarness h(floorWorld(1000, Surface{100, {100, 400}, 0}));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(testing::onLedge(h, {200, 100}));
    e.feed(h.now, h.world);
    // The bowl stands 140 points to the right as usual, but at height 0, not at the ledge's 100.
    EXPECT_EQ(*e.pose().prop, (Prop{Prop::Kind::bowl, {340, 0}}));
    EXPECT_EQ(h.kind(), ActivityKind::jumping);  // jumps down first
    ASSERT_TRUE(inside(e).afterLanding);

    EngineHarness air(floorWorld(1000), startingAt(200));
    ASSERT_TRUE(testing::pouncing(air, 324));
    air.engine.feed(air.now, air.world);
    EXPECT_EQ(air.kind(), ActivityKind::jumping);
    ASSERT_TRUE(inside(air.engine).afterLanding);
    EXPECT_EQ(inside(air.engine).afterLanding->then, Arrival{arrival::Eat{}});
    // Laser and yarn are refused in the air and change nothing.
    const BehaviorEngine before = air.engine;
    air.engine.playLaser(air.now, std::nullopt, Prop::Kind::laser);
    air.engine.playYarn(air.now);
    EXPECT_TRUE(sameState(before, air.engine));
    ASSERT_TRUE(air.runUntil([](const BehaviorEngine& b) { return kindOf(b) == ActivityKind::eating; }, 10));
}

// The treat lands on the surface below the pointer, here at height 70, although the pet stands on
// another floor. The pet runs there and stops 36.8 points short, at 763.2.
TEST(Treat, DropsOntoTheFloorUnderThePointerAndThePetNibblesWithHearts) {
    // The pet stands on the left floor of the desk; the pointer is over the Dock.
    EngineHarness h(deskWorld(), startingAt(200));
    BehaviorEngine& e = h.engine;
    e.giveTreat({800, 500}, h.now, h.world);
    // The treat is a prop flight of half a second, and an arc of 0 makes it a plain fall.
    ASSERT_EQ(inside(e).propFlights.size(), 1u);
    EXPECT_EQ(inside(e).propFlights[0].to, (Point{800, 70}));
    EXPECT_EQ(inside(e).propFlights[0].duration, 0.5);
    EXPECT_EQ(inside(e).propFlights[0].arc, 0);
    EXPECT_NEAR(journeyOf(e).target, 800 - 36.8, 1e-9);
    EXPECT_EQ(journeyOf(e).gait, Gait::run);

    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::eat; }, 15));
    EXPECT_EQ(*e.pose().prop, (Prop{Prop::Kind::treat, {800, 70}}));
    EXPECT_NEAR(e.pose().position.x, 763.2, 1e-9);
    EXPECT_TRUE(e.pose().facingRight);
    // runUntil stops at the first step in which the pet eats, so the clock now holds the moment
    // the hearts began.
    const double started = h.now;
    EXPECT_EQ(inside(e).lovedUntil, started + 2);
    EXPECT_TRUE(e.pose().repeats);
    // 1.9 seconds is still within the 2 seconds of hearts; the run to rest afterwards takes the
    // clock past them.
    h.run(1.9);
    EXPECT_TRUE(e.pose().hearts);
    const auto chain = runToRest(h, 1);
    EXPECT_TRUE(chain.rested);
    EXPECT_FALSE(e.pose().hearts);
}

// The floor's middle is 500. A throw from there or from the right goes left, one from the left
// goes right. The start is clamped onto the floor before the distance is added, so a throw from
// 1300 starts at 1000 and lands at 700.
TEST(Fetch, TheBallFliesTowardTheMiddleOfTheFloor) {
    struct Case {
        Point from;
        Point start;
        double landing;
    };
    const Case cases[] = {
        {{800, 300}, {800, 300}, 500},   // right half: flies left
        {{500, 300}, {500, 300}, 200},   // exactly the middle flies left as well
        {{100, 300}, {100, 300}, 400},   // left half: flies right
        {{900, -50}, {900, 0}, 600},     // from below the floor line it starts on it
        {{1300, 20}, {1000, 20}, 700},   // from beyond the floor: clamped onto it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.x);
        HarnessOptions options = startingAt(200);
        // Equal bounds leave chance no room, so the landing point can be stated exactly.
        options.config.throwDistance = {300, 300};
        EngineHarness h(floorWorld(1000), options);
        h.engine.throwBall(c.from, h.now, h.world);
        ASSERT_EQ(inside(h.engine).propFlights.size(), 1u);
        const Flight& flight = inside(h.engine).propFlights[0];
        EXPECT_EQ(flight.from, c.start);
        EXPECT_EQ(flight.to, (Point{c.landing, 0}));
        EXPECT_EQ(flight.duration, h.engine.setup().config.ballFlightDuration);
        EXPECT_EQ(flight.arc, h.engine.setup().config.jumpArc);
        // The pickup remembers the x the throw started from, after clamping, because that is where
        // the ball is brought back to.
        EXPECT_EQ(journeyOf(h.engine).then, Arrival{arrival::PickUp{c.start.x}});
    }
    // A throw longer than the floor stops at its end.
    HarnessOptions options = startingAt(200);
    options.config.throwDistance = {1500, 1500};
    EngineHarness h(floorWorld(1000), options);
    h.engine.throwBall({100, 100}, h.now, h.world);
    EXPECT_EQ(inside(h.engine).propFlights[0].to.x, 1000);
}

// The ball lands at 500, and the pet stops one half width short of it, at 460. It has just 40
// points to go from 420, so it arrives well before the slow ball and has to wait.
TEST(Fetch, WaitsForTheBallThenCarriesItHomeAndDropsItInFront) {
    HarnessOptions options = startingAt(420);
    options.config.throwDistance = {300, 300};
    options.config.ballFlightDuration = 3;  // still in the air when the pet gets there
    EngineHarness h(floorWorld(1000), options);
    BehaviorEngine& e = h.engine;
    e.throwBall({800, 300}, h.now, h.world);  // lands at 500; the pet stops at 460

    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().position.x == 460; }, 5));
    // One more step after arriving shows that the pet holds still and does not pick up a ball that
    // is still flying.
    h.step();
    EXPECT_EQ(e.pose().state, PetState::idle);  // waiting under the ball
    EXPECT_FALSE(inside(e).propFlights.empty());

    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::carry; }, 5));
    EXPECT_FALSE(e.pose().prop);  // picked up
    // Noted before the pet gets home, so that the drop can be seen to raise the count by exactly
    // one.
    const std::int64_t replay = e.pose().replay;
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::react; }, 10));
    // Home is 800, where the throw started. The pet comes from the left and faces right, so the
    // ball is put one half width ahead, at 840.
    EXPECT_EQ(e.pose().position.x, 800);
    EXPECT_EQ(*e.pose().prop, (Prop{Prop::Kind::ball, {840, 0}}));
    EXPECT_EQ(e.pose().replay, replay + 1);
    EXPECT_TRUE(runToRest(h, 5).rested);
}

// The pet aims for a spot 34 points from the dot and swats once it is within 14 points of that
// spot. With side 1 and the dot at 600 the aim is 634 and a stop between 620 and 648 will do.
TEST(Laser, ChasesTheDotToSwattingDistanceWithOrWithoutASide) {
    // Half width 40: the swat distance is 34 points, the slack 14.
    struct Case {
        std::optional<double> side;
        double cursorX;
        double stopsFrom;  // the pet swats once its x is within these bounds
        double stopsTo;
        bool facesRight;  // toward the dot
    };
    const Case cases[] = {
        {std::nullopt, 600, 600 - 48, 600 - 34, true},
        {1.0, 600, 634 - 14, 634 + 14, false},
        {-1.0, 600, 566 - 14, 566, true},
        // At the right end the aim of side 1 is clamped onto the dot's own x.
        {1.0, 1300, 1000 - 14, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursorX);
        EngineHarness h(floorWorld(1000), startingAt(200));
        BehaviorEngine& e = h.engine;
        h.input.cursor = {c.cursorX, 0};
        e.playLaser(h.now, c.side, Prop::Kind::feather);
        // playLaser itself just sits the pet down. The chase begins with the next step, which
        // reads the cursor.
        EXPECT_EQ(e.pose().state, PetState::sit);
        h.step();
        EXPECT_EQ(e.pose().state, PetState::run);
        // The toy is shown at the cursor's own x, even at 1300, while the pet stays on the floor
        // that ends at 1000.
        EXPECT_EQ(*e.pose().prop, (Prop{Prop::Kind::feather, {c.cursorX, 0}}));
        ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::swat; }, 9));
        EXPECT_GE(e.pose().position.x, c.stopsFrom);
        EXPECT_LE(e.pose().position.x, c.stopsTo);
        EXPECT_EQ(e.pose().facingRight, c.facesRight);
    }
}

// At a speed of 10 the 1000 points to the dot would take around 100 seconds, so the pet is still
// running when time is up. The checks lie 0.1 seconds before and after the end.
TEST(Laser, EndsAtItsDurationEvenWhileRunning) {
    HarnessOptions options = startingAt(0);
    options.config.runSpeed = 10;
    EngineHarness h(floorWorld(1000), options);
    h.input.cursor = {1000, 0};
    h.engine.playLaser(h.now, std::nullopt, Prop::Kind::laser);
    h.run(h.engine.setup().config.laserDuration - 0.1);
    EXPECT_EQ(h.engine.pose().state, PetState::run);
    h.run(0.2);
    EXPECT_EQ(h.kind(), ActivityKind::resting);
    EXPECT_FALSE(h.engine.pose().prop);
}

TEST(Yarn, BouncesBetweenItsHeightsThenIsPutAway) {
    EngineHarness h(floorWorld(1000), startingAt(200));
    BehaviorEngine& e = h.engine;
    e.playYarn(h.now);
    EXPECT_EQ(e.pose().state, PetState::bellyUp);
    // Start values beyond any real height, so the first sample replaces both.
    double lowest = 1e9;
    double highest = -1e9;
    while (h.kind() == ActivityKind::juggling) {
        h.step();
        // The step that ends the juggling also takes the yarn away, so the prop has to be checked
        // before it is read.
        if (!e.pose().prop) break;
        ASSERT_EQ(e.pose().prop->kind, Prop::Kind::yarn);
        lowest = std::min(lowest, e.pose().prop->position.y);
        highest = std::max(highest, e.pose().prop->position.y);
    }
    // Bounds are 34 and 52 for a half width of 40. Steps sample the bounce and can miss its exact
    // turning points, so the extremes may fall a little inside the bounds, but apart from rounding
    // they may not lie outside.
    EXPECT_NEAR(lowest, 0.85 * 40, 1.0);
    EXPECT_NEAR(highest, 1.3 * 40, 0.5);
    EXPECT_GE(lowest, 0.85 * 40 - 1e-9);
    EXPECT_LE(highest, 1.3 * 40 + 1e-9);
    EXPECT_EQ(h.kind(), ActivityKind::resting);
    EXPECT_FALSE(e.pose().prop);
}

// Runs each operation on a fresh pet that is being dragged. Those that return a result must say
// false, and the state must equal the copy taken before the call.
TEST(FoodAndPlay, AreRefusedWhileDraggedAndChangeNothing) {
    const std::function<void(EngineHarness&)> operations[] = {
        [](EngineHarness& h) { h.engine.feed(h.now, h.world); },
        [](EngineHarness& h) { h.engine.giveTreat({300, 300}, h.now, h.world); },
        [](EngineHarness& h) { h.engine.throwBall({300, 300}, h.now, h.world); },
        [](EngineHarness& h) { h.engine.playLaser(h.now, 1.0, Prop::Kind::laser); },
        [](EngineHarness& h) { h.engine.playYarn(h.now); },
        [](EngineHarness& h) { EXPECT_FALSE(h.engine.play(Plaything::box, h.now, h.world)); },
        [](EngineHarness& h) { EXPECT_FALSE(h.engine.perform(Command::sit, 0, h.now, h.world)); },
        [](EngineHarness& h) { h.engine.forceRummage(h.now, h.world); },
    };
    int index = 0;
    for (const auto& operation : operations) {
        SCOPED_TRACE(index++);
        EngineHarness h(floorWorld(1000), startingAt(200));
        h.engine.beginDrag();
        const BehaviorEngine before = h.engine;
        // Moving the clock on makes a refused call that still records the time show up as a
        // difference.
        h.now += 1;
        operation(h);
        EXPECT_TRUE(sameState(before, h.engine));
    }
}

}  // namespace
}  // namespace pelto
