/*
 * Plays the engine beat by beat and checks what one advance() call carries over to the next: the
 * clock, the cursor tally, badge deadlines, flying props, chases and the reasons to wake. Most
 * tests plant a state through inside(), set h.input, call h.step() and read the pose or the
 * internals. Tests of unusual clock values call advance() themselves with a chosen time. The
 * engine measures a beat against its stored lastAdvance and lastCursor, so the order of steps
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_scenario.hpp"

namespace pelto {
namespace {

using testing::EngineHarness;
using testing::floorWorld;
using testing::HarnessOptions;
using testing::kBeat;

// As a time it lies beyond any clock value: dozedAt starts at +infinity, and a rummagedAt of
// -infinity puts the last rummage infinitely long ago.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(EngineBeat, NewEngineRestsTwoSecondsIdleFacingRightThenChooses) {
    HarnessOptions options;
    options.start = {300, 0};
    EngineHarness h(floorWorld(), options);
    const BehaviorEngine& e = h.engine;
    EXPECT_EQ(e.pose(), (BehaviorEngine::Pose{.position = {300, 0}}));
    EXPECT_EQ(inside(e).activity, Activity{activity::Resting{102}});
    EXPECT_EQ(inside(e).lastAdvance, 100);
    EXPECT_EQ(inside(e).rummagedAt, -kInf);
    EXPECT_EQ(inside(e).dozedAt, kInf);

    // With every action off, the end of the first rest is a fresh rest of an
    // actionInterval's length.
    h.run(2.0 + kBeat);
    const auto* resting = std::get_if<activity::Resting>(&inside(e).activity);
    ASSERT_NE(resting, nullptr);
    // now - kBeat is about 102, when the first rest ended, so the new deadline must fall between
    // 107 and 117.
    EXPECT_GE(resting->until, h.now - kBeat + 5);
    EXPECT_LE(resting->until, h.now - kBeat + 15);
}

// Neither the activity nor the pose state is enough alone: Posing and Acting count as dozing only
// with the sleep pose, and Walking is idle or not depending on the arrival it carries. A nap shows
// that a pet can be dozing without being asleep.
TEST(EngineBeat, ViewsReadTheActivity) {
    struct Case {
        const char* name;
        Activity activity;
        PetState state;
        bool asleep, dozing, idle, airborne, moving;
    };
    const Case cases[] = {
        {"resting", activity::Resting{0}, PetState::idle, false, false, true, false, false},
        {"posing", activity::Posing{0}, PetState::sit, false, false, true, false, false},
        {"napping", activity::Posing{0}, PetState::sleep, false, true, true, false, false},
        {"dozing on the cushion", activity::Performing{0, arrival::Rest{}}, PetState::sleep, false, true, false, false,
         false},
        {"performing a wash", activity::Performing{0, arrival::Rest{}}, PetState::standwash, false, false, false, false,
         false},
        {"strolling", activity::Walking{Journey{}}, PetState::walk, false, false, true, false, true},
        {"walking to bed", activity::Walking{Journey{0, Gait::walk, arrival::Sleep{}}}, PetState::walk, false, false,
         false, false, true},
        {"lying down", activity::LyingDown{0, false}, PetState::lie, true, true, false, false, false},
        {"sleeping", activity::Sleeping{true}, PetState::sleep, true, true, false, false, false},
        {"acting a sleep", activity::Acting{0}, PetState::sleep, false, true, false, false, false},
        {"acting a lick", activity::Acting{0}, PetState::lick, false, false, false, false, false},
        {"jumping", activity::Jumping{}, PetState::jump, false, false, false, true, true},
        {"climbing", activity::Climbing{}, PetState::climb, false, false, false, true, true},
        {"falling", activity::Falling{}, PetState::fall, false, false, false, true, true},
        {"chasing the laser", activity::Laser{}, PetState::run, false, false, false, false, true},
        {"dragged", activity::Dragged{}, PetState::held, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EngineHarness h(floorWorld());
        // Set without running a beat, so the zero deadlines in the table cannot expire before the
        // views are read.
        inside(h.engine).activity = c.activity;
        inside(h.engine).pose.state = c.state;
        EXPECT_EQ(h.engine.isAsleep(), c.asleep) << c.name;
        EXPECT_EQ(h.engine.isDozing(), c.dozing) << c.name;
        EXPECT_EQ(h.engine.isIdle(), c.idle) << c.name;
        EXPECT_EQ(h.engine.isAirborne(), c.airborne) << c.name;
        EXPECT_EQ(h.engine.isMoving(), c.moving) << c.name;
    }
}

// A step counts for at most 0.25 seconds of movement, so a clock that jumps 10 seconds moves the
// runner 150 * 0.25 = 37.5 points, to 237.5. lastAdvance still takes the real time, so the
// remaining 9.75 seconds are dropped and not made up later.
TEST(EngineBeat, TimeStepIsCappedAndABackwardClockMovesNothing) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(testing::runningTo(h, 900));

    e.advance(h.now + 10, h.world, h.input);
    EXPECT_DOUBLE_EQ(e.pose().position.x, 200 + e.setup().config.runSpeed * 0.25);
    EXPECT_EQ(inside(e).lastAdvance, 110);

    // The clock goes from 110 back to 105. The pet stays where it is, but lastAdvance follows the
    // clock back, so the next beat is measured from 105 and movement need not wait until 110 has
    // passed.
    e.advance(105, h.world, h.input);
    EXPECT_DOUBLE_EQ(e.pose().position.x, 237.5);
    EXPECT_EQ(inside(e).lastAdvance, 105);

    // The first beat after creation counts the time since creation, capped too.
    EngineHarness fresh(floorWorld());
    ASSERT_TRUE(testing::runningTo(fresh, 900));
    fresh.engine.advance(100.1, fresh.world, fresh.input);
    EXPECT_NEAR(fresh.position().x, 200 + 150 * 0.1, 1e-9);
}

// The zone reaches from 40 to 120 points to the side and from 20 below to 60 above, limits
// included. Inside it the tally gains the cursor's motion and loses a steady drain; outside it is
// wiped, not merely paused.
TEST(EngineBeat, CursorTravelBuildsOnlyBesideThePet) {
    // The pet stands at (200, 0) with a body half width of 40.
    struct Case {
        Point cursor;
        bool beside;
    };
    const Case cases[] = {
        {{240, 0}, true},        // exactly one half width to the side, level
        {{320, 0}, true},        // three half widths
        {{320.01, 0}, false},    // just beyond
        {{239.9, 0}, false},     // closer than one half width
        {{160, -20}, true},      // left, half a half width below
        {{160, -20.01}, false},  // lower still
        {{160, 60}, true},       // one and a half half widths above
        {{160, 60.5}, false},
    };
    for (const Case& c : cases) {
        EngineHarness h(floorWorld());
        inside(h.engine).cursorTravel = 50;
        h.input.cursor = c.cursor;
        // The cursor starts the beat 30 points above its new place, so its motion is exactly 30 in
        // each case.
        inside(h.engine).lastCursor = Point{c.cursor.x, c.cursor.y + 30};
        h.step();
        if (c.beside) {
            EXPECT_NEAR(inside(h.engine).cursorTravel, 30 + 50 - 0.5 * 160 * kBeat, 1e-9)
                << c.cursor.x << "," << c.cursor.y;
        } else {
            EXPECT_EQ(inside(h.engine).cursorTravel, 0) << c.cursor.x << "," << c.cursor.y;
        }
    }
}

// The cursor at 260 is 60 points from the pet, inside the zone where travel counts, so the tally
// of 0 comes from having no earlier position to measure from.
TEST(EngineBeat, FirstBeatHasNoCursorMotionAndStillnessCountsFromThen) {
    EngineHarness h(floorWorld());
    h.input.cursor = {260, 0};
    h.step();
    EXPECT_EQ(inside(h.engine).cursorTravel, 0);
    EXPECT_EQ(inside(h.engine).lastCursor, (Point{260, 0}));
    const double since = inside(h.engine).cursorStillSince;
    h.input.cursor = {261, 0};  // within 2 points: still
    h.step();
    EXPECT_EQ(inside(h.engine).cursorStillSince, since);
    // This is 3 points from the last position and 4 from where the stillness began, so it is
    // beyond the 2 point tolerance by either measure.
    h.input.cursor = {264, 0};
    h.step();
    EXPECT_EQ(inside(h.engine).cursorStillSince, h.now);
}

// The drain is a product of teaseDistance and the step, and infinity times 0 is NaN. Once in the
// tally a NaN would spread through each later sum, so a beat of zero length must leave the tally
// undrained: 12 + 5 = 17.
TEST(EngineBeat, InfiniteTeaseDistanceWithAZeroStepDoesNotPoisonTheTally) {
    HarnessOptions options;
    options.config.teaseDistance = kInf;
    EngineHarness h(floorWorld(), options);
    h.input.cursor = {260, 0};
    inside(h.engine).lastCursor = Point{255, 0};
    inside(h.engine).cursorTravel = 12;
    h.engine.advance(h.now, h.world, h.input);  // a beat of zero length
    EXPECT_EQ(inside(h.engine).cursorTravel, 5 + 12);
    h.step();
    EXPECT_EQ(inside(h.engine).cursorTravel, 0 + 0);  // drained at once over a real step, as 5 + max(0, 17 - inf)
    EXPECT_TRUE(h.engine.pose().position.isFinite());
}

// While the friend rummages, rummagedAt is renewed on each beat; when the friend stops, it keeps
// the time of the last such beat. friendPet mirrors the input and empties once the companion is
// gone.
TEST(EngineBeat, FriendRummagingHoldsOwnRummagingOff) {
    EngineHarness h(floorWorld());
    h.input.companion = Companion{.position = {500, 0}, .bodyHalfWidth = 30, .isRummaging = true};
    h.step();
    EXPECT_EQ(inside(h.engine).rummagedAt, h.now);
    h.step();
    EXPECT_EQ(inside(h.engine).rummagedAt, h.now);
    const double last = h.now;
    h.input.companion->isRummaging = false;
    h.step();
    EXPECT_EQ(inside(h.engine).rummagedAt, last);
    EXPECT_EQ(inside(h.engine).friendPet, h.input.companion);
    h.input.companion.reset();
    h.step();
    EXPECT_FALSE(inside(h.engine).friendPet);
}

// A badge shows while the clock is before its deadline. Counted in beats, the nudge (1) is gone
// after the first step and the hearts (2) after the second, while the tip (3) still shows after
// the first.
TEST(EngineBeat, BadgesFollowTheirDeadlines) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    inside(e).lovedUntil = h.now + 2 * kBeat;
    inside(e).nudgesUntil = h.now + kBeat;
    inside(e).tipsUntil = h.now + 3 * kBeat;
    h.step();
    EXPECT_TRUE(e.pose().hearts);
    EXPECT_FALSE(e.pose().asksForBreak);  // the first beat at its deadline drops it
    EXPECT_TRUE(e.pose().suggestsEmptyTrash);
    h.step();
    EXPECT_FALSE(e.pose().hearts);
    // Acting hearts show only while acting.
    inside(e).actHearts = true;
    h.step();
    EXPECT_FALSE(e.pose().hearts);
    inside(e).activity = activity::Acting{h.now + 5};
    h.step();
    EXPECT_TRUE(e.pose().hearts);
}

// Both pets start 3 points before the end, so a single step reaches it. The position is held
// there, and the chase gives way to a rest although its 4 seconds are not up.
TEST(EngineBeat, ChaseStopsAtTheEndOfItsSurface) {
    // On a window top the chase ends at the edge's end however far the cursor goes.
    const Surface top{300, {100, 400}, 100.0};
    EngineHarness onTop(floorWorld(1000, top));
    ASSERT_TRUE(testing::onLedge(onTop, {397, 300}));
    inside(onTop.engine).activity = activity::Chasing{onTop.now + 4};
    onTop.input.cursor = {480, 300};
    onTop.step();
    EXPECT_EQ(onTop.position().x, 400);
    EXPECT_EQ(onTop.kind(), ActivityKind::resting);

    // On the floor it stops at the end of its segment with nothing beyond.
    EngineHarness onFloor(floorWorld(1000), {.start = {997, 0}});
    inside(onFloor.engine).activity = activity::Chasing{onFloor.now + 4};
    onFloor.input.cursor = {1100, 40};
    onFloor.step();
    EXPECT_EQ(onFloor.position().x, 1000);
    EXPECT_EQ(onFloor.kind(), ActivityKind::resting);
}

// The floors meet at x 1000. The chase still stops at the end of its own floor, but because the
// floor goes on there it turns into a run to the cursor's x of 1100 on the next screen.
TEST(EngineBeat, ChaseRunsOnToTheNextScreensFloor) {
    const World mine = floorWorld(1000);
    const World next(Surface{0, {1000, 2000}, std::nullopt}, std::nullopt, Rect{1000, 0, 1000, 800});
    const World joined = mine.joining(next, Doorway::Side::right, 120);
    EngineHarness h(joined, {.start = {997, 0}});
    inside(h.engine).activity = activity::Chasing{h.now + 4};
    h.input.cursor = {1100, 40};
    h.step();
    EXPECT_EQ(h.position().x, 1000);
    const auto* walking = std::get_if<activity::Walking>(&inside(h.engine).activity);
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(walking->journey, (Journey{1100, Gait::run, arrival::Rest{}}));
    EXPECT_EQ(h.engine.pose().state, PetState::run);
}

// The half widths add up to 40 + 30 = 70, so a friend 50 points away counts as beside the pet, one
// 400 away does not, and a bed 65 away does.
TEST(EngineBeat, SleepBesideTheFriendIsPlain) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    h.input.userIdle = 1000;
    h.input.companion = Companion{.position = {250, 0}, .bodyHalfWidth = 30};  // bodies overlap
    ASSERT_TRUE(testing::asleep(h));
    EXPECT_TRUE(e.pose().plain);

    // A friend far away: not plain, until its bed comes within reach.
    EngineHarness later(floorWorld());
    later.input.userIdle = 1000;
    later.input.companion = Companion{.position = {600, 0}, .bodyHalfWidth = 30};
    ASSERT_TRUE(testing::asleep(later));
    EXPECT_FALSE(later.engine.pose().plain);
    later.input.companion->bedX = 265;  // 65 away: within 40 + 30
    later.step();
    EXPECT_TRUE(later.engine.pose().plain);
    later.input.companion->bedX.reset();
    later.step();
    EXPECT_TRUE(later.engine.pose().plain);  // kept until the pet rests
}

// Both ways into sleep get the same input, an idle time of 3 seconds, which means the user is
// back. A requested sleep goes on; a sleep the pet fell into ends in the wake-up chain.
TEST(EngineBeat, UserReturnWakesOnlyASleepThePetFellInto) {
    for (const bool requested : {true, false}) {
        EngineHarness h(floorWorld());
        ASSERT_TRUE(requested ? testing::asleep(h) : testing::dozedOff(h));
        h.input.userIdle = 3;
        h.step();
        if (requested) {
            EXPECT_EQ(h.kind(), ActivityKind::sleeping);
            continue;
        }
        ASSERT_EQ(h.kind(), ActivityKind::stretching);
        EXPECT_EQ(h.engine.pose().state, PetState::stretch);
        // Stretch, then yawn, then run to greet the cursor.
        h.input.cursor = {600, 0};
        ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.pose().state == PetState::yawn; }, 1.1));
        ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.pose().state == PetState::run; }, 0.9));
        EXPECT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey,
                  (Journey{600, Gait::run, arrival::React{}}));
    }
}

// dozedAt holds the user's idle time from when the sleep began. Without input the idle time only
// grows, so 41 against 40 lets the pet sleep on, while 0.5 is below 40 and shows that there was
// new input.
TEST(EngineBeat, DozedAtWakesAtTheNextInput) {
    EngineHarness h(floorWorld());
    inside(h.engine).activity = activity::Sleeping{false};
    inside(h.engine).dozedAt = 40;  // a scene let it sleep when the user had been idle 40 s
    h.input.userIdle = 41;
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::sleeping);
    h.input.userIdle = 0.5;
    h.step();
    EXPECT_EQ(h.kind(), ActivityKind::stretching);
    EXPECT_EQ(inside(h.engine).dozedAt, kInf);
}

TEST(EngineBeat, GivingWayGreetsFromItsOwnSide) {
    EngineHarness h(floorWorld(), {.durations = testing::plainDurations()});
    EngineSetup givingWay = h.engine.setup();
    givingWay.givesWay = true;
    h.engine.configure(givingWay);
    h.input.companion = Companion{.position = {700, 0}, .bodyHalfWidth = 30};
    h.input.cursor = {600, 0};
    // The stretch is due right now, so the next step ends it. The plain durations have no yawn to
    // put in between, so the run starts in that same step.
    inside(h.engine).activity = activity::Stretching{h.now, Greeting::usual};
    h.step();
    // (30 + 40) * 0.85 = 59.5 toward the pet, which stands left of the cursor.
    EXPECT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey.target, 600 - 59.5);
}

TEST(EngineBeat, PropFlights) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    inside(e).activity = activity::Reacting{h.now + 100};
    inside(e).pose.extraProps = {Prop{Prop::Kind::fishBone, {0, 0}}, Prop{Prop::Kind::fishBone, {0, 0}}};
    const double start = h.now;
    // A flight holds the index of an extra prop, or nullopt for the main one, then from, to, start
    // time, duration and arc height.
    inside(e).propFlights = {
        Flight{std::nullopt, {100, 0}, {300, 0}, start, 1.0, 50},
        Flight{1, {0, 0}, {100, 0}, start, 0.5, 0},
        Flight{7, {0, 0}, {100, 0}, start, 0.5, 0},  // names no prop: skipped
    };
    // Flights go by the clock and not by the capped step: after half a second the first one is at
    // 100 + 200 * 0.5 = 200, although the pet's own movement would count only 0.25 seconds.
    e.advance(start + 0.5, h.world, h.input);
    // Halfway: on the line, raised by the whole arc.
    ASSERT_TRUE(e.pose().prop);
    EXPECT_EQ(e.pose().prop->kind, Prop::Kind::ball);  // no main prop: it reappears as a ball
    EXPECT_EQ(e.pose().prop->position, (Point{200, 50}));
    EXPECT_EQ(e.pose().extraProps[0].position, (Point{0, 0}));
    EXPECT_EQ(e.pose().extraProps[1].position, (Point{100, 0}));
    EXPECT_EQ(inside(e).propFlights.size(), 1u);
    EXPECT_TRUE(e.isMoving());
    // Changed in mid-flight to show that a flight moves the prop it finds and does not reset its
    // kind.
    inside(e).pose.prop->kind = Prop::Kind::treat;
    e.advance(start + 2, h.world, h.input);
    EXPECT_EQ(e.pose().prop, (Prop{Prop::Kind::treat, {300, 0}}));
    EXPECT_TRUE(inside(e).propFlights.empty());
    EXPECT_FALSE(e.isMoving());
}

// The toy goes only when toyUntil has passed and the pet is idle as well. Its time runs out at 1
// second and the reaction ends at 2, so the mouse is still there at 1.5 and gone at 2.1.
TEST(EngineBeat, ToyMouseLingersUntilItsTimeAndAnIdleBeat) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    inside(e).pose.prop = Prop{Prop::Kind::mouse, {300, 0}};
    inside(e).toyUntil = h.now + 1;
    e.click(h.now);  // clears the props, but leaves the mouse lying there
    EXPECT_TRUE(e.pose().prop);
    inside(e).activity = activity::Reacting{h.now + 2};
    h.run(1.5);
    EXPECT_TRUE(e.pose().prop);  // time is up, but the pet is busy
    h.run(0.6);                // it rests: the first idle beat removes the toy
    EXPECT_FALSE(e.pose().prop);
    EXPECT_EQ(inside(e).toyUntil, 0);
}

// A target closer than 59.5 points to a still friend on the same level moves to that distance on
// the pet's side: 500 - 59.5 = 440.5. In the last row that side would be 980 + 59.5 = 1039.5, past
// the floor's end at 1000, so 980 - 59.5 = 920.5 is taken.
TEST(EngineBeat, AWalkTargetKeepsOutOfAStillFriendsRoom) {
    // The pet at 200 on a floor 0...1000; the gap to a friend of half width 30 is (30 + 40) × 0.85 = 59.5.
    struct Case {
        const char* name;
        Point friendAt;
        bool still;
        double target;
        double result;
    };
    const Case cases[] = {
        {"target clear of the friend", {500, 0}, true, 400, 400},
        {"target by the friend: the spot on the pet's side", {500, 0}, true, 520, 440.5},
        {"friend moving: left alone", {500, 0}, false, 520, 520},
        {"friend on another level", {500, 100}, true, 520, 520},
        {"friend left of the pet", {100, 0}, true, 90, 159.5},
        {"own side off the floor: the other side", {980, 0}, true, 990, 920.5},
    };
    for (const Case& c : cases) {
        EngineHarness h(floorWorld(1000), {.start = {c.friendAt.x == 980 ? 995.0 : 200.0, 0}});
        Companion other;
        other.position = c.friendAt;
        other.bodyHalfWidth = 30;
        other.isStill = c.still;
        inside(h.engine).friendPet = other;
        EXPECT_NEAR(inside(h.engine).respectingPersonalSpace(c.target, h.world), c.result, 1e-9) << c.name;
    }
}

// Copying the engine copies its random generator too, so the same inputs must lead to the same
// choices. State shared between copies, or a clock or random source read from elsewhere, could
// make the two drift apart.
TEST(EngineBeat, TwoCopiesDrivenAlikeStayIdentical) {
    BehaviorConfig lively;  // every random action on
    EngineHarness a(testing::deskWorld({Rect{500, 150, 400, 300}}), {.start = {100, 0}, .config = lively});
    BehaviorEngine copy = a.engine;
    for (int i = 0; i < 30 * 120; ++i) {
        a.input.cursor = {std::fmod(i * 7.0, 1400), 40};
        a.input.userIdle = i < 30 * 60 ? 0 : 400;
        a.step();
        copy.advance(a.now, a.world, a.input);
        ASSERT_EQ(a.engine.pose(), copy.pose()) << "beat " << i;
        ASSERT_EQ(inside(a.engine).activity, inside(copy).activity) << "beat " << i;
    }
    // Equal generators show that both engines drew alike, even where a draw left no visible mark
    // on the pose.
    EXPECT_EQ(inside(a.engine).generator, inside(copy).generator);
}

}  // namespace
}  // namespace pelto
