/*
 * Checks how the pet plays with each toy, from setting the toy down to the rest afterwards. A call
 * to play puts the prop in the world and starts a walk or a pursuit; from there play steps follow
 * one another, a held pose naming in its then field the step to run when its time is up. Some
 * tests step the harness until a state shows and look at the pose, others reach through inside to
 * plant a prop or run a single step. Distances are written as multiples of the body half width, 40
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/engine_trace.hpp"

namespace pelto {
namespace {

using namespace testing;

std::string nameOf(Plaything toy) { return std::string(toString(toy)); }

// With a half width of 40, a pet at 200 gets the box at 200 + 120 = 320 and walks to 320 - 68 =
// 252. From 950 the box would stand at 1070, past the floor's end at 1000, so it goes behind at
// 950 - 120 = 830 and the pet stops on its right, at 830 + 68 = 898.
TEST(Toys, TheToyGoesWhereThereIsRoomAndThePetWalksToItsNearSide) {
    struct Case {
        double petX;
        double boxX;
        double target;
    };
    // Three half widths in front, or behind when the floor ends sooner; the pet
    // stops 1.7 half widths short of the box on its own side.
    for (const Case& c : {Case{200, 320, 252}, Case{950, 830, 898}}) {
        EngineHarness h(floorWorld(1000), startingAt(c.petX));
        ASSERT_TRUE(h.engine.play(Plaything::box, h.now, h.world));
        EXPECT_EQ(*h.engine.pose().prop, (Prop{Prop::Kind::box, {c.boxX, 0}}));
        // Comparing the whole activity also pins the arrival: the hop into the box travels with
        // the journey and runs only once the pet gets there.
        EXPECT_EQ(inside(h.engine).activity,
                  Activity(activity::Walking{Journey{c.target, Gait::walk, arrival::Play{play::HopIn{Plaything::box}}}}));
    }
}

TEST(Toys, EachToyIsPlayedThroughToRest) {
    struct Case {
        Plaything toy;
        std::vector<PetState> states;
    };
    const Case cases[] = {
        {Plaything::box, {PetState::walk, PetState::jump, PetState::sit, PetState::jump}},
        {Plaything::post, {PetState::walk, PetState::trick, PetState::stretch}},
        {Plaything::butterfly, {PetState::trick, PetState::run, PetState::jump, PetState::sit}},
        {Plaything::cushion, {PetState::walk, PetState::jump, PetState::yawn, PetState::sleep}},
        {Plaything::catnip, {PetState::walk, PetState::sniff, PetState::bellyUp, PetState::run}},
        {Plaything::piano, {PetState::walk, PetState::sit, PetState::pat, PetState::sit}},
        {Plaything::fishbowl,
         {PetState::walk, PetState::sit, PetState::pat, PetState::startle, PetState::walk, PetState::sniff,
          PetState::carry, PetState::react, PetState::sit}},
        {Plaything::balloon, {PetState::stalk, PetState::trick, PetState::startle, PetState::standwash}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.toy));
        EngineHarness h(floorWorld(1000), startingAt(200));
        ASSERT_TRUE(h.engine.play(c.toy, h.now, h.world));
        const auto chain = runToRest(h, 120);
        EXPECT_TRUE(chain.rested);
        EXPECT_TRUE(inOrder(chain.states, c.states));
        // Music must be off again at rest, whichever toy was played.
        EXPECT_FALSE(h.engine.pose().music);
    }
}

TEST(Toys, EachPlayedPoseHoldsForItsTimeWithItsFlags) {
    // Times are in seconds. Equal bounds mean a fixed time, different ones a drawn time that may
    // fall anywhere between them. The post's trick holds for 3.75, two and a half runs of its 1.5
    // second clip, which is why it repeats.
    struct Entry {
        PetState state;
        double shortest;
        double longest;
        bool repeats = false;
        bool hearts = false;
        bool music = false;
    };
    struct Case {
        Plaything toy;
        std::vector<Entry> entries;
    };
    // The harness's clips: trick 1.5, stretch 1, yawn 0.8.
    const Case cases[] = {
        {Plaything::box, {{PetState::sit, 8, 12}}},
        {Plaything::post, {{PetState::trick, 3.75, 3.75, true}, {PetState::stretch, 1, 1}}},
        {Plaything::cushion, {{PetState::yawn, 0.8, 0.8}, {PetState::sleep, 25, 40}}},
        {Plaything::catnip, {{PetState::sniff, 2.5, 2.5}, {PetState::bellyUp, 4.5, 4.5, false, true}}},
        {Plaything::piano,
         {{PetState::sit, 1.2, 1.2}, {PetState::pat, 5, 5, true, false, true}, {PetState::sit, 2.5, 2.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.toy));
        EngineHarness h(floorWorld(1000), startingAt(200));
        BehaviorEngine& e = h.engine;
        // Every toy with a list has a prop of its own name.
        inside(e).pose.prop = Prop{*parseEnum<Prop::Kind>(toString(c.toy)), {260, 0}};
        for (std::size_t n = 0; n < c.entries.size(); ++n) {
            const Entry& entry = c.entries[n];
            // Runs the nth pose of the toy's list directly, without the walk or the poses before
            // it. The clock stands still throughout the case, so until minus now is the full time
            // the pose is held.
            inside(e).playStep(play::Enjoy{c.toy, static_cast<int>(n)}, h.now, h.world);
            const auto* held = std::get_if<activity::Performing>(&inside(e).activity);
            ASSERT_NE(held, nullptr);
            // The last pose hands on to n + 1 as well, so the end of the list is found by the step
            // that follows it, not by the pose itself.
            EXPECT_EQ(held->then, Arrival(arrival::Play{play::Enjoy{c.toy, static_cast<int>(n) + 1}}));
            EXPECT_GE(held->until - h.now, entry.shortest - 1e-9);
            EXPECT_LE(held->until - h.now, entry.longest + 1e-9);
            EXPECT_EQ(e.pose().state, entry.state);
            EXPECT_EQ(e.pose().repeats, entry.repeats);
            EXPECT_EQ(e.pose().music, entry.music);
            // No beat runs here, so hearts are read from lovedUntil. The engine and its clock are
            // shared by a toy's entries, so a pose with hearts belongs last in its list; otherwise
            // its lovedUntil could still lie ahead when the next entry is checked.
            EXPECT_EQ(inside(e).lovedUntil > h.now, entry.hearts);
        }
    }
}

TEST(Toys, InTheBoxThePetSitsFacingRightShowingTheMainClip) {
    EngineHarness h(floorWorld(1000), startingAt(200));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.play(Plaything::box, h.now, h.world));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::sit; }, 10));
    // The pet sits a fifth of a half width left of the box's middle: 320 - 8 = 312.
    EXPECT_EQ(e.pose().position.x, 320 - 0.2 * 40);
    EXPECT_TRUE(e.pose().facingRight);
    EXPECT_TRUE(e.pose().plain);
    // The sit lasts 12 seconds at most, so 13 is enough to see the hop out.
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::jump; }, 13));
    const auto& jump = std::get<activity::Jumping>(inside(e).activity);
    EXPECT_EQ(jump.to.x, 312 + 1.7 * 40);  // hops out on the right, where there is room
}

TEST(Toys, CushionWithoutAYawnClipGoesStraightToSleep) {
    HarnessOptions options = startingAt(200);
    options.durations = plainDurations();
    EngineHarness h(floorWorld(1000), options);
    ASSERT_TRUE(h.engine.play(Plaything::cushion, h.now, h.world));
    const auto chain = runToRest(h, 60);
    EXPECT_TRUE(chain.rested);
    EXPECT_TRUE(inOrder(chain.states, {PetState::jump, PetState::sleep}));
    // The list above leaves out the walk to the cushion, so it would not give away an extra yawn
    // either; that takes a count of its own.
    EXPECT_EQ(std::count(chain.states.begin(), chain.states.end(), PetState::yawn), 0);
}

TEST(Toys, PianoMusicPlaysOnlyWhileThePetPats) {
    EngineHarness h(floorWorld(1000), startingAt(200));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.play(Plaything::piano, h.now, h.world));
    int musicBeats = 0;
    // The time limit ends the loop even if the pet never comes to rest.
    while (h.kind() != ActivityKind::resting && h.now < 200) {
        h.step();
        if (e.pose().music) {
            ++musicBeats;
            EXPECT_EQ(e.pose().state, PetState::pat);
            EXPECT_TRUE(e.pose().repeats);
        }
    }
    // Five seconds of patting at 30 beats a second make 150 beats; the slack covers the beats at
    // either end.
    EXPECT_NEAR(musicBeats, 5.0 * 30, 2);
}

TEST(Toys, AfterCatnipThePetDashesTwiceTurningOnce) {
    EngineHarness h(floorWorld(1000), startingAt(200));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.play(Plaything::catnip, h.now, h.world));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::bellyUp; }, 10));
    EXPECT_TRUE(e.pose().hearts || inside(e).lovedUntil > h.now);
    // A facing is added only when it differs from the last one, so the size counts runs between
    // turns: right then left gives 2, and a second turn would give 3.
    std::vector<bool> dashes;  // facing of each dash
    while (h.kind() != ActivityKind::resting && h.now < 200) {
        h.step();
        if (e.pose().state == PetState::run && (dashes.empty() || dashes.back() != e.pose().facingRight)) {
            dashes.push_back(e.pose().facingRight);
        }
    }
    EXPECT_EQ(dashes.size(), 2u);
    EXPECT_FALSE(e.pose().prop);
}

TEST(Toys, TheBalloonSinksFromFiveHalfWidthsAndPopsOnlyRightAboveThePet) {
    EngineHarness h(floorWorld(1000), startingAt(200));
    BehaviorEngine& e = h.engine;
    const double start = h.now;
    ASSERT_TRUE(e.play(Plaything::balloon, h.now, h.world));
    h.step();
    ASSERT_TRUE(e.pose().prop);
    // The balloon starts at 5 × 40 = 200 and sinks 0.9 half widths, or 36 points, a second.
    EXPECT_NEAR(e.pose().prop->position.y, (5.0 - 0.9 * (h.now - start)) * 40, 1e-9);
    while (e.pose().state != PetState::trick && h.now < start + 20) h.step();
    ASSERT_EQ(e.pose().state, PetState::trick);
    EXPECT_GE(h.now - start, (5.0 - 1.75) / 0.9 - 1e-9);  // lowest after about 3.6 s
    const Prop balloon = *e.pose().prop;
    EXPECT_NEAR(balloon.position.y, 1.75 * 40, 1e-9);
    // The pop needs the pet within half a half width, 20 points, to either side of the balloon.
    EXPECT_LE(std::fabs(balloon.position.x - e.pose().position.x), 0.5 * 40);

    // A pet too slow to get under it keeps stalking, and nothing pops.
    HarnessOptions slow = startingAt(200);
    slow.config.stalkSpeed = 1;
    EngineHarness far(floorWorld(1000), slow);
    ASSERT_TRUE(far.engine.play(Plaything::balloon, far.now, far.world));
    // Ten seconds is well past the 3.6 or so the balloon takes to sink, so a low balloon alone
    // does not end the chase.
    far.run(10);
    EXPECT_EQ(far.engine.pose().state, PetState::stalk);
    EXPECT_EQ(far.kind(), ActivityKind::pursuing);
}

TEST(Toys, TheButterflyStopsAtTheFloorsEndAndTheLeapPeaksAtOneAndATenthHalfWidths) {
    EngineHarness h(floorWorld(1000), startingAt(800));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.play(Plaything::butterfly, h.now, h.world));
    double farthest = 0;
    double highest = 0;
    while (h.kind() == ActivityKind::pursuing) {
        h.step();
        // Only phases 0 and 1 count towards the farthest point, since the butterfly flies away
        // later and is then free to leave the floor.
        if (inside(e).flutter.phase <= 1 && e.pose().prop) farthest = std::max(farthest, e.pose().prop->position.x);
        highest = std::max(highest, inside(e).lifted);
        EXPECT_LE(e.pose().position.x, 1000);
    }
    EXPECT_LE(farthest, 1000);
    // The leap's top is 1.1 × 40 = 44. Beats sample the arc and can miss its very peak, hence the
    // small tolerance.
    EXPECT_NEAR(highest, 1.1 * 40, 0.05);
    EXPECT_EQ(inside(e).flutter.phase, 3);
    EXPECT_FALSE(e.pose().prop);  // flown away
    EXPECT_EQ(h.kind(), ActivityKind::posing);
}

TEST(Toys, AFishThatWouldLandOffTheFloorLandsPastTheBowl) {
    // The floor starts at 100; the pet fishes from the bowl's left side at 194,
    // and 2.4 half widths behind it would be 98.
    const World world(Surface{0, {100, 1000}, std::nullopt}, std::nullopt, Rect{100, 0, 900, 800});
    EngineHarness h(world, startingAt(120));
    BehaviorEngine& e = h.engine;
    ASSERT_TRUE(e.play(Plaything::fishbowl, h.now, h.world));
    // The bowl is kept among the extra props, which leaves the main prop free for the fish the pet
    // carries at the end.
    EXPECT_EQ(e.pose().extraProps, (std::vector<Prop>{{Prop::Kind::fishbowl, {240, 0}}}));
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::startle; }, 10));
    ASSERT_EQ(inside(e).propFlights.size(), 1u);
    // Landing behind the pet would mean 194 - 96 = 98, short of the floor's start at 100, so the
    // fish goes to 240 + 72 = 312 on the far side. The prey below must be that same spot, or the
    // pet would look for the fish elsewhere.
    EXPECT_EQ(inside(e).propFlights[0].to, (Point{240 + 1.8 * 40, 0}));
    EXPECT_EQ(e.pose().extraProps[0].kind, Prop::Kind::fishbowlEmpty);
    EXPECT_EQ(inside(e).prey, 312);
    ASSERT_TRUE(h.runUntil([](const BehaviorEngine& b) { return b.pose().state == PetState::carry; }, 10));
    h.step();
    EXPECT_EQ(e.pose().prop->kind, Prop::Kind::fish);  // carried back in its mouth
}

TEST(Toys, AStepThatFindsAnotherPropThanItsToyLetsThePetRest) {
    struct Case {
        PlayStep step;
        std::optional<Prop> prop;
    };
    const Case cases[] = {
        {play::HopIn{Plaything::box}, std::nullopt},
        {play::HopIn{Plaything::cushion}, Prop{Prop::Kind::box, {300, 0}}},
        {play::Enjoy{Plaything::post, 0}, Prop{Prop::Kind::piano, {300, 0}}},
        {play::Fishing{0}, std::nullopt},
    };
    for (const Case& c : cases) {
        EngineHarness h(floorWorld(1000), startingAt(200));
        // A sniff is started first, so that resting at the end is the work of playStep and not a
        // state the pet was already in.
        ASSERT_TRUE(h.engine.perform(Command::sniff, 0, h.now, h.world));
        inside(h.engine).pose.prop = c.prop;
        inside(h.engine).playStep(c.step, h.now, h.world);
        EXPECT_EQ(h.kind(), ActivityKind::resting);
    }
}

}  // namespace
}  // namespace pelto
