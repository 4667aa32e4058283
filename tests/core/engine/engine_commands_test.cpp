/*
 * Exercises the requests that can be made of the pet: perform() with a Command, and climb(),
 * askForBreak(), watchWork(), begForFood() and investigate(). Refusals are tested by copying the
 * engine first and comparing the copy through sameState() afterwards. Accepted requests are
 * checked at their first activity and then often followed through the later links with runUntil()
 * or runToRest(), each under a time limit. Where the engine would choose at random, a test pins
 * the range to one value or tries several seeds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_scenario.hpp"
#include "tests/support/engine_trace.hpp"

namespace pelto {
namespace {

using namespace testing;

// A ledge 100 points up over x 100...400: within jump reach of the floor.
const Surface kLedge{100, {100, 400}, 0};

// Turns gifts on because Command::gift is refused without them, so the tests that go through all
// commands can share one setup.
HarnessOptions giftBringer(double x = 200, double y = 0) {
    HarnessOptions options;
    options.start = {x, y};
    options.config.bringsGift = true;
    return options;
}

std::string nameOf(Command command) { return std::string(toString(command)); }

// With nothing tweaked, on a bare floor, each command but knock is accepted, as knock needs a
// ledge. The added rows take something away, such as clips, the kneading time or the gift setting,
// and the last one supplies the ledge.
TEST(Commands, EachGuardAcceptsOrRefusesAndARefusalChangesNothing) {
    struct Case {
        Command command;
        std::function<void(HarnessOptions&)> tweak;
        bool ledge;
        bool accepted;
    };
    std::vector<Case> cases;
    for (Command command : allCases<Command>()) {
        cases.push_back({command, nullptr, false, command != Command::knock});
    }
    cases.push_back({Command::yawn, [](HarnessOptions& o) { o.durations = plainDurations(); }, false, false});
    cases.push_back({Command::peek, [](HarnessOptions& o) { o.durations = plainDurations(); }, false, false});
    cases.push_back({Command::knead, [](HarnessOptions& o) { o.config.kneadDuration = 0; }, false, false});
    cases.push_back({Command::gift, [](HarnessOptions& o) { o.config.bringsGift = false; }, false, false});
    cases.push_back({Command::knock, nullptr, true, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.command) + (c.ledge ? " with a ledge" : ""));
        HarnessOptions options = giftBringer();
        // Calling an empty std::function throws, so rows without a tweak must be skipped here.
        if (c.tweak) c.tweak(options);
        EngineHarness h(c.ledge ? floorWorld(1000, kLedge) : floorWorld(1000), options);
        // The engine is copied by value, which gives a snapshot to hold a refusal against.
        const BehaviorEngine before = h.engine;
        EXPECT_EQ(h.engine.perform(c.command, 500, h.now + 1, h.world), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(sameState(before, h.engine));
        }
    }
}

// Fresh pets are made for each command, so one wrongly accepted command cannot disturb the check
// of the next.
TEST(Commands, AllAreRefusedInTheAirOrWhileDragged) {
    for (Command command : allCases<Command>()) {
        SCOPED_TRACE(nameOf(command));
        EngineHarness jumping(floorWorld(1000, kLedge), giftBringer());
        ASSERT_TRUE(testing::pouncing(jumping, 324));
        EngineHarness dragged(floorWorld(1000, kLedge), giftBringer());
        dragged.engine.beginDrag();
        for (EngineHarness* h : {&jumping, &dragged}) {
            const BehaviorEngine before = h->engine;
            EXPECT_FALSE(h->engine.perform(command, 500, h->now + 1, h->world));
            EXPECT_TRUE(sameState(before, h->engine));
        }
    }
}

// Each row is the very first activity and pose, read before a beat has run. The ledge is there so
// that knock can be accepted, and the gift setting so that gift can.
TEST(Commands, EachStartsItsPoseAndComesBackToRest) {
    struct Case {
        Command command;
        ActivityKind kind;
        PetState state;
    };
    const Case cases[] = {
        {Command::sit, ActivityKind::posing, PetState::sit},
        {Command::groom, ActivityKind::posing, PetState::groom},
        {Command::stretch, ActivityKind::performing, PetState::stretch},
        {Command::yawn, ActivityKind::performing, PetState::yawn},
        {Command::rollOver, ActivityKind::posing, PetState::bellyUp},
        {Command::knead, ActivityKind::performing, PetState::knead},
        {Command::nap, ActivityKind::posing, PetState::sleep},
        {Command::walk, ActivityKind::walking, PetState::walk},
        {Command::zoom, ActivityKind::walking, PetState::run},
        {Command::sniff, ActivityKind::performing, PetState::sniff},
        {Command::peek, ActivityKind::performing, PetState::peek},
        {Command::gift, ActivityKind::walking, PetState::carry},
        {Command::hunt, ActivityKind::performing, PetState::react},
        {Command::knock, ActivityKind::walking, PetState::walk},  // to the ledge first
        {Command::spook, ActivityKind::performing, PetState::startle},
        {Command::greet, ActivityKind::stretching, PetState::stretch},
        {Command::tapWindow, ActivityKind::reacting, PetState::react},  // no window anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.command));
        EngineHarness h(floorWorld(1000, kLedge), giftBringer());
        BehaviorEngine& e = h.engine;
        ASSERT_TRUE(e.perform(c.command, 700, h.now, h.world));
        EXPECT_EQ(h.kind(), c.kind);
        EXPECT_EQ(e.pose().state, c.state);
        // A command whose chain never ended would leave the pet stuck; 200 seconds is the limit
        // for the whole way back to rest.
        EXPECT_TRUE(runToRest(h, 200).rested);
    }
}

// Feeding supplies a prop and the pending walk is planted by hand, so both leftovers exist before
// the command. If the old walk stayed in afterLanding, it could start after a later landing that
// has nothing to do with it.
TEST(Commands, AnAcceptedCommandDropsThePendingWalkAndClearsTheProps) {
    EngineHarness h(floorWorld(1000), giftBringer());
    BehaviorEngine& e = h.engine;
    e.feed(h.now, h.world);
    inside(e).afterLanding = Journey{600, Gait::walk, arrival::Rest{}};
    ASSERT_TRUE(e.pose().prop);
    ASSERT_TRUE(e.perform(Command::sit, 0, h.now + 1, h.world));
    EXPECT_FALSE(e.pose().prop);
    EXPECT_FALSE(inside(e).afterLanding);
    // The command's own time becomes the last beat, so the next step is measured from there.
    EXPECT_EQ(inside(e).lastAdvance, h.now + 1);
}

// The pointer at 1400 is past the floor's end, so the pet stops at 1000. The drop point is not
// clamped again: the mouse lies one half width ahead, at 1000 + 40 = 1040.
TEST(Commands, GiftIsCarriedToThePointerAndDroppedThere) {
    EngineHarness h(floorWorld(1000), giftBringer());
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.perform(Command::gift, 1400, h.now, h.world));
    h.step();
    ASSERT_TRUE(e.pose().prop);
    EXPECT_EQ(e.pose().prop->kind, Prop::Kind::mouse);  // in its mouth on the way
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::react; }, 10));
    EXPECT_EQ(e.pose().position.x, 1000);  // the pointer's x clamped onto the floor
    EXPECT_EQ(*e.pose().prop, (Prop{Prop::Kind::mouse, {1040, 0}}));
}

TEST(Commands, TapWindowGoesToTheNearestWallEvenFromALedge) {
    // A window standing on the left floor of the desk: its left side is at 250,
    // and the pet taps from 1.1 half widths outside it.
    const World world = testing::deskWorld({Rect{250, 0, 300, 300}});
    EngineHarness floor(world, giftBringer(100));
    ASSERT_TRUE(floor.engine.perform(Command::tapWindow, 0, floor.now, floor.world));
    // 1.1 * 40 = 44 points left of the window's side at 250 gives the target of 206.
    EXPECT_EQ(inside(floor.engine).activity,
              Activity(activity::Walking{Journey{206, Gait::walk, arrival::Tap{250, false}}}));
    const auto chain = runToRest(floor, 20);
    EXPECT_TRUE(chain.rested);
    EXPECT_TRUE(inOrder(chain.states, {PetState::walk, PetState::paw}) ||
                inOrder(chain.states, {PetState::walk, PetState::rub}));

    EngineHarness ledge(world, giftBringer());
    ASSERT_TRUE(onLedge(ledge, {400, 300}));
    ASSERT_TRUE(ledge.engine.perform(Command::tapWindow, 0, ledge.now, ledge.world));
    EXPECT_EQ(ledge.kind(), ActivityKind::jumping);  // down first
    // The walk to the wall cannot start in the air, so it waits in afterLanding until the pet is
    // down.
    ASSERT_TRUE(inside(ledge.engine).afterLanding);
    EXPECT_EQ(inside(ledge.engine).afterLanding->then, Arrival(arrival::Tap{250, false}));
}

// From 600 the closest point of the ledge, which spans 100 to 400, is its right end, so the pet
// walks to 400 and mounts there. Having no ledge, being on one already and being dragged each lead
// to a refusal.
TEST(Climb, HeadsForTheFirstLedgeInReachFromTheFloorOnly) {
    EngineHarness h(floorWorld(1000, kLedge), giftBringer(600));
    ASSERT_TRUE(h.engine.climb(h.now, h.world));
    EXPECT_EQ(inside(h.engine).activity,
              Activity(activity::Walking{Journey{400, Gait::walk, arrival::Mount{{400, 100}}}}));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.isOnPlatform(); }, 10));

    EngineHarness bare(floorWorld(1000), giftBringer());
    EngineHarness up(floorWorld(1000, kLedge), giftBringer());
    ASSERT_TRUE(onLedge(up, {200, 100}));
    EngineHarness held(floorWorld(1000, kLedge), giftBringer());
    held.engine.beginDrag();
    for (EngineHarness* refused : {&bare, &up, &held}) {
        const BehaviorEngine before = refused->engine;
        EXPECT_FALSE(refused->engine.climb(refused->now, refused->world));
        EXPECT_TRUE(sameState(before, refused->engine));
    }
}

// From 200 on a floor of 0 to 1000 the right end is farther, so the first dash goes 320 points
// right, to 520, and the laps then alternate between there and the start.
TEST(Zoom, LapsDashBackAndForthStartingTowardTheFartherEnd) {
    HarnessOptions options = giftBringer();
    // Equal bounds fix the random number of laps at 3.
    options.config.zoomLaps = {3, 3};
    EngineHarness h(floorWorld(1000), options);
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.perform(Command::zoom, 0, h.now, h.world));
    std::vector<double> dashes;
    for (int beat = 0; beat < 30 * 20 && h.kind() != ActivityKind::resting; ++beat) {
        if (const auto* walking = std::get_if<activity::Walking>(&inside(e).activity)) {
            // One dash spans many beats, so a target is noted only when it changes. Neighboring
            // laps have different targets, so none is lost this way.
            if (dashes.empty() || dashes.back() != walking->journey.target) dashes.push_back(walking->journey.target);
        }
        h.step();
    }
    EXPECT_EQ(dashes, (std::vector<double>{520, 200, 520}));
    EXPECT_EQ(h.kind(), ActivityKind::resting);
}

// The spot that spooks the pet lies 120 to 200 points away. At 950 there are only 50 points of
// floor to the right, so it must be on the left, between 750 and 830, whatever the seed.
TEST(Spook, NearTheRightEndAlwaysBoltsLeftThenPouncesOnTheEmptySpotAndSits) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        HarnessOptions options = giftBringer(950);
        options.rng = Rng(seed);
        EngineHarness h(floorWorld(1000), options);
        BehaviorEngine& e = h.engine;
        ASSERT_TRUE(e.perform(Command::spook, 0, h.now, h.world));
        EXPECT_GE(inside(e).prey, 950 - 200);
        EXPECT_LE(inside(e).prey, 950 - 120);
        EXPECT_FALSE(e.pose().facingRight);
        EXPECT_EQ(e.pose().replay, 1);
        const auto chain = runToRest(h, 30);
        EXPECT_TRUE(chain.rested);
        EXPECT_TRUE(inOrder(chain.states, {PetState::startle, PetState::stalk, PetState::wiggle, PetState::jump,
                                           PetState::sit}));
    }
    // Without a startle clip the pet freezes in the idle pose instead.
    HarnessOptions options = giftBringer(500);
    options.durations = plainDurations();
    EngineHarness h(floorWorld(1000), options);
    ASSERT_TRUE(h.engine.perform(Command::spook, 0, h.now, h.world));
    EXPECT_EQ(h.engine.pose().state, PetState::idle);
    // The freeze is still a Performing step with a deadline, 0.6 seconds long, so the chain has
    // something to continue from even without the clip.
    EXPECT_EQ(std::get<activity::Performing>(inside(h.engine).activity).until, h.now + 0.6);
}

// The mouse starts one half width ahead of the pet, at (240, 20), and lands 120 points ahead at
// 320, which becomes the prey. Two rounds are fixed, so stalk, wiggle, jump and swat come twice,
// while the opening reaction comes once.
TEST(Hunt, FlicksAMouseOutStalksSpringsAndBatsItThenLeavesItLying) {
    HarnessOptions options = giftBringer();
    options.config.huntRounds = {2, 2};
    EngineHarness h(floorWorld(1000), options);
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.perform(Command::hunt, 0, h.now, h.world));
    ASSERT_EQ(inside(e).propFlights.size(), 1u);
    EXPECT_EQ(inside(e).propFlights[0].from, (Point{240, 20}));
    EXPECT_EQ(inside(e).propFlights[0].to, (Point{320, 0}));
    EXPECT_EQ(inside(e).propFlights[0].arc, 20);
    EXPECT_EQ(inside(e).prey, 320);
    EXPECT_EQ(inside(e).toyUntil, h.now + e.setup().config.toyLinger);
    EXPECT_EQ(e.pose().replay, 1);

    const auto chain = runToRest(h, 60);
    EXPECT_TRUE(chain.rested);
    EXPECT_TRUE(inOrder(chain.states, {PetState::react, PetState::stalk, PetState::wiggle, PetState::jump,
                                       PetState::swat, PetState::idle, PetState::stalk, PetState::wiggle,
                                       PetState::jump, PetState::swat, PetState::idle}));
    // The mouse outlives the rest and a new hunt goes straight for it.
    ASSERT_TRUE(e.pose().prop);
    const Prop mouse = *e.pose().prop;
    EXPECT_EQ(mouse.kind, Prop::Kind::mouse);
    h.step();
    ASSERT_TRUE(e.perform(Command::hunt, 0, h.now, h.world));
    // Still 1: no second reaction was played, because a mouse that already lies there needs no
    // flick.
    EXPECT_EQ(e.pose().replay, 1);
    EXPECT_EQ(inside(e).prey, mouse.position.x);
    EXPECT_NE(e.pose().state, PetState::react);
}

// huntStep() is called directly to reach the flick without the stalk and jump before it. Another
// 120 points to the right of 950 would leave the floor, so the mouse flies left to 950 - 120 = 830
// and the pet turns after it.
TEST(Hunt, NearTheEndTheMouseIsBattedBackOverThePet) {
    EngineHarness h(floorWorld(1000), giftBringer(950));
    BehaviorEngine& e = h.engine;
    inside(e).pose.prop = Prop{Prop::Kind::mouse, {980, 0}};
    inside(e).huntStep(hunt::Flick{1}, h.now, h.world);
    ASSERT_EQ(inside(e).propFlights.size(), 1u);
    EXPECT_EQ(inside(e).propFlights[0].to, (Point{830, 0}));
    EXPECT_FALSE(e.pose().facingRight);
    EXPECT_EQ(inside(e).activity, Activity(activity::Performing{h.now + 0.95, arrival::Rest{}}));
}

// The sitting time is random, so several seeds are held against its range and not against one
// exact value.
TEST(Hunt, BattingWithNoBatsLeftSitsTwoToFourSeconds) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        HarnessOptions options = giftBringer();
        options.rng = Rng(seed);
        EngineHarness h(floorWorld(1000), options);
        inside(h.engine).pose.prop = Prop{Prop::Kind::mouse, {260, 0}};
        inside(h.engine).huntStep(hunt::Bat{0}, h.now, h.world);
        EXPECT_EQ(h.engine.pose().state, PetState::sit);
        const double until = std::get<activity::Posing>(inside(h.engine).activity).until;
        EXPECT_GE(until, h.now + 2);
        EXPECT_LE(until, h.now + 4);
    }
}

// From the floor the knock is only noted in knocksAfterClimb while the pet makes its way up; the
// swat comes once it stands on the ledge.
TEST(Knock, FromTheFloorClimbsUpKnocksTheMouseDownAndGloats) {
    EngineHarness h(floorWorld(1000, kLedge), giftBringer());
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.perform(Command::knock, 0, h.now, h.world));
    EXPECT_TRUE(inside(e).knocksAfterClimb);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::swat; }, 10));
    EXPECT_TRUE(e.isOnPlatform());
    // The pet's place and facing are read here because the walk and the jump settle them. The
    // mouse appears 40 points ahead on the ledge, at height 100, and falls to 72 points ahead at
    // floor height.
    const double x = e.pose().position.x;
    const double side = e.pose().facingRight ? 1 : -1;
    EXPECT_EQ(*e.pose().prop, (Prop{Prop::Kind::mouse, {x + 40 * side, 100}}));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::peek; }, 5));
    ASSERT_EQ(inside(e).propFlights.size(), 1u);
    EXPECT_EQ(inside(e).propFlights[0].to, (Point{x + 72 * side, 0}));
    EXPECT_TRUE(runToRest(h, 10).rested);
    EXPECT_EQ(*e.pose().prop, (Prop{Prop::Kind::mouse, {x + 72 * side, 0}}));  // still lying below

    // Already on the ledge the knock starts at once.
    EngineHarness up(floorWorld(1000, kLedge), giftBringer());
    ASSERT_TRUE(onLedge(up, {200, 100}));
    ASSERT_TRUE(up.engine.perform(Command::knock, 0, up.now, up.world));
    EXPECT_EQ(up.engine.pose().state, PetState::swat);
}

// nudgesUntil is set once, when the request is accepted, and has to cover the run as well: 600 /
// 150 = 4 seconds plus 15 makes 19.
TEST(AskForBreak, ShowsTheCupForTheRunToThePointerAndTheNudge) {
    EngineHarness h(floorWorld(2000));
    BehaviorEngine& e = h.engine;
    const double start = h.now;
    ASSERT_TRUE(e.askForBreak(800, h.now, h.world));
    // 600 points at 150 points per second, then 15 seconds of nudging.
    EXPECT_EQ(inside(e).nudgesUntil, start + 19);
    EXPECT_TRUE(e.pose().asksForBreak);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::trick; }, 5));
    EXPECT_EQ(e.pose().position.x, 800);
    h.run(start + 18.95 - h.now);
    EXPECT_TRUE(e.pose().asksForBreak);
    h.run(0.1);
    EXPECT_FALSE(e.pose().asksForBreak);

    // Refused while busy, or while hearts from petting still show.
    EngineHarness busy(floorWorld(2000));
    busy.engine.perform(Command::sniff, 0, busy.now, busy.world);
    EngineHarness loved(floorWorld(2000));
    loved.engine.pet(loved.now);
    for (EngineHarness* other : {&busy, &loved}) {
        const BehaviorEngine before = other->engine;
        // Half a second after the petting the hearts still show, and that alone is enough for a
        // refusal.
        EXPECT_FALSE(other->engine.askForBreak(800, other->now + 0.5, other->world));
        EXPECT_TRUE(sameState(before, other->engine));
    }
}

// A sit lasts 1 second in this setup, so only the reports can keep the pet sitting through the 5
// seconds between them.
TEST(WatchWork, KeepsASittingPetSittingAndSendsAFreshWatcherUpALedge) {
    HarnessOptions options;
    options.config.sitDuration = {1, 1};
    EngineHarness h(floorWorld(1000), options);
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.perform(Command::sit, 0, h.now, h.world));
    for (int report = 0; report < 6; ++report) {
        e.watchWork(h.now, h.world);
        h.run(5);
        EXPECT_EQ(h.kind(), ActivityKind::posing);
        EXPECT_EQ(e.pose().state, PetState::sit);
    }
    // The last report is already 5 seconds old, so waiting a full watchLinger more goes well past
    // the end of the watch.
    h.run(e.setup().config.watchLinger);
    EXPECT_EQ(h.kind(), ActivityKind::resting);

    // Without a ledge a resting pet sits down to watch until watchesUntil.
    e.watchWork(h.now, h.world);
    EXPECT_EQ(inside(e).activity, Activity(activity::Posing{h.now + e.setup().config.watchLinger}));
    EXPECT_EQ(e.pose().state, PetState::sit);

    // With one in reach it heads for it first.
    EngineHarness ledge(floorWorld(1000, kLedge));
    ledge.engine.watchWork(ledge.now, ledge.world);
    ASSERT_EQ(ledge.kind(), ActivityKind::walking);
    EXPECT_TRUE(std::holds_alternative<arrival::Mount>(
        std::get<activity::Walking>(inside(ledge.engine).activity).journey.then));
}

// The pet at 200 turns right toward 500, reacts and then sits for giftDuration. That time counts
// from the beat on which the reaction ended, so the expected deadline uses h.now as runUntil()
// leaves it.
TEST(BegForFood, ReactsThenSitsAdmiringUnlessBusyOrLoved) {
    EngineHarness h(floorWorld(1000));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.begForFood(500, h.now));
    EXPECT_EQ(e.pose().replay, 1);
    EXPECT_EQ(e.pose().state, PetState::react);
    EXPECT_TRUE(e.pose().facingRight);
    EXPECT_FALSE(e.begForFood(500, h.now));  // busy reacting
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return kindOf(b) == ActivityKind::posing; }, 2));
    EXPECT_EQ(inside(e).activity, Activity(activity::Posing{h.now + e.setup().config.giftDuration}));
    EXPECT_EQ(e.pose().state, PetState::sit);
    EngineHarness loved(floorWorld(1000));
    loved.engine.pet(loved.now);
    EXPECT_FALSE(loved.engine.begForFood(500, loved.now + 1));
}

// One half width inside the ledge's ends at 100 and 400 gives 140 and 360. From 200 the first is
// 60 points away and the second 160, so 140 wins; from 380 it is 360, only 20 away.
TEST(Investigate, HeadsForTheNearerEndOfTheNewEdgeOneHalfInside) {
    struct Case {
        double petX;
        double target;
    };
    for (const Case& c : {Case{200, 140}, Case{380, 360}}) {
        // The edge is passed to investigate() and is not part of this world, so the target has to
        // come from the argument.
        EngineHarness h(floorWorld(1000), HarnessOptions{.start = {c.petX, 0}});
        ASSERT_TRUE(h.engine.investigate(kLedge, h.now, h.world));
        EXPECT_EQ(inside(h.engine).activity,
                  Activity(activity::Walking{Journey{c.target, Gait::walk, arrival::Inspect{kLedge}}}));
    }
    EngineHarness up(floorWorld(1000, kLedge));
    ASSERT_TRUE(onLedge(up, {200, 100}));
    EXPECT_FALSE(up.engine.investigate(kLedge, up.now, up.world));
    EngineHarness watching(floorWorld(1000));
    watching.engine.watchWork(watching.now, watching.world);
    // Refused although the pet is on the floor, where the same edge was accepted above: watching
    // work takes precedence over a new window.
    EXPECT_FALSE(watching.engine.investigate(kLedge, watching.now, watching.world));
}

}  // namespace
}  // namespace pelto
