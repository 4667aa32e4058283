/*
 * Checks the engine calls that describe a pet from outside and the ones that steer it through
 * cues. A cue given to follow makes the pet travel if it has a target, then act; cueProgress
 * reports how far that has come, and release or a click ends it. Most tests let the harness
 * advance its own clock and world and then read the result. Others write through inside() straight
 * into private state, to reach a situation without playing it out. The pet starts at x 200 on the
 * plain floor world, which is where many of the expected numbers come from.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::testing {
namespace {

// Used as the duration of an open-ended cue. The clock never catches up with infinity, so such a
// cue stays underway until something takes it away.
constexpr double kForever = std::numeric_limits<double>::infinity();

// Builds a cue from the fields these tests vary most. Without a target the pet acts where it
// stands. Gift, hearts, speed and the rest keep the defaults of Cue, and a test that needs them
// sets them on the returned value.
Cue cueOf(PetState state, double duration, std::optional<double> target = std::nullopt,
          Cue::Stride stride = Cue::Stride::walk) {
    Cue cue;
    cue.state = state;
    cue.duration = duration;
    cue.target = target;
    cue.stride = stride;
    return cue;
}

// Activity and pose state are set by hand for each row, with no step in between, so asCompanion
// must derive its answer from these two alone. The two Acting rows differ in nothing but the pose
// state: cuddle counts as having a bed, sit does not.
TEST(EngineAsCompanion, ReportsBedsAndSettlingByActivity) {
    EngineHarness h(floorWorld(1400));
    BehaviorEngine& pet = h.engine;
    struct Case {
        const char* what;
        Activity activity;
        PetState state;
        bool settled;
        std::optional<double> bedX;
    };
    // A bed is where the pet sleeps or is about to: the journey's target (600) while it walks
    // there to sleep, its own x (200) once it kneads, lies or acts a sleep. A walk that ends in
    // rest has no bed, although its target is also 600.
    const Case cases[] = {
        {"resting", activity::Resting{200}, PetState::idle, false, std::nullopt},
        {"posing", activity::Posing{200}, PetState::sit, true, std::nullopt},
        {"walking to bed", activity::Walking{Journey{600, Gait::walk, arrival::Sleep{}}}, PetState::walk, false, 600},
        {"walking home", activity::Walking{Journey{600, Gait::walk, arrival::Rest{}}}, PetState::walk, false,
         std::nullopt},
        {"kneading before settling", activity::Performing{200, arrival::Settle{}}, PetState::knead, true, 200},
        {"lying down", activity::LyingDown{200, false}, PetState::lie, true, 200},
        {"acting a sleep", activity::Acting{200}, PetState::cuddle, true, 200},
        {"acting a sit", activity::Acting{200}, PetState::sit, true, std::nullopt},
        {"falling", activity::Falling{}, PetState::fall, false, std::nullopt},
    };
    for (const Case& c : cases) {
        inside(pet).activity = c.activity;
        inside(pet).pose.state = c.state;
        const Companion me = pet.asCompanion();
        EXPECT_EQ(me.isSettled, c.settled) << c.what;
        EXPECT_EQ(me.bedX, c.bedX) << c.what;
        EXPECT_EQ(me.position, pet.pose().position) << c.what;
        EXPECT_EQ(me.bodyHalfWidth, kBodyHalfWidth) << c.what;
        // The three moving rows are picked out by label. Wrapping the literal in std::string
        // compares the text; comparing two const char pointers would compare addresses. Renaming
        // one of these rows means changing its name here too.
        EXPECT_EQ(me.isStill, c.what != std::string("walking to bed") && c.what != std::string("walking home") &&
                                  c.what != std::string("falling"))
            << c.what;
    }
    // Rummaging is reported in two situations: while the pet is still on its way to rummage, and
    // while tipsUntil lies in the future, even if the activity itself is just posing.
    inside(pet).activity = activity::Walking{Journey{600, Gait::walk, arrival::Rummage{rummage::FindBone{}}}};
    EXPECT_TRUE(pet.asCompanion().isRummaging);
    inside(pet).activity = activity::Posing{200};
    inside(pet).tipsUntil = inside(pet).lastAdvance + 1;
    EXPECT_TRUE(pet.asCompanion().isRummaging);
}

// Starts from a pet that is known to be free and spoils one condition at a time, so a false result
// can be blamed on that condition alone.
TEST(EngineIsFree, OnlyAnIdlePetWithoutPropsBadgesOrPointer) {
    EngineHarness h(floorWorld(1400));
    h.step();
    EXPECT_TRUE(h.engine.isFree());
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; they get
        // the engine to change as an argument.
        void (*spoil)(BehaviorEngine&);
    };
    for (const Case& c : {
             // Deadlines are set relative to lastAdvance, the engine's own latest time, so they
             // are still running when isFree is asked without another step.
             Case{"hearts", [](BehaviorEngine& e) { inside(e).lovedUntil = inside(e).lastAdvance + 0.1; }},
             Case{"asks for a break", [](BehaviorEngine& e) { inside(e).nudgesUntil = inside(e).lastAdvance + 0.1; }},
             Case{"trash tip", [](BehaviorEngine& e) { inside(e).tipsUntil = inside(e).lastAdvance + 0.1; }},
             Case{"pointer near", [](BehaviorEngine& e) { inside(e).cursorWasNear = true; }},
             Case{"a prop", [](BehaviorEngine& e) { inside(e).pose.prop = Prop{Prop::Kind::ball, {}}; }},
             Case{"reacting",
                  [](BehaviorEngine& e) { inside(e).activity = activity::Reacting{inside(e).lastAdvance + 1}; }},
         }) {
        // Each case works on a copy, which keeps h.engine free for the next one.
        BehaviorEngine pet = h.engine;
        c.spoil(pet);
        EXPECT_FALSE(pet.isFree()) << c.what;
    }
}

// The stride picks the gait of the approach, except that a gift turns a run into a carry. The
// arrival holds the complete cue, so what the pet does at the target is settled when the journey
// starts.
TEST(EngineFollow, GoesByTheCuesStrideThenActs) {
    struct Case {
        Cue::Stride stride;
        bool gift;
        Gait gait;
    };
    for (const Case& c : {Case{Cue::Stride::walk, false, Gait::walk}, Case{Cue::Stride::run, false, Gait::run},
                          Case{Cue::Stride::run, true, Gait::carry}, Case{Cue::Stride::stalk, false, Gait::stalk}}) {
        EngineHarness h(floorWorld(1400));
        Cue cue = cueOf(PetState::sit, 2, 500, c.stride);
        cue.gift = c.gift;
        h.engine.follow(cue, h.now, h.world);
        const auto* walking = std::get_if<activity::Walking>(&inside(h.engine).activity);
        ASSERT_TRUE(walking);
        EXPECT_EQ(walking->journey, (Journey{500, c.gait, arrival::Act{cue}}));
        // The approach already counts as underway, before the pet has begun to act.
        EXPECT_EQ(h.engine.cueProgress(), CueProgress::underway);
        ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.isActing(); }, 20));
        EXPECT_DOUBLE_EQ(h.position().x, 500);
        EXPECT_EQ(h.engine.pose().state, PetState::sit);
        EXPECT_TRUE(h.engine.pose().plain);
        // With a gift and no meal, the prop shown while acting is the mouse.
        if (c.gift) {
            ASSERT_TRUE(h.engine.pose().prop);
            EXPECT_EQ(h.engine.pose().prop->kind, Prop::Kind::mouse);
        }
    }
}

// At speed 30 the pet gets from 200 to 230 in one second. A target just 0.3 away is not worth a
// walk: the pet acts at once and stays at exactly 200 instead of being moved to 200.3.
TEST(EngineFollow, ACueSpeedPacesTheWalkAndAShortTargetActsAtOnce) {
    EngineHarness h(floorWorld(1400));
    Cue cue = cueOf(PetState::sit, 2, 500);
    cue.speed = 30;
    h.engine.follow(cue, h.now, h.world);
    h.run(1);
    EXPECT_NEAR(h.position().x, 230, 0.01);

    EngineHarness near(floorWorld(1400));
    near.engine.follow(cueOf(PetState::groom, 2, 200.3), near.now, near.world);
    EXPECT_TRUE(near.engine.isActing());
    EXPECT_DOUBLE_EQ(near.position().x, 200);
}

// A target of 600 is pulled back to 360, the end of the floor the pet stands on. Walking and
// leaping are both tried, since neither way of travelling may carry the pet off its surface.
TEST(EngineFollow, KeepsTheTargetOnThePetsOwnFloor) {
    // The left floor ends at 360; the Dock top beyond it is another surface.
    for (const Cue::Stride stride : {Cue::Stride::walk, Cue::Stride::leap}) {
        EngineHarness h(deskWorld());
        h.engine.follow(cueOf(PetState::sit, 2, 600, stride), h.now, h.world);
        ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.isActing(); }, 10)) << toString(stride);
        EXPECT_EQ(h.position(), (Point{360, 0})) << toString(stride);
    }
}

// The cue is underway from take-off, and the pet does not act until it has reached 300 exactly,
// wherever the leap came down.
TEST(EngineFollow, LeapsThenWalksOnToTheTarget) {
    EngineHarness h(floorWorld(1400));
    h.engine.follow(cueOf(PetState::idle, 0.3, 300, Cue::Stride::leap), h.now, h.world);
    EXPECT_EQ(kindOf(h.engine), ActivityKind::jumping);
    EXPECT_EQ(h.engine.cueProgress(), CueProgress::underway);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.isActing(); }, 3));
    EXPECT_DOUBLE_EQ(h.position().x, 300);
}

// The cue has no target, so follow applies the whole pose before it returns and no step is needed
// before the checks. Facing is an x to look toward, not a direction: 100 lies left of the pet at
// 200, so it faces left.
TEST(EngineFollow, ActsWithItsFacingHeartsVoiceGiftAndMeal) {
    EngineHarness h(floorWorld(1400));
    Cue cue = cueOf(PetState::rub, 2);
    cue.facing = 100;
    cue.hearts = true;
    cue.voiced = true;
    cue.gift = true;
    cue.meal = true;
    h.engine.follow(cue, h.now, h.world);
    const auto& pose = h.engine.pose();
    EXPECT_FALSE(pose.facingRight);
    EXPECT_TRUE(pose.hearts);
    EXPECT_EQ(pose.replay, 1);
    EXPECT_TRUE(pose.repeats);
    // The bowl wins over the mouse, at the eating reach in front of the pet.
    EXPECT_EQ(pose.prop, (Prop{Prop::Kind::bowl, {200 - 40 * 0.92, 0}}));
    h.run(1);
    EXPECT_TRUE(h.engine.pose().hearts);

    // A later step of the scene keeps the bowl; handing the pet back clears it.
    h.engine.follow(cueOf(PetState::eat, 2), h.now, h.world);
    EXPECT_EQ(h.engine.pose().prop->kind, Prop::Kind::bowl);
    h.engine.release(h.now);
    EXPECT_FALSE(h.engine.pose().prop);
    EXPECT_EQ(kindOf(h.engine), ActivityKind::resting);

    // A ball from before the scene does not survive a cast.
    inside(h.engine).pose.prop = Prop{Prop::Kind::ball, {}};
    h.engine.follow(cueOf(PetState::sit, 2), h.now, h.world);
    EXPECT_FALSE(h.engine.pose().prop);
}

// A cue of 2 seconds is finished at its end, but the pet holds it for about 45 seconds more so
// that a next cue can follow on. At 44.8 seconds it is still finished; 0.3 later, at 45.1, it is
// gone and the pet rests.
TEST(EngineCueProgress, RunsFromUnderwayToFinishedThenLingers) {
    EngineHarness h(floorWorld(1400));
    h.engine.follow(cueOf(PetState::sit, 2), h.now, h.world);
    const double end = h.now + 2;
    // The predicate ignores the engine and watches the harness clock, captured by reference, to
    // stop at the first step at or past the end.
    ASSERT_TRUE(h.runUntil([&](const BehaviorEngine&) { return h.now >= end; }, 3));
    EXPECT_EQ(h.engine.cueProgress(), CueProgress::finished);
    h.run(44.8);
    EXPECT_EQ(h.engine.cueProgress(), CueProgress::finished);
    h.run(0.3);
    EXPECT_EQ(h.engine.cueProgress(), CueProgress::none);
    EXPECT_EQ(kindOf(h.engine), ActivityKind::resting);

    // Open-ended cues never finish; a click takes the cue away.
    h.engine.follow(cueOf(PetState::sit, kForever), h.now, h.world);
    h.run(100);
    EXPECT_EQ(h.engine.cueProgress(), CueProgress::underway);
    h.engine.click(h.now);
    EXPECT_EQ(h.engine.cueProgress(), CueProgress::none);
    // Once the click has removed the cue, release has nothing to hand back and must leave the
    // activity as the click set it. The copy is the state to compare with.
    const BehaviorEngine clicked = h.engine;
    h.engine.release(h.now);
    EXPECT_EQ(inside(h.engine).activity, inside(clicked).activity);
}

// Releasing in mid-air does not break off the jump. It drops what was to happen after the landing,
// so the pet comes down and never begins the cue's act.
TEST(EngineRelease, LetsAJumpingPetLandAndRestByItself) {
    EngineHarness h(floorWorld(1400));
    h.engine.follow(cueOf(PetState::idle, 5, 320, Cue::Stride::leap), h.now, h.world);
    h.step();
    h.engine.release(h.now);
    EXPECT_EQ(kindOf(h.engine), ActivityKind::jumping);
    EXPECT_FALSE(inside(h.engine).afterLanding);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return !e.isAirborne(); }, 2));
    EXPECT_FALSE(h.engine.isActing());
    EXPECT_EQ(h.engine.cueProgress(), CueProgress::none);
}

TEST(EngineSleepOn, TurnsAnActedSleepIntoRealSleepThatWakesWithTheUser) {
    EngineHarness h(floorWorld(1400));
    h.engine.sleepOn(400);  // not acting: nothing
    EXPECT_FALSE(h.engine.isAsleep());

    h.engine.follow(cueOf(PetState::cuddle, 60), h.now, h.world);
    // The change to real sleep comes at 300 seconds of user idleness: at 299 the pet merely acts a
    // sleep and counts as dozing, at 300 it is asleep.
    h.input.userIdle = 299;
    h.step();
    EXPECT_TRUE(h.engine.isActing());
    EXPECT_TRUE(h.engine.isDozing());
    h.input.userIdle = 300;
    h.step();
    EXPECT_TRUE(h.engine.isAsleep());
    EXPECT_FALSE(h.engine.sleepsOnRequest());
    EXPECT_EQ(h.engine.pose().state, PetState::sleep);
    // dozedAt keeps the idle time at which sleep set in. Growing idleness, as in the 310 below,
    // leaves the pet asleep; a fall to 0.5 means the user did something and wakes it.
    EXPECT_EQ(inside(h.engine).dozedAt, 300);
    h.input.userIdle = 310;
    h.run(1);
    EXPECT_TRUE(h.engine.isAsleep());
    // The user's next input wakes it.
    h.input.userIdle = 0.5;
    h.step();
    EXPECT_EQ(kindOf(h.engine), ActivityKind::stretching);

    // Contrast to the sleep above: sleep begun through sleepNow is marked as requested, sleep that
    // grew out of a cue is not.
    h.engine.sleepNow(h.now);
    EXPECT_TRUE(h.engine.sleepsOnRequest());
}

// The same x of 900 is a stroll goal when the walk ends in rest and none when comeHere sends the
// pet there, so the purpose of the walk decides, not its target.
TEST(EngineStrollGoal, OnlyAPlainWalkToRest) {
    EngineHarness h(floorWorld(1400));
    EXPECT_EQ(h.engine.strollGoal(), std::nullopt);
    inside(h.engine).walk(Journey{900, Gait::walk, arrival::Rest{}});  // a stroll, as chance picks one
    EXPECT_EQ(h.engine.strollGoal(), 900);
    h.engine.comeHere(900, h.now, h.world);
    EXPECT_EQ(h.engine.strollGoal(), std::nullopt);
    h.input.userIdle = 1000;
    h.step();  // off to bed
    // Makes sure the pet really is walking, or the missing goal below would prove nothing.
    ASSERT_EQ(h.kind(), ActivityKind::walking);
    EXPECT_EQ(h.engine.strollGoal(), std::nullopt);
}

// The ledge is at height 100 and spans x 400 to 1000. A point must match its height and lie within
// its span, or climb returns false.
TEST(EngineClimbTo, MountsTheLedgeThePointNames) {
    const Surface top{100, {400, 1000}, 0};
    EngineHarness h(floorWorld(1400, top));
    EXPECT_FALSE(h.engine.climb(Point{700, 160}, h.now, h.world));  // no ledge at that height
    EXPECT_FALSE(h.engine.climb(Point{1100, 100}, h.now, h.world));  // beyond the ledge
    ASSERT_TRUE(h.engine.climb(Point{700, 100}, h.now, h.world));
    // Waits for both conditions, because the pet may be idle on the floor before it gets up.
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& e) { return e.isOnPlatform() && e.isIdle(); }, 10));
    EXPECT_DOUBLE_EQ(h.position().y, 100);
    EXPECT_DOUBLE_EQ(h.position().x, 400);  // where its approach meets the ledge
    EXPECT_FALSE(h.engine.climb(Point{700, 100}, h.now, h.world));  // already up
}

}  // namespace
}  // namespace pelto::testing
