/*
 * Handles the pet the way a user would, with clicks, strokes, tickles, drags, throws, calls and a
 * hovering pointer, and checks the pose and activity that follow. A harness holds the engine
 * together with a clock, a world and an input; tests either call an engine operation directly or
 * step the harness so that the engine reacts to the pointer. Hidden state is read and planted
 * through inside(), so a case can start in the middle of an activity. Refused operations are
 * checked by comparing a Snapshot from before with one from after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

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

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The state a refused operation must leave untouched.
struct Snapshot {
    BehaviorEngine::Pose pose;
    Activity activity;
    double nudgesUntil;
    double lovedUntil;
    // Tells only whether a journey waits for the landing; a changed goal alone would not make two
    // snapshots differ.
    bool hasAfterLanding;

    explicit Snapshot(const BehaviorEngine& e)
        : pose(e.pose()),
          activity(inside(e).activity),
          nudgesUntil(inside(e).nudgesUntil),
          lovedUntil(inside(e).lovedUntil),
          hasAfterLanding(inside(e).afterLanding.has_value()) {}
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

TEST(EngineHandling, ClickAndTrickAreRefusedInTheAirAndWhileDragged) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(testing::pouncing(h, 324));
    e.feed(h.now, h.world);  // the walk to the bowl waits for the landing
    // A pending break request gives the click something to clear, so a click that got through
    // would show in the snapshot.
    inside(e).nudgesUntil = h.now + 10;
    const Snapshot before(e);
    e.click(h.now);
    e.trick(h.now);
    EXPECT_EQ(Snapshot(e), before);
    e.beginDrag();
    const Snapshot held(e);
    e.click(h.now);
    e.trick(h.now);
    e.sleepNow(h.now);
    e.comeHere(600, h.now, h.world);
    EXPECT_EQ(Snapshot(e), held);
}

// The reaction depends on whether the pet sleeps and whether there is a startle clip. Asleep with
// a clip of 0.6 s it shows startle until now + 0.6; a length of 0 means no clip, and it falls back
// to react for 1 s. A trick uses the same Reacting activity for 1.5 s.
TEST(EngineHandling, AClickReactsOrStartlesAndEndsABreakRequest) {
    struct Case {
        const char* name;
        bool asleep;
        double startle;
        PetState shown;
        double length;
    };
    const Case cases[] = {
        {"awake", false, 0.6, PetState::react, 1.0},
        {"asleep, with a startle clip", true, 0.6, PetState::startle, 0.6},
        {"asleep, without one", true, 0, PetState::react, 1.0},
    };
    for (const Case& c : cases) {
        HarnessOptions options;
        options.durations.startle = c.startle;
        EngineHarness h(floorWorld(), options);
        BehaviorEngine& e = h.engine;
        if (c.asleep) {
            ASSERT_TRUE(testing::asleep(h)) << c.name;
        }
        // Plants a request, a prop and a waiting journey, which the click must clear besides
        // changing the activity.
        inside(e).nudgesUntil = h.now + 10;
        inside(e).pose.prop = Prop{Prop::Kind::bowl, {300, 0}};
        inside(e).afterLanding = Journey{500, Gait::run, arrival::Rest{}};
        e.click(h.now);
        EXPECT_EQ(e.pose().state, c.shown) << c.name;
        EXPECT_EQ(inside(e).activity, (Activity{activity::Reacting{h.now + c.length}})) << c.name;
        EXPECT_EQ(e.pose().replay, 1) << c.name;
        EXPECT_EQ(inside(e).nudgesUntil, 0) << c.name;
        EXPECT_FALSE(e.pose().prop) << c.name;
        EXPECT_FALSE(inside(e).afterLanding) << c.name;
        // Checked a beat later, because advancing the engine could raise the sign again if the
        // request were still pending.
        h.step();
        EXPECT_FALSE(e.pose().asksForBreak) << c.name;
    }
    EngineHarness h(floorWorld());
    h.engine.trick(h.now);
    EXPECT_EQ(h.engine.pose().state, PetState::trick);
    EXPECT_EQ(inside(h.engine).activity, (Activity{activity::Reacting{h.now + 1.5}}));
    EXPECT_EQ(h.engine.pose().replay, 1);
}

// Hearts, the end of the break request and 2 s of being loved come in every case; sitting down
// depends on activity and pose state together. Posing settles as sit but not as sleep, Acting as
// lick but not as cuddle, and a walk settles unless it leads to bed.
TEST(EngineHandling, StrokesSettleOnlyAPetThatIsFreeForThem) {
    struct Case {
        const char* name;
        Activity activity;
        PetState state;
        bool settles;
    };
    const Case cases[] = {
        {"resting", activity::Resting{1000}, PetState::idle, true},
        {"sitting", activity::Posing{1000}, PetState::sit, true},
        {"napping", activity::Posing{1000}, PetState::sleep, false},
        {"asleep", activity::Sleeping{false}, PetState::sleep, false},
        {"strolling", activity::Walking{Journey{900, Gait::walk, arrival::Rest{}}}, PetState::walk, true},
        {"walking to bed", activity::Walking{Journey{900, Gait::walk, arrival::Sleep{}}}, PetState::walk, false},
        {"acting a cue", activity::Acting{1000}, PetState::lick, true},
        {"acting a cuddle", activity::Acting{1000}, PetState::cuddle, false},
        {"eating", activity::Eating{1000}, PetState::eat, false},
    };
    for (const Case& c : cases) {
        HarnessOptions options;
        options.config.bellyChance = 0;  // always the petting pose, without a draw
        EngineHarness h(floorWorld(), options);
        BehaviorEngine& e = h.engine;
        inside(e).activity = c.activity;
        inside(e).pose.state = c.state;
        inside(e).nudgesUntil = h.now + 5;
        inside(e).pose.asksForBreak = true;
        // Copied to catch a stray random draw: with a belly chance of 0, petting must leave the
        // sequence where it was.
        const Rng before = inside(e).generator;
        e.pet(h.now);
        EXPECT_TRUE(e.pose().hearts) << c.name;
        EXPECT_FALSE(e.pose().asksForBreak) << c.name;
        EXPECT_EQ(inside(e).lovedUntil, h.now + 2) << c.name;
        EXPECT_EQ(inside(e).generator, before) << c.name;
        if (c.settles) {
            EXPECT_EQ(inside(e).activity, (Activity{activity::Posing{h.now + 2}})) << c.name;
            EXPECT_EQ(e.pose().state, PetState::sit) << c.name;
        } else {
            EXPECT_EQ(inside(e).activity, c.activity) << c.name;
            EXPECT_EQ(e.pose().state, c.state) << c.name;
        }
    }
}

// A bout is kept as its first and last stroke. At 101.9 the gap from 100 is 1.9, under the petting
// time of 2, so last moves and since stays. At 103.9 the gap is 2, no longer less, so a new bout
// starts there.
TEST(EngineHandling, StrokesLessThanThePettingTimeApartFormOneBout) {
    EngineHarness h(floorWorld(), {.rng = Rng::scripted({0.3})});
    BehaviorEngine& e = h.engine;
    e.pet(100);
    EXPECT_EQ(e.pose().state, PetState::bellyUp);  // 0.3 < bellyChance 0.5
    e.pet(101.9);
    EXPECT_EQ(inside(e).petting->since, 100);
    EXPECT_EQ(inside(e).petting->last, 101.9);
    e.pet(103.9);
    EXPECT_EQ(inside(e).petting->since, 103.9);
    EXPECT_EQ(e.pose().state, PetState::bellyUp);  // already settled: no new draw
    EXPECT_EQ(inside(e).generator.scriptRemaining(), 0u);
}

// A busy pet must come through a tickle unchanged, and since hearts belong to the compared pose,
// not even they may appear.
TEST(EngineHandling, ATickleRollsAnIdlePetOntoItsBack) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    e.tickle(h.now);
    EXPECT_EQ(e.pose().state, PetState::bellyUp);
    EXPECT_EQ(inside(e).activity, (Activity{activity::Posing{h.now + 2.5}}));
    EXPECT_TRUE(e.pose().hearts);

    for (const char* busy : {"asleep", "eating", "napping"}) {
        SCOPED_TRACE(busy);
        EngineHarness b(floorWorld());
        const std::string_view what = busy;
        if (what == "asleep") {
            ASSERT_TRUE(testing::asleep(b));
        } else if (what == "eating") {
            ASSERT_TRUE(testing::fed(b, std::nullopt, true));
        } else {
            ASSERT_TRUE(b.engine.perform(Command::nap, 0, b.now, b.world));
        }
        const Snapshot before(b.engine);
        b.engine.tickle(b.now);
        EXPECT_EQ(Snapshot(b.engine), before);
    }
}

// A drag is clamped to the world, so (1200, -50) becomes (1000, 0), and it is ignored as a whole
// if either coordinate is not finite. A throw instead sets just the non-finite component to 0, and
// limits the speed to 1600 while keeping the direction.
TEST(EngineHandling, PickingUpDraggingAndThrowing) {
    EngineHarness h(floorWorld(1000));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(testing::falling(h, h.position()));
    inside(e).toyUntil = h.now + 50;
    inside(e).pose.prop = Prop{Prop::Kind::mouse, {300, 0}};
    e.beginDrag();
    EXPECT_TRUE(e.isDragged());
    EXPECT_EQ(e.pose().state, PetState::held);
    EXPECT_TRUE(e.pose().repeats);
    EXPECT_FALSE(e.pose().prop);  // the toy mouse goes too

    e.drag(Point{1200, -50}, h.world);
    EXPECT_EQ(h.position(), (Point{1000, 0}));
    e.drag(Point{kNaN, 300}, h.world);
    e.drag(Point{500, kInf}, h.world);
    EXPECT_EQ(h.position(), (Point{1000, 0}));
    e.drag(Point{500, 300}, h.world);

    struct Case {
        Velocity thrown;
        Velocity flies;
        bool facingRight;
    };
    // The second throw has a speed of 2000, so both parts shrink by 1600 / 2000 = 0.8, to -960 and
    // 1280. In the last one the leftward infinity turns to 0 and so does not turn the pet either.
    const Case cases[] = {
        {{3200, 0}, {1600, 0}, true},
        {{-1200, 1600}, {-960, 1280}, false},
        {{8, 100}, {8, 100}, true},  // too slow sideways to turn the pet
        {{kNaN, 300}, {0, 300}, true},
        {{-kInf, kInf}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        // Each throw needs a held pet, and endDrag lets go, so every case works on its own copy.
        BehaviorEngine copy = e;
        inside(copy).pose.facingRight = true;
        copy.endDrag(c.thrown);
        const auto& falling = std::get<activity::Falling>(inside(copy).activity);
        EXPECT_NEAR(falling.velocity.dx, c.flies.dx, 1e-9);
        EXPECT_NEAR(falling.velocity.dy, c.flies.dy, 1e-9);
        EXPECT_TRUE(falling.byUser);
        EXPECT_EQ(copy.pose().facingRight, c.facingRight);
        EXPECT_EQ(copy.pose().state, PetState::fall);
        // Whatever the throw, the pet lands somewhere real.
        EngineHarness flight(h.world);
        flight.engine = copy;
        // The clock has to continue from the copied engine's last beat, or the first step would
        // span the wrong length of time.
        flight.now = inside(copy).lastAdvance;
        ASSERT_TRUE(flight.runUntil([](const BehaviorEngine& en) { return !en.isAirborne(); }, 5));
        EXPECT_TRUE(flight.position().isFinite());
    }
    // Neither drag nor throw does anything to a pet that is not held.
    EngineHarness free(floorWorld());
    const Snapshot before(free.engine);
    free.engine.drag(Point{10, 10}, free.world);
    free.engine.endDrag(Velocity{100, 100});
    EXPECT_EQ(Snapshot(free.engine), before);
}

// Unlike a throw, a drop needs no beginDrag, starts at zero velocity and leaves byUser false. It
// discards a waiting journey, so the pet does not run off after landing. A point with one NaN
// coordinate is refused whole, even in mid-fall.
TEST(EngineHandling, PuttingDownFallsFromThePointKeepingTheFacing) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    inside(e).pose.facingRight = false;
    inside(e).afterLanding = Journey{500, Gait::run, arrival::Rest{}};
    e.drop(Point{600, 400});
    EXPECT_EQ(h.position(), (Point{600, 400}));
    EXPECT_EQ(inside(e).activity, (Activity{activity::Falling{Velocity{}, false}}));
    EXPECT_FALSE(e.pose().facingRight);
    EXPECT_FALSE(inside(e).afterLanding);
    e.drop(Point{kNaN, 0});
    EXPECT_EQ(h.position(), (Point{600, 400}));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& en) { return !en.isAirborne(); }, 3));
    EXPECT_EQ(h.position(), (Point{600, 0}));
}

// The call is for x 1500, but the floor ends at 1000, so the journey that waits for the landing
// already has its goal cut to 1000.
TEST(EngineHandling, CalledOverFromAWindowEdgeItJumpsDownAndRuns) {
    const Surface top{100, {100, 400}, 0.0};
    EngineHarness h(floorWorld(1000, top));
    ASSERT_TRUE(testing::onLedge(h, {300, 100}));
    inside(h.engine).pose.prop = Prop{Prop::Kind::ball, {10, 0}};
    // The call comes one second ahead of the harness clock, and the engine takes over that time.
    // h.now must catch up below, or the next beat would run backwards.
    h.engine.comeHere(1500, h.now + 1, h.world);
    EXPECT_EQ(inside(h.engine).lastAdvance, h.now + 1);
    EXPECT_FALSE(h.engine.pose().prop);
    EXPECT_EQ(h.kind(), ActivityKind::jumping);
    EXPECT_EQ(inside(h.engine).afterLanding, (Journey{1000, Gait::run, arrival::Rest{}}));
    h.now += 1;
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.pose().state == PetState::run; }, 2));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return kindOf(e) == ActivityKind::resting; }, 10));
    EXPECT_EQ(h.position(), (Point{1000, 0}));
}

// Falling asleep passes through LyingDown for 2 s, whose true flag carries on into Sleeping.
// Waking passes through Stretching for 1 s, here with no greeting to follow. Waking a pet that is
// already awake changes nothing.
TEST(EngineHandling, SleepingOnRequestAndWaking) {
    EngineHarness h(floorWorld());
    BehaviorEngine& e = h.engine;
    const Snapshot awake(e);
    e.wake(h.now);
    EXPECT_EQ(Snapshot(e), awake);

    e.sleepNow(h.now);
    EXPECT_EQ(inside(e).activity, (Activity{activity::LyingDown{h.now + 2, true}}));
    EXPECT_EQ(e.pose().state, PetState::lie);
    h.run(2.1);
    EXPECT_EQ(inside(e).activity, (Activity{activity::Sleeping{true}}));
    EXPECT_TRUE(e.isDozing());

    e.wake(h.now);
    EXPECT_EQ(inside(e).activity, (Activity{activity::Stretching{h.now + 1, std::nullopt}}));
    // Without a greeting it yawns and then rests where it is.
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& en) { return kindOf(en) == ActivityKind::resting; }, 3));
    EXPECT_EQ(h.position(), (Point{200, 0}));

    // A pet acting a sleep cue falls asleep at once.
    inside(e).activity = activity::Acting{h.now + 10};
    inside(e).pose.state = PetState::cuddle;
    inside(e).pose.repeats = true;
    e.sleepNow(h.now);
    EXPECT_EQ(inside(e).activity, (Activity{activity::Sleeping{true}}));
    EXPECT_EQ(e.pose().state, PetState::sleep);
    EXPECT_TRUE(e.pose().repeats);
}

TEST(EngineHandling, PawingAndReachingUpAtAHoveringPointer) {
    // The pet stands at (200, 0) with a body half width of 40.
    HarnessOptions options;
    options.now = 0;
    EngineHarness h(floorWorld(), options);
    inside(h.engine).activity = activity::Resting{1000};
    h.input.cursor = {248, 20};  // 1.2 half widths to the side, half a half width up
    h.run(0.5);
    EXPECT_EQ(h.kind(), ActivityKind::resting);
    h.run(0.2);
    EXPECT_EQ(h.engine.pose().state, PetState::paw);
    EXPECT_TRUE(h.engine.pose().repeats);
    EXPECT_TRUE(h.engine.pose().facingRight);
    // It fires again only after the pointer has left and stayed again.
    inside(h.engine).activity = activity::Resting{1000};
    h.run(1);
    EXPECT_EQ(h.kind(), ActivityKind::resting);
    h.input.cursor = {232, 20};  // 0.8 half widths aside: in neither zone
    h.step();
    EXPECT_FALSE(inside(h.engine).pawSince);
    EXPECT_FALSE(inside(h.engine).reachSince);
    h.input.cursor = {248, 20};
    h.run(0.7);
    EXPECT_EQ(h.kind(), ActivityKind::performing);

    EngineHarness above(floorWorld(), options);
    inside(above.engine).activity = activity::Resting{1000};
    above.input.cursor = {210, 100};  // 2.5 half widths above the anchor
    above.run(0.9);
    EXPECT_EQ(above.engine.pose().state, PetState::trick);
    // Infinity marks a reach that has fired: the time since then can never grow to the required
    // wait, yet the field stays set until the pointer leaves.
    EXPECT_EQ(inside(above.engine).reachSince, kInf);
}

// preyWasBelow remembers that the pointer is already in the zone, so a random value is drawn on
// entry and none while it stays. The first second uses 0.9 alone; leaving clears the flag, and the
// return draws 0.1, which starts the ambush.
TEST(EngineHandling, AnAmbushFromALedgeIsConsideredOncePerSighting) {
    const Surface top{300, {100, 600}, 100.0};
    HarnessOptions options;
    options.start = {300, 300};
    options.rng = Rng::scripted({0.9, 0.1});  // first sighting: no; second: yes
    EngineHarness h(floorWorld(1000, top), options);
    inside(h.engine).isOnPlatform = true;
    inside(h.engine).activity = activity::Resting{h.now + 1000};
    h.input.cursor = {450, 40};  // below and ahead, low over the floor
    h.run(1);
    EXPECT_EQ(inside(h.engine).generator.scriptRemaining(), 1u);
    EXPECT_TRUE(inside(h.engine).preyWasBelow);
    h.input.cursor = {450, 200};  // out of the zone
    h.step();
    EXPECT_FALSE(inside(h.engine).preyWasBelow);
    h.input.cursor = {450, 40};
    h.step();
    EXPECT_EQ(h.engine.pose().state, PetState::peek);
    EXPECT_EQ(inside(h.engine).prey, 450 - 0.6 * 40);
    EXPECT_EQ(inside(h.engine).ambushedAt, h.now);
    EXPECT_EQ(std::get<activity::Performing>(inside(h.engine).activity).then, (Arrival{arrival::Hunt{hunt::Plunge{}}}));
}

// A crouching pet turns toward the pointer, and the goal of the pounce is set when the crouch
// ends, from where the pointer is by then. Hence the move from 200 to 500 reverses the jump.
TEST(EngineHandling, CrouchThenPounceShortOfThePointer) {
    EngineHarness h(floorWorld(1000), {.start = {300, 0}});
    inside(h.engine).activity = activity::Crouching{h.now + 0.5};
    inside(h.engine).pose.state = PetState::wiggle;
    h.input.cursor = {200, 30};
    h.step();
    EXPECT_FALSE(h.engine.pose().facingRight);
    h.input.cursor = {500, 30};
    h.run(0.5);
    const auto& jump = std::get<activity::Jumping>(inside(h.engine).activity);
    // Short of the pointer by 0.6 half widths (476), but no farther than the jump reach.
    EXPECT_EQ(jump.to, (Point{300 + 120, 0}));
    EXPECT_TRUE(std::holds_alternative<landing::Floor>(jump.landing));

    // Here the crouch expires at once. Stopping 24 short of 200 gives 224, a jump of 76 from 300,
    // so the reach of 120 does not cut it.
    EngineHarness near(floorWorld(1000), {.start = {300, 0}});
    inside(near.engine).activity = activity::Crouching{near.now};
    near.input.cursor = {200, 30};
    near.step();
    EXPECT_EQ(std::get<activity::Jumping>(inside(near.engine).activity).to, (Point{200 + 24, 0}));

    EngineHarness far(floorWorld(1000), {.start = {300, 0}});
    inside(far.engine).activity = activity::Crouching{far.now + 0.5};
    far.input.cursor = {300, 301};  // beyond twice the cursor radius
    far.step();
    EXPECT_EQ(far.kind(), ActivityKind::resting);
}

}  // namespace
}  // namespace pelto
