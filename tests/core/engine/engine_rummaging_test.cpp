/*
 * Follows a rummage from the run to the Trash, or to a bin the pet brings when there is none,
 * through sniffing and digging to the flying bones, the look back at them and the tip to empty the
 * Trash. Each arrival carries the next stage, so a test can walk the whole chain from forceRummage
 * or enter it midway by calling rummage with a stage. Bones live in two lists, propFlights while
 * they move and the pose's extraProps for drawing. The later tests cover the cooldown stamp
 * rummagedAt and how two pets keep out of each other's way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_scenario.hpp"
#include "tests/support/engine_trace.hpp"

namespace pelto {
namespace {

using namespace testing;

// The desk of the harness with the Trash at the right end of its Dock.
World deskWithTrash() {
    World world = deskWorld();
    // The Trash's height of 35 is half that of the Dock top at 70, which gives the bones a climb
    // of 35 and the 17.5 in the arc limits below.
    world.trash = Point{1165, 35};
    return world;
}

TEST(Rummage, AtTheDockTrashThePetDigsFlingsBonesBehindItAndSuggestsEmptying) {
    EngineHarness h(deskWithTrash(), startingAt(200));
    BehaviorEngine& e = h.engine;
    e.forceRummage(h.now, h.world);
    // The reference is good only while this walk lasts, so its checks come before the harness
    // runs.
    const Journey& journey = std::get<activity::Walking>(inside(e).activity).journey;
    // Swat reach 0.85 half widths short of the Trash, on the Dock top.
    EXPECT_EQ(journey.target, 1165 - 34);
    EXPECT_EQ(journey.gait, Gait::run);
    EXPECT_EQ(journey.then, Arrival(arrival::Rummage{rummage::Sniff{{1165, 35}}}));
    EXPECT_EQ(inside(e).rummagedAt, -BehaviorEngine::infinity);  // the menu neither checks nor restarts the cooldown

    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::sniff; }, 20));
    EXPECT_EQ(e.pose().position, (Point{1131, 70}));
    EXPECT_TRUE(e.pose().facingRight);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::startle; }, 10));

    // Two or three bones fly from the Trash to the Dock top behind the pet.
    const std::size_t bones = inside(e).propFlights.size();
    // The number of bones is drawn at random and the generator is not scripted, so this test
    // checks ranges where chance decides.
    EXPECT_GE(bones, 2u);
    EXPECT_LE(bones, 3u);
    ASSERT_EQ(e.pose().extraProps.size(), bones);
    double longest = 0;
    for (std::size_t i = 0; i < bones; ++i) {
        const Flight& flight = inside(e).propFlights[i];
        // The index ties a flight to its bone in extraProps, so the two lists have to keep the
        // same order.
        EXPECT_EQ(flight.bone, i);
        EXPECT_EQ(flight.from, (Point{1165, 35}));
        EXPECT_EQ(flight.to.y, 70);
        // The pet faces right, so behind it is to the left: the landing places centre on 1131 - 44
        // = 1087 and reach from 1059 to 1115.
        EXPECT_GE(flight.to.x, 1131 - 44 - 28);
        EXPECT_LE(flight.to.x, 1131 - 44 + 28);
        EXPECT_GE(flight.duration, 0.64);
        EXPECT_LE(flight.duration, 0.96);
        // Half the climb out of the Trash, plus 0.6 to 1.4 times 1.1 half widths.
        EXPECT_GE(flight.arc, 17.5 + 44 * 0.6 - 1e-9);
        EXPECT_LE(flight.arc, 17.5 + 44 * 1.4 + 1e-9);
        EXPECT_EQ(e.pose().extraProps[i].kind, Prop::Kind::fishBone);
        longest = std::max(longest, flight.duration);
    }
    // The run stopped on the first step that showed the startle, so this is the moment of the
    // throw. The next stage waits for the longest flight, by which time the shorter ones have
    // landed too.
    const double flung = h.now;
    EXPECT_EQ(inside(e).activity,
              Activity(activity::Performing{flung + longest, arrival::Rummage{rummage::FindBone{}}}));

    // Taken before the pose changes, so that the look back can be seen to add exactly one.
    const std::int64_t replay = e.pose().replay;
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::react; }, 2));
    EXPECT_FALSE(e.pose().facingRight);  // looks at the first bone
    EXPECT_EQ(e.pose().replay, replay + 1);
    // The flights are gone once the bones have landed, but the bones themselves stay in extraProps
    // until the tip is over.
    EXPECT_TRUE(inside(e).propFlights.empty());
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::standwash; }, 2));
    EXPECT_TRUE(e.pose().suggestsEmptyTrash);
    EXPECT_EQ(inside(e).tipsUntil, h.now + e.setup().config.trashTipDuration);
    h.run(e.setup().config.trashTipDuration - 0.1);
    EXPECT_TRUE(e.pose().suggestsEmptyTrash);
    EXPECT_TRUE(runToRest(h, 1).rested);
    // The tip and bones are cleared one step after the pet has come to rest, not in the step that
    // brings the rest.
    h.step();
    EXPECT_FALSE(e.pose().suggestsEmptyTrash);
    EXPECT_TRUE(e.pose().extraProps.empty());
}

// This floor has no Trash, so the pet brings a bin, and the click can be seen to remove that along
// with the bones. The checks before the click make sure there is something to take away.
TEST(Rummage, AClickEndsTheTipAndTakesTheBonesAway) {
    EngineHarness h(floorWorld(1000), startingAt(200));
    BehaviorEngine& e = h.engine;
    e.forceRummage(h.now, h.world);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().suggestsEmptyTrash; }, 20));
    EXPECT_FALSE(e.pose().extraProps.empty());
    EXPECT_TRUE(e.pose().bin);
    e.click(h.now);
    h.step();
    EXPECT_FALSE(e.pose().suggestsEmptyTrash);
    EXPECT_TRUE(e.pose().extraProps.empty());
    EXPECT_FALSE(e.pose().bin);
}

// From x 200 the bin goes to 340 and the pet stops at 306, on its left. From 950 the right side
// would be 1090, past the floor's end at 1000, so the bin goes to 810 and the pet stops at 844, on
// its right. Bin and walk are set at once, before any step.
TEST(Rummage, WithoutATrashThePetBringsABinBesideItAndStandsOnItsOwnSide) {
    struct Case {
        double petX;
        double binX;
        double target;
    };
    // bowlDistance 140 to the right, or to the left when the floor ends sooner;
    // the pet stops 34 points short of the bin.
    for (const Case& c : {Case{200, 340, 306}, Case{950, 810, 844}}) {
        SCOPED_TRACE(c.petX);
        EngineHarness h(floorWorld(1000), startingAt(c.petX));
        h.engine.forceRummage(h.now, h.world);
        EXPECT_EQ(h.engine.pose().bin, (Point{c.binX, 0}));
        EXPECT_EQ(inside(h.engine).activity,
                  Activity(activity::Walking{
                      Journey{c.target, Gait::run, arrival::Rummage{rummage::Sniff{{c.binX, 0.7 * 40}}}}}));
        const auto chain = runToRest(h, 30);
        EXPECT_TRUE(chain.rested);
        EXPECT_TRUE(inOrder(chain.states, {PetState::run, PetState::sniff, PetState::idle, PetState::swat,
                                           PetState::startle, PetState::react, PetState::standwash}));
    }
}

// Landing places centre 44 points behind the pet and spread by 28, so at the left end they would
// fall between -72 and -16 and are held at -32 or more; the right end mirrors this with 1032.
// Thirty seeds vary the draws enough to try the limit from both sides.
TEST(Rummage, BonesLandAtMostFourFifthsOfAHalfWidthBeyondTheSurfaceEnds) {
    // A pet at either end of its floor, facing away from the end, flings the
    // bones behind itself off the floor's end: they are held 32 points beyond it.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        for (const bool atLeftEnd : {true, false}) {
            HarnessOptions options = startingAt(atLeftEnd ? 0 : 1000);
            options.rng = Rng(seed);
            EngineHarness h(floorWorld(1000), options);
            BehaviorEngine& e = h.engine;
            inside(e).pose.facingRight = atLeftEnd;
            inside(e).rummage(rummage::Unearth{{atLeftEnd ? 140.0 : 860.0, 28}}, h.now, h.world);
            // A copy is needed because the engine empties its own list once the bones have landed.
            const std::vector<Flight> flights = inside(e).propFlights;
            ASSERT_FALSE(flights.empty());
            // Longer than the longest flight of 0.96 seconds, so the bones lie at their landing
            // places when compared.
            h.run(1.0);
            ASSERT_EQ(e.pose().extraProps.size(), flights.size());
            for (std::size_t i = 0; i < flights.size(); ++i) {
                EXPECT_GE(flights[i].to.x, -32);
                EXPECT_LE(flights[i].to.x, 1032);
                EXPECT_NEAR(e.pose().extraProps[i].position.x, flights[i].to.x, 1e-9);
                EXPECT_NEAR(e.pose().extraProps[i].position.y, flights[i].to.y, 1e-9);
            }
        }
    }
}

TEST(Rummage, WithoutAStartleClipThePetStandsIdleWhileTheBonesFly) {
    HarnessOptions options = startingAt(200);
    options.durations = plainDurations();
    EngineHarness h(floorWorld(1000), options);
    inside(h.engine).rummage(rummage::Unearth{{340, 28}}, h.now, h.world);
    EXPECT_EQ(h.engine.pose().state, PetState::idle);
}

// The jump is not broken off. The journey waits in afterLanding, and the pet is walking as soon as
// it is no longer jumping, with no rest between.
TEST(Rummage, InMidJumpTheWalkStartsAfterTheLanding) {
    EngineHarness h(floorWorld(1000), startingAt(200));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(testing::pouncing(h, 324));
    e.forceRummage(h.now, h.world);
    EXPECT_EQ(h.kind(), ActivityKind::jumping);
    // Has to hold before the next line reads the stored journey.
    ASSERT_TRUE(inside(e).afterLanding);
    EXPECT_TRUE(isRummage(inside(e).afterLanding->then));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return kindOf(b) != ActivityKind::jumping; }, 2));
    EXPECT_EQ(h.kind(), ActivityKind::walking);
}

TEST(Rummage, AFriendAtTheTrashHoldsOffThePetsOwnRummagingButNotTheMenus) {
    HarnessOptions options = startingAt(200);
    options.config.rummageWeight = 1;
    options.config.rummageCooldown = 5;
    options.config.actionInterval = {0.5, 0.5};
    EngineHarness h(floorWorld(1000), options);
    BehaviorEngine& e = h.engine;
    h.input.companion = Companion{{700, 0}, 40, std::nullopt, true, false, true};
    // Ten seconds is twice the cooldown, with a choice every half second, so the pet would have
    // gone by now if the friend did not hold it off. Its stamp is renewed on every beat the friend
    // rummages, so the full 5 seconds count from the friend's end.
    for (int beat = 0; beat < 30 * 10; ++beat) {
        h.step();
        ASSERT_EQ(inside(e).rummagedAt, h.now);
        ASSERT_NE(h.kind(), ActivityKind::walking);
    }
    const double friendLeft = h.now;
    h.input.companion->isRummaging = false;
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return kindOf(b) == ActivityKind::walking; }, 10));
    EXPECT_GE(h.now, friendLeft + 5);
    EXPECT_TRUE(isRummage(std::get<activity::Walking>(inside(e).activity).journey.then));
    // A rummage the pet chooses itself restarts the cooldown, unlike one from the menu.
    EXPECT_EQ(inside(e).rummagedAt, h.now);

    // The menu makes it rummage even while the friend is at it.
    EngineHarness menu(floorWorld(1000), options);
    menu.input.companion = Companion{{700, 0}, 40, std::nullopt, true, false, true};
    // forceRummage is not handed the input, so one step lets the engine see the friend first.
    menu.step();
    menu.engine.forceRummage(menu.now, menu.world);
    EXPECT_EQ(menu.kind(), ActivityKind::walking);
}

TEST(Rummage, TwoPetsNeverRummageAtOnce) {
    // The second pet would rummage at every chance once its short cooldown has
    // passed; it sees the first one through its companion snapshot.
    HarnessOptions eager = startingAt(700);
    eager.config.rummageWeight = 1;
    eager.config.rummageCooldown = 5;
    eager.config.actionInterval = {0.5, 0.5};
    EngineHarness first(floorWorld(1000), startingAt(200));
    EngineHarness second(floorWorld(1000), eager);
    // Starts the second pet's cooldown, so that it does not set off before it has seen the first
    // one at work.
    inside(second.engine).rummagedAt = second.now;  // it has just been at it
    first.engine.forceRummage(first.now, first.world);

    double firstDone = 0;
    double secondStarted = 0;
    while (first.now < 200 && secondStarted == 0) {
        // Both snapshots are taken before either pet steps, so each sees the other as it was at
        // the end of the previous beat. In the beat the first pet finishes, the second still sees
        // it busy and renews its cooldown once more.
        first.input.companion = second.engine.asCompanion();
        second.input.companion = first.engine.asCompanion();
        first.step();
        second.step();
        const bool firstBusy = first.engine.asCompanion().isRummaging;
        // The rummage was forced before the loop, so the first pet is busy from the start and this
        // catches the first beat on which it no longer is.
        if (!firstBusy && firstDone == 0) firstDone = first.now;
        if (second.engine.asCompanion().isRummaging) secondStarted = second.now;
        if (secondStarted != 0) {
            EXPECT_FALSE(firstBusy);
        }
    }
    ASSERT_GT(firstDone, 0);  // the first pet got to the end of its rummage
    // Guards against a rummage that broke off early, which would make the wait of the second pet
    // prove little.
    EXPECT_GT(firstDone - 100, 10.0);
    ASSERT_GT(secondStarted, 0);
    // The clock adds up many small beats, so the comparison allows for a little rounding.
    EXPECT_GE(secondStarted, firstDone + 5 - 1e-6);
}

}  // namespace
}  // namespace pelto
