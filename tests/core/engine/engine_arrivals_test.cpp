/*
 * Checks what the engine does at the moment a journey or a timed pose ends. The tests hand
 * arrive() an arrival value directly, so no walk has to be played out first, and then compare the
 * activity and pose it leaves behind. inside() opens the engine's internals, also for planting a
 * facing or a prop beforehand. An activity often carries the next arrival, so a longer sequence
 * can be tested one link at a time. Expected deadlines are written as the harness's now plus a
 * duration.
 */
#include <gtest/gtest.h>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto {
namespace {

using testing::EngineHarness;
using testing::floorWorld;
using testing::HarnessOptions;

// Going to bed is a chain of optional poses. With kneading set to 0 and the plain durations, Sleep
// leads straight to LyingDown; with the harness defaults it first performs for 3 seconds ending in
// Settle, then yawns for 0.8 seconds ending in LieDown.
TEST(EngineArrivals, GoingToBedSkipsThePosesThePackLacks) {
    HarnessOptions options;
    options.config.kneadDuration = 0;
    options.durations = testing::plainDurations();
    EngineHarness h(floorWorld(), options);
    inside(h.engine).arrive(arrival::Sleep{}, h.now, h.world);
    EXPECT_EQ(inside(h.engine).activity, (Activity{activity::LyingDown{h.now + 2, false}}));
    EXPECT_EQ(h.engine.pose().state, PetState::lie);

    EngineHarness full(floorWorld());
    inside(full.engine).arrive(arrival::Sleep{}, full.now, full.world);
    EXPECT_EQ(inside(full.engine).activity, (Activity{activity::Performing{full.now + 3, arrival::Settle{}}}));
    // Settle is delivered by hand at the same now, so the yawn's deadline is now + 0.8 and not now
    // + 3.8.
    inside(full.engine).arrive(arrival::Settle{}, full.now, full.world);
    EXPECT_EQ(inside(full.engine).activity, (Activity{activity::Performing{full.now + 0.8, arrival::LieDown{}}}));
    EXPECT_EQ(full.engine.pose().state, PetState::yawn);
}

// The run for a rub stops 0.85 of the 40 point half width short of the cursor, at 500 - 34 = 466.
// With a rub duration of 0 the pet falls back to the usual run to 500 and a React.
TEST(EngineArrivals, Greetings) {
    struct Case {
        const char* name;
        Greeting greeting;
        double rubDuration;
        bool bringsGift;
        Journey journey;
    };
    // The pet stands at 200; it greets at 500.
    const Case cases[] = {
        {"rub", Greeting::rub, 3, false, Journey{500 - 0.85 * 40, Gait::run, arrival::Rub{500}}},
        {"rub without a rub clip", Greeting::rub, 0, false, Journey{500, Gait::run, arrival::React{}}},
        {"usual", Greeting::usual, 3, false, Journey{500, Gait::run, arrival::React{}}},
        {"usual with a gift", Greeting::usual, 3, true, Journey{500, Gait::carry, arrival::DropGift{}}},
    };
    for (const Case& c : cases) {
        HarnessOptions options;
        options.config.rubDuration = c.rubDuration;
        options.config.bringsGift = c.bringsGift;
        EngineHarness h(floorWorld(), options);
        inside(h.engine).arrive(arrival::Greet{500, c.greeting}, h.now, h.world);
        // std::get throws if the greeting did not start a walk, so a wrong activity fails the test
        // here.
        EXPECT_EQ(std::get<activity::Walking>(inside(h.engine).activity).journey, c.journey) << c.name;
    }
}

// A prop lands one half width (40) ahead of the pet at 200: x 160 when it faces left, 240 when it
// faces right.
TEST(EngineArrivals, AGiftIsDroppedInFrontAndAdmired) {
    EngineHarness h(floorWorld());
    inside(h.engine).pose.facingRight = false;
    inside(h.engine).arrive(arrival::DropGift{}, h.now, h.world);
    EXPECT_EQ(h.engine.pose().prop, (Prop{Prop::Kind::mouse, {160, 0}}));
    EXPECT_EQ(h.engine.pose().state, PetState::react);
    EXPECT_EQ(h.engine.pose().replay, 1);
    // Just past the 1 second reaction, so the pet has moved on to sitting.
    h.run(1.05);
    EXPECT_EQ(h.engine.pose().state, PetState::sit);
    EXPECT_EQ(h.kind(), ActivityKind::posing);
    h.run(5);
    EXPECT_EQ(h.kind(), ActivityKind::resting);

    EngineHarness ball(floorWorld());
    inside(ball.engine).arrive(arrival::DropBall{}, ball.now, ball.world);
    EXPECT_EQ(ball.engine.pose().prop, (Prop{Prop::Kind::ball, {240, 0}}));
    EXPECT_EQ(inside(ball.engine).activity, (Activity{activity::Reacting{ball.now + 1}}));
    EXPECT_EQ(ball.engine.pose().replay, 1);
}

TEST(EngineArrivals, TappingAtAWindow) {
    EngineHarness up(floorWorld());
    inside(up.engine).arrive(arrival::Tap{150, true}, up.now, up.world);
    EXPECT_EQ(up.engine.pose().state, PetState::trick);
    EXPECT_TRUE(up.engine.pose().repeats);
    EXPECT_FALSE(up.engine.pose().facingRight);
    EXPECT_EQ(inside(up.engine).activity, (Activity{activity::Performing{up.now + 3, arrival::Rest{}}}));

    struct Case {
        double rubDuration;
        double draw;
        PetState state;
        bool repeats;
    };
    // The random draw matters only when there is a rub clip: 0.2 then gives a rub and 0.5 a paw.
    // Without the clip the same 0.2 ends in a paw.
    for (const Case c : {Case{3, 0.2, PetState::rub, false}, Case{3, 0.5, PetState::paw, true},
                         Case{0, 0.2, PetState::paw, true}}) {
        HarnessOptions options;
        options.config.rubDuration = c.rubDuration;
        options.rng = Rng::scripted({c.draw});
        EngineHarness h(floorWorld(), options);
        inside(h.engine).arrive(arrival::Tap{300, false}, h.now, h.world);
        EXPECT_EQ(h.engine.pose().state, c.state);
        EXPECT_EQ(h.engine.pose().repeats, c.repeats);
        // The scripted value must be left over when no rub is possible; a needless draw would
        // shift the random choices that come later.
        EXPECT_EQ(inside(h.engine).generator.scriptRemaining(), c.rubDuration > 0 ? 0u : 1u);
    }
}

TEST(EngineArrivals, EatingAndNibbling) {
    EngineHarness h(floorWorld());
    inside(h.engine).pose.facingRight = false;
    // With equal x there is no side to turn to. The tie counts as right, and starting the pet
    // facing left makes that turn visible.
    inside(h.engine).pose.prop = Prop{Prop::Kind::bowl, {200, 0}};  // right at the pet's x
    inside(h.engine).arrive(arrival::Eat{}, h.now, h.world);
    EXPECT_TRUE(h.engine.pose().facingRight);
    EXPECT_EQ(inside(h.engine).activity, (Activity{activity::Eating{h.now + 3}}));
    EXPECT_TRUE(h.engine.pose().repeats);

    EngineHarness treat(floorWorld());
    inside(treat.engine).pose.prop = Prop{Prop::Kind::treat, {150, 0}};
    inside(treat.engine).arrive(arrival::Nibble{}, treat.now, treat.world);
    EXPECT_FALSE(treat.engine.pose().facingRight);
    EXPECT_EQ(inside(treat.engine).lovedUntil, treat.now + 2);
    EXPECT_EQ(treat.engine.pose().state, PetState::eat);
    EXPECT_EQ(inside(treat.engine).activity, (Activity{activity::Performing{treat.now + 2, arrival::Rest{}}}));

    // With the bowl gone the pet still eats, facing as it was.
    EngineHarness gone(floorWorld());
    inside(gone.engine).pose.facingRight = false;
    inside(gone.engine).arrive(arrival::Eat{}, gone.now, gone.world);
    EXPECT_FALSE(gone.engine.pose().facingRight);
    EXPECT_EQ(gone.kind(), ActivityKind::eating);
}

TEST(EngineArrivals, MountingAWindowEdge) {
    EngineHarness none(floorWorld());
    inside(none.engine).arrive(arrival::Mount{Point{200, 300}}, none.now, none.world);
    EXPECT_EQ(none.kind(), ActivityKind::resting);

    const Surface low{100, {300, 600}, 0.0};
    EngineHarness jump(floorWorld(1000, low), {.start = {250, 0}});
    inside(jump.engine).arrive(arrival::Mount{Point{300, 100}}, jump.now, jump.world);
    EXPECT_EQ(std::get<activity::Jumping>(inside(jump.engine).activity).to, (Point{300, 100}));

    // Too high to jump and not climbable (no climb clip): the pet rests.
    const Surface high{300, {100, 600}, 60.0};
    // Here the pet already stands under the edge, so only the 300 point height is in its way.
    EngineHarness noClimb(floorWorld(1000, high), {.start = {250, 0}, .climbHeight = std::nullopt});
    inside(noClimb.engine).arrive(arrival::Mount{Point{250, 300}}, noClimb.now, noClimb.world);
    EXPECT_EQ(noClimb.kind(), ActivityKind::resting);
}

TEST(EngineArrivals, InspectingANewWindowTopMayEndOnIt) {
    const Surface top{100, {300, 600}, 0.0};
    // One scripted draw decides how the sniffing ends: 0.2 leads to a mount straight above the
    // pet's own x of 320, 0.7 to a rest.
    for (const double coin : {0.2, 0.7}) {
        EngineHarness h(floorWorld(1000, top), {.start = {320, 0}, .rng = Rng::scripted({coin})});
        inside(h.engine).arrive(arrival::Inspect{top}, h.now, h.world);
        EXPECT_EQ(h.engine.pose().state, PetState::sniff);
        const Arrival next = std::get<activity::Performing>(inside(h.engine).activity).then;
        if (coin < 0.5) {
            EXPECT_EQ(next, (Arrival{arrival::Mount{Point{320, 100}}}));
        } else {
            EXPECT_EQ(next, (Arrival{arrival::Rest{}}));
        }
    }
}

}  // namespace
}  // namespace pelto
