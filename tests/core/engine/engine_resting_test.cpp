/*
 * Checks how a resting pet picks its next action and what can cut a rest short: the pointer, a
 * friend close by or a user who has gone away. An EngineHarness holds the engine, world, input and
 * clock; a test moves time on with step, run or runUntil and reads the result from the pose and,
 * through inside(), from the engine's internal state. Options, including a scripted random
 * generator, have to be filled in before the harness is built from them. Many tests write an
 * activity straight into the engine so that they begin in the middle of a situation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_scenario.hpp"

namespace pelto {
namespace {

using testing::deskWorld;
using testing::EngineHarness;
using testing::floorWorld;
using testing::HarnessOptions;
using testing::kBeat;

// The default half width of 30 enters into expected distances below, such as the bed gap (30 + 40)
// × 0.53, so changing it shifts those targets. Fields such as isSettled and bedX keep their
// defaults until a test sets them.
Companion friendAt(Point position, double bodyHalfWidth = 30) {
    Companion c;
    c.position = position;
    c.bodyHalfWidth = bodyHalfWidth;
    return c;
}

// Turns the engine's ordered list into a map for lookup by action. The map sorts by enum value, so
// the order of the list is lost, and operator[] gives 0 for an action that is not listed at all:
// an expected 0 does not tell "listed with no weight" from "not listed".
std::map<Action, double> weightsOf(const BehaviorEngine& e, const World& world, double now) {
    std::map<Action, double> weights;
    for (const auto& [action, weight] : inside(e).actionWeights(world, now)) weights[action] = weight;
    return weights;
}

// The same configuration is used throughout, with its weights unchanged, so each weight that drops
// to 0 does so because of the place, the cooldown or the clips and not because of the settings.
TEST(EngineResting, WhatIsOnOfferDependsOnWhereThePetIsAndWhatItsPackPaints) {
    BehaviorConfig lively;
    lively.bringsGift = true;
    lively.napWeight = 2;

    // On the floor beside a window reaching down to it, with a pack that paints everything.
    EngineHarness ground(deskWorld({Rect{150, -10, 100, 400}}), {.start = {100, 0}, .config = lively});
    auto w = weightsOf(ground.engine, ground.world, ground.now);
    EXPECT_EQ(w[Action::hunt], lively.huntWeight);
    EXPECT_EQ(w[Action::knock], 0);
    EXPECT_EQ(w[Action::rummage], lively.rummageWeight);
    EXPECT_EQ(w[Action::toy], lively.toyWeight);
    EXPECT_EQ(w[Action::peek], lively.peekWeight);
    EXPECT_EQ(w[Action::spook], lively.spookWeight);
    EXPECT_EQ(w[Action::nap], 2);
    EXPECT_EQ(w[Action::wall], lively.wallWeight);
    EXPECT_EQ(w[Action::climb], lively.climbWeight);  // up the window's side
    // The weights follow the world passed in, not the one the harness was built with: without the
    // window there is no side to climb from the floor.
    EXPECT_EQ(weightsOf(ground.engine, deskWorld(), ground.now)[Action::climb], 0);

    // The rummage cooldown, and a pack without peek and startle clips.
    inside(ground.engine).rummagedAt = ground.now - 100;
    // Only the durations are replaced in the copied setup. The configured weights for peek and
    // spook stay as they were, so their zeros below come from the clips alone.
    EngineSetup plain = ground.engine.setup();
    plain.durations = testing::plainDurations();
    ground.engine.configure(plain);
    w = weightsOf(ground.engine, ground.world, ground.now);
    EXPECT_EQ(w[Action::rummage], 0);
    EXPECT_EQ(w[Action::peek], 0);
    EXPECT_EQ(w[Action::spook], 0);

    // On a window edge: knock and climb (as getting down), never hunt, rummage, toy or wall.
    const Surface top{300, {100, 400}, 100.0};
    EngineHarness ledge(floorWorld(1000, top), {.config = lively});
    // Stops the test if the pet did not get onto the edge, since the weights below would then
    // describe the floor.
    ASSERT_TRUE(testing::onLedge(ledge, {250, 300}));
    w = weightsOf(ledge.engine, ledge.world, ledge.now);
    EXPECT_EQ(w[Action::knock], lively.knockWeight);
    EXPECT_EQ(w[Action::climb], lively.climbWeight);
    EXPECT_EQ(w[Action::hunt], 0);
    EXPECT_EQ(w[Action::rummage], 0);
    EXPECT_EQ(w[Action::toy], 0);
    EXPECT_EQ(w[Action::wall], 0);

    // The order of the draw puts knock before spook.
    const auto order = inside(ledge.engine).actionWeights(ledge.world, ledge.now);
    // Positions are read from the list itself, counted from 0, because the map in w no longer has
    // them. Adding an action ahead of these two moves both indexes.
    EXPECT_EQ(order[9].first, Action::knock);
    EXPECT_EQ(order[10].first, Action::spook);
}

// Each case raises one weight on top of quietConfig and relies on the draw then landing on that
// action, with no scripted random number. Calling chooseAction directly avoids waiting for a rest
// to run out.
TEST(EngineResting, ChosenActionsStart) {
    struct Case {
        const char* name;
        Action action;
        ActivityKind kind;
        PetState state;
    };
    const Case cases[] = {
        {"sit", Action::sit, ActivityKind::posing, PetState::sit},
        {"groom", Action::groom, ActivityKind::posing, PetState::groom},
        {"idle", Action::idle, ActivityKind::resting, PetState::idle},
        {"peek", Action::peek, ActivityKind::performing, PetState::peek},
        {"climb from the ledge: down", Action::climb, ActivityKind::jumping, PetState::jump},
    };
    for (const Case& c : cases) {
        BehaviorConfig config = testing::quietConfig();
        switch (c.action) {
            case Action::sit: config.sitWeight = 1; break;
            case Action::groom: config.groomWeight = 1; break;
            case Action::idle: config.idleWeight = 1; break;
            case Action::peek: config.peekWeight = 1; break;
            // Stands for climb, the one remaining action in the table. A new row with another
            // action needs its own case here, or it would raise the climb weight instead.
            default: config.climbWeight = 1; break;
        }
        const Surface top{300, {100, 400}, 100.0};
        // Climb means getting down when the pet is on an edge, so this case alone is moved up to
        // height 300; the others are left where they start, on the floor below it.
        const bool onLedge = c.action == Action::climb;
        EngineHarness h(floorWorld(1000, top), {.start = {250, 0}, .config = config});
        if (onLedge) {
            ASSERT_TRUE(testing::onLedge(h, {250, 300})) << c.name;
        }
        inside(h.engine).chooseAction(h.world, h.now);
        EXPECT_EQ(h.kind(), c.kind) << c.name;
        EXPECT_EQ(h.engine.pose().state, c.state) << c.name;
    }
}

TEST(EngineResting, TheClimbActionWalksToAStartAndMounts) {
    BehaviorConfig config = testing::quietConfig();
    config.climbWeight = 1;
    const Surface top{100, {300, 600}, 0.0};
    EngineHarness h(floorWorld(1000, top), {.start = {200, 0}, .config = config});
    inside(h.engine).chooseAction(h.world, h.now);
    // std::get throws if the pet is not walking, so this line also checks the activity. The
    // reference points into that activity and has to be used before the harness runs on and
    // replaces it.
    const auto& journey = std::get<activity::Walking>(inside(h.engine).activity).journey;
    EXPECT_GE(journey.target, 300);
    EXPECT_LE(journey.target, 600);
    // The mount point lies straight above the spot the pet walks to, at the surface's height of
    // 100.
    EXPECT_EQ(journey.then, (Arrival{arrival::Mount{Point{journey.target, 100}}}));
    // Being on the platform is not enough to stop: the pet must also have finished its jump, so
    // that its height can be compared exactly.
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.isOnPlatform() && !e.isAirborne(); }, 10));
    EXPECT_EQ(h.position().y, 100);
}

TEST(EngineResting, TheWallActionTapsAtTheNearestWindowSide) {
    BehaviorConfig config = testing::quietConfig();
    config.wallWeight = 1;
    // A window reaching down to the floor, its left side at x 600.
    EngineHarness h(deskWorld({Rect{600, 50, 300, 400}}, false), {.start = {200, 70}, .config = config});
    inside(h.engine).chooseAction(h.world, h.now);
    const auto& journey = std::get<activity::Walking>(inside(h.engine).activity).journey;
    // The pet comes from the left and stops 1.1 × 40 = 44 points before the side at 600, at x 556.
    EXPECT_EQ(journey.target, 600 - 1.1 * 40);
    EXPECT_EQ(journey.then, Arrival{(arrival::Tap{600, false})});
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return kindOf(e) == ActivityKind::performing; }, 10));
    EXPECT_TRUE(h.engine.pose().facingRight);
    // The choice between the two taps is not scripted here, so either is accepted.
    EXPECT_TRUE(h.engine.pose().state == PetState::paw || h.engine.pose().state == PetState::rub);

    // A window whose bottom hangs low over the floor: the pet taps up at it.
    EngineHarness low(deskWorld({Rect{100, 130, 300, 400}}, false), {.start = {200, 70}});
    const auto spot = inside(low.engine).findWall(low.world, true);
    ASSERT_TRUE(spot);
    // The window spans x 100 to 400 and its bottom is at 130, 60 points above the pet, so the pet
    // can tap from where it already stands at x 200.
    EXPECT_EQ(spot->spot, 200);
    EXPECT_TRUE(spot->up);
}

// A draw of 0.1 starts a chase and 0.5 does not. With a wiggle duration of 0 the crouch is left
// out and the chase begins in the same step.
TEST(EngineResting, ThePointerArrivingDrawsOnceForAChase) {
    struct Case {
        double wiggle;
        double draw;
        ActivityKind kind;
    };
    for (const Case c : {Case{1, 0.1, ActivityKind::crouching}, Case{0, 0.1, ActivityKind::chasing},
                         Case{1, 0.5, ActivityKind::resting}}) {
        HarnessOptions options;
        options.rng = Rng::scripted({c.draw});
        options.config.wiggleDuration = c.wiggle;
        EngineHarness h(floorWorld(), options);
        // One step with the pointer not yet near, so that the next step counts as an arrival.
        h.step();
        h.input.cursor = {120, 0};
        h.step();
        EXPECT_EQ(h.kind(), c.kind);
        // The script held one number, and it has been used: the arrival drew even when no chase
        // came of it.
        EXPECT_EQ(inside(h.engine).generator.scriptRemaining(), 0u);
        if (c.kind == ActivityKind::crouching) {
            EXPECT_EQ(h.engine.pose().state, PetState::wiggle);
            EXPECT_FALSE(h.engine.pose().facingRight);
        }
    }
    // Staying near draws no more; leaving and coming back draws again.
    HarnessOptions options;
    // Both numbers refuse the chase, so the pet remains at rest and what is left of the script
    // shows how many arrivals were counted.
    options.rng = Rng::scripted({0.9, 0.9});
    EngineHarness h(floorWorld(), options);
    h.step();
    h.input.cursor = {120, 0};
    h.run(1);
    EXPECT_EQ(inside(h.engine).generator.scriptRemaining(), 1u);
    h.input.cursor = {900, 0};
    h.step();
    h.input.cursor = {120, 0};
    h.step();
    EXPECT_EQ(inside(h.engine).generator.scriptRemaining(), 0u);
}

// With a rub duration set, 0.7 leads to a walk up to the pointer for a rub and 0.2 to the belly-up
// pose; with a duration of 0 even 0.7 gives belly-up. The runs of 2.9 and then 0.2 seconds bracket
// the moment at which the pet responds.
TEST(EngineResting, ALingeringPointerGetsOneRubOrBellyUpPerStay) {
    struct Case {
        double rubDuration;
        double draw;
        PetState state;
    };
    for (const Case c : {Case{3, 0.7, PetState::walk}, Case{3, 0.2, PetState::bellyUp}, Case{0, 0.7, PetState::bellyUp}}) {
        HarnessOptions options;
        options.rng = Rng::scripted({0.9, c.draw});  // no chase, then the belly draw
        options.config.rubDuration = c.rubDuration;
        options.now = 0;
        EngineHarness h(floorWorld(), options);
        // The rest is set to end far in the future, so that only the pointer can end it during the
        // test.
        inside(h.engine).activity = activity::Resting{1000};
        h.input.cursor = {260, 0};
        h.run(2.9);
        EXPECT_EQ(h.kind(), ActivityKind::resting);
        EXPECT_TRUE(h.engine.pose().facingRight);
        h.run(0.2);
        EXPECT_EQ(h.engine.pose().state, c.state) << c.rubDuration << " " << c.draw;
        if (c.state == PetState::walk) {
            // The walk stops 0.85 × 40 = 34 points short of the pointer, at x 226.
            EXPECT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey,
                      (Journey{260 - 0.85 * 40, Gait::walk, arrival::Rub{260}}));
        }
        // Measured from infinity, no time spent still can ever be long enough, which keeps the
        // same stay from earning a second response.
        EXPECT_EQ(inside(h.engine).cursorStillSince, BehaviorEngine::infinity);
    }
}

TEST(EngineResting, TheEndOfARestComesBeforeThePointer) {
    HarnessOptions options;
    options.config.sitWeight = 1;
    options.rng = Rng::scripted({0.9});  // no chase
    EngineHarness h(floorWorld(), options);
    // Half a beat puts the end of the rest inside the next step, the same one in which the pointer
    // first comes near, so both events compete.
    inside(h.engine).activity = activity::Resting{h.now + kBeat / 2};
    h.input.cursor = {260, 0};
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::posing);
    EXPECT_EQ(h.engine.pose().state, PetState::sit);
}

TEST(EngineResting, BedTimeComesAtTheNextRestAndEndsInSleep) {
    EngineHarness h(floorWorld(1000), {.start = {300, 0}});
    ASSERT_TRUE(testing::runningTo(h, 700));
    h.input.userIdle = 400;
    h.step();
    // A walk already under way is not broken off for bed; the user's absence takes effect once the
    // pet next rests.
    EXPECT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey.target, 700);  // keeps walking
    ASSERT_TRUE(h.runUntil(
        [](const BehaviorEngine& e) {
            // The pet may be doing something other than walking when this is called, so get_if is
            // used here where std::get would throw.
            const auto* walking = std::get_if<activity::Walking>(&inside(e).activity);
            return walking && std::holds_alternative<arrival::Sleep>(walking->journey.then);
        },
        10));
    // From x 700 the right end is 300 points away and the left end 700.
    EXPECT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey.target, 1000);  // the nearer end
    std::vector<PetState> states;
    ASSERT_TRUE(h.runUntil(
        [&](const BehaviorEngine& e) {
            // Records a state only when it differs from the last one, so a pose held for many
            // beats appears once in the list.
            if (states.empty() || states.back() != e.pose().state) states.push_back(e.pose().state);
            return e.isAsleep() && kindOf(e) == ActivityKind::sleeping;
        },
        20));
    EXPECT_EQ(states, (std::vector<PetState>{PetState::walk, PetState::knead, PetState::yawn, PetState::lie,
                                             PetState::sleep}));
    // Back at the keyboard: the pet wakes.
    h.input.userIdle = 1;
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::stretching);
}

// Before it is asleep the pet simply goes back to resting when the user returns, both on the way
// and while kneading; the stretch belongs to waking from real sleep. The bed is at 0 because from
// x 300 the left end is nearer.
TEST(EngineResting, TheWalkToBedIsAbandonedWhenTheUserIsBack) {
    EngineHarness h(floorWorld(1000), {.start = {300, 0}});
    h.input.userIdle = 400;  // away long enough: it heads for bed
    h.step();
    ASSERT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey, (Journey{0, Gait::walk, arrival::Sleep{}}));
    h.input.userIdle = 20;
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::resting);
    // Back to bed, and back again while it kneads its bed.
    h.input.userIdle = 400;
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.pose().state == PetState::knead; }, 15));
    h.input.userIdle = 20;
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::resting);
}

TEST(EngineResting, TheBedBesideAFriendIsMirroredIntoTheSurface) {
    EngineHarness h(floorWorld(1000), {.start = {900, 0}});
    h.input.userIdle = 400;
    Companion other = friendAt({980, 0});
    other.bedX = 980;
    h.input.companion = other;
    h.step();
    // The gap (30 + 40) × 0.53 = 37.1 on the pet's side would be 942.9; it is on
    // the surface, so it is taken.
    EXPECT_NEAR(std::get<activity::Walking>(inside(h.engine).activity).journey.target, 980 - 37.1, 1e-9);

    EngineHarness beyond(floorWorld(1000), {.start = {5, 0}});
    beyond.input.userIdle = 400;
    other.bedX = 10;
    other.position = {10, 0};
    beyond.input.companion = other;
    beyond.step();
    // On the pet's side the place 10 - 37.1 lies off the surface: the mirrored
    // place on the friend's other side is taken.
    EXPECT_NEAR(std::get<activity::Walking>(inside(beyond.engine).activity).journey.target, 47.1, 1e-9);
}

// Petting on every beat for 151 beats keeps one record going, from since to last. When the petting
// stops and the pose runs out, a record of at least 4 seconds leads to kneading and is then
// cleared.
TEST(EngineResting, KneadingFollowsOnlyTheLongPettedPose) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    const double start = h.now;
    for (int i = 0; i <= 5 * 30; ++i) {
        e.pet(h.now);
        h.step();
    }
    ASSERT_GE(inside(e).petting->last - inside(e).petting->since, 4);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& en) { return en.pose().state == PetState::knead; }, 2.1));
    EXPECT_FALSE(inside(e).petting);
    EXPECT_GT(h.now, start + 5);

    // Any other pose that ends only clears the record.
    EngineHarness other(floorWorld());
    // This record is 10 seconds long, more than enough by length, yet the pose that ends is not
    // the petted one, so the pet only rests.
    inside(other.engine).petting = BehaviorEngine::Petting{other.now - 10, other.now};
    inside(other.engine).activity = activity::Posing{other.now + kBeat / 2};
    other.step();
    EXPECT_EQ(other.kind(), ActivityKind::resting);
    EXPECT_FALSE(inside(other.engine).petting);
}

TEST(EngineResting, TeasingASittingPetSetsItChasingThePointer) {
    EngineHarness h(floorWorld());
    inside(h.engine).activity = activity::Posing{h.now + 30};
    inside(h.engine).pose.state = PetState::sit;
    // Set beforehand so that the check at the end can show it being cleared.
    inside(h.engine).laserSide = 1;
    h.input.cursor = {260, 0};
    h.step();
    // The pointer jumps 40 points on each step, back and forth between 300 and 260. The loop stops
    // on the very step that ends the pose, which is why the laser's end can be compared with h.now
    // + 3 exactly.
    for (int i = 0; i < 20 && h.kind() == ActivityKind::posing; ++i) {
        h.input.cursor.x = i % 2 ? 260 : 300;
        h.step();
    }
    EXPECT_EQ(inside(h.engine).activity, (Activity{activity::Laser{h.now + 3, false}}));
    EXPECT_FALSE(inside(h.engine).laserSide);
    EXPECT_EQ(inside(h.engine).cursorTravel, 0);
}

// A settled friend 50 points away makes the pet move off to 559.5, while at 55 points it stays.
// The long rest set in each part keeps an ordinary end of rest from moving the pet instead.
TEST(EngineResting, MakingWayForAFriend) {
    struct Case {
        double gap;
        bool steps;
    };
    for (const Case c : {Case{50, true}, Case{55, false}}) {
        EngineHarness h(floorWorld(1000), {.start = {500 + c.gap, 0}});
        inside(h.engine).activity = activity::Resting{h.now + 100};
        Companion other = friendAt({500, 0});
        other.isSettled = true;
        h.input.companion = other;
        h.step();
        if (c.steps) {
            EXPECT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey,
                      (Journey{500 + 59.5, Gait::walk, arrival::Rest{}}));
        } else {
            EXPECT_EQ(h.kind(), ActivityKind::resting);
        }
    }
    // On a short window edge with no room either side, the pet jumps down.
    const Surface shortEdge{300, {450, 555}, 100.0};
    EngineHarness ledge(floorWorld(1000, shortEdge));
    ASSERT_TRUE(testing::onLedge(ledge, {520, 300}));
    inside(ledge.engine).activity = activity::Resting{ledge.now + 100};
    Companion other = friendAt({500, 300});
    other.isSettled = true;
    ledge.input.companion = other;
    ledge.step();
    EXPECT_EQ(ledge.kind(), ActivityKind::jumping);
    // On the ground with no room, it goes across to the nearest other floor segment.
    EngineHarness desk(deskWorld(), {.start = {250, 0}});
    inside(desk.engine).activity = activity::Resting{desk.now + 100};
    // A half width of 200 makes the friend so wide that the pet finds no place beside it on this
    // stretch of floor.
    other = friendAt({200, 0}, 200);
    other.isSettled = true;
    desk.input.companion = other;
    desk.step();
    EXPECT_EQ(std::get<activity::Walking>(inside(desk.engine).activity).journey.target, 440);
}

}  // namespace
}  // namespace pelto
