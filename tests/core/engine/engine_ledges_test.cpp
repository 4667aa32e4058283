/*
 * Checks how the pet stays with, or loses, the surface it stands on when windows and ground change
 * between two beats, and which ledges it can get up to. Most tests put the pet on an edge, let the
 * engine see that edge for one beat, swap the harness world for one with changed surfaces and step
 * again. The engine has to work out from the two worlds whether the edge moved, was resized or
 * vanished, so the beat before the swap matters.
 */
#include <gtest/gtest.h>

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

Surface edge(double lower, double upper, double y = 300) { return Surface{y, {lower, upper}, 100.0}; }

World withEdges(std::vector<Surface> edges) {
    return World({Surface{0, {0, 1000}, std::nullopt}}, std::move(edges), std::nullopt, Rect{0, 0, 1000, 800});
}

// A pet standing on the edge 100...400 at y 300, x 250, seen there one beat ago.
EngineHarness perched(std::vector<Surface> edges = {edge(100, 400)}) {
    EngineHarness h(withEdges(std::move(edges)));
    EXPECT_TRUE(testing::onLedge(h, {250, 300}));
    inside(h.engine).activity = activity::Reacting{h.now + 100};  // busy: no balancing pose
    // This beat lets the engine record the edge where it is; without it a later world would have
    // nothing to be compared with.
    h.step();
    return h;
}

// The edge moves by 25 and keeps its width of 300, so the pet is carried along from 250 to 275.
// Riding then lasts 0.6 s beyond the last movement.
TEST(EngineLedges, RidesAnEdgeThatMovedWithinTheRideSpeed) {
    EngineHarness h = perched();
    h.world = withEdges({edge(125, 425)});
    h.step();
    EXPECT_EQ(h.position(), (Point{275, 300}));
    EXPECT_TRUE(h.engine.isRiding());
    EXPECT_EQ(inside(h.engine).ridesUntil, h.now + 0.6);
    const double until = inside(h.engine).ridesUntil;
    // Exact times are passed instead of whole beats to pin the limit: the ride still holds just
    // before ridesUntil and is over at that very moment.
    h.engine.advance(until - 0.001, h.world, h.input);
    EXPECT_TRUE(h.engine.isRiding());
    h.engine.advance(until, h.world, h.input);
    EXPECT_FALSE(h.engine.isRiding());
    EXPECT_EQ(h.position(), (Point{275, 300}));
}

// A shift of 40 in one beat is too fast, and a width of 301 instead of 300 is a resize; neither
// carries the pet. It stays at 250 if the new edge still covers that x, as 140 to 440 does, and
// otherwise falls with tumbled set.
TEST(EngineLedges, AMoveTooFastOrAResizeIsNoRide) {
    struct Case {
        const char* name;
        Surface moved;
        bool falls;
    };
    const Case cases[] = {
        {"too fast, still under the pet", edge(140, 440), false},
        {"too fast, gone from under the pet", edge(300, 600), true},
        {"resized by a point", edge(100, 401), false},
        {"resized and shifted from under the pet", edge(260, 561), true},
    };
    for (const Case& c : cases) {
        EngineHarness h = perched();
        h.world = withEdges({c.moved});
        h.step();
        EXPECT_FALSE(h.engine.isRiding()) << c.name;
        if (c.falls) {
            EXPECT_EQ(h.kind(), ActivityKind::falling) << c.name;
            EXPECT_TRUE(inside(h.engine).tumbled) << c.name;
        } else {
            EXPECT_EQ(h.position(), (Point{250, 300})) << c.name;
            EXPECT_TRUE(h.engine.isOnPlatform()) << c.name;
        }
    }
}

// Both new edges have the old width of 300, so either could be the moved one. The first lies 10
// across and 10 up, about 14.1 away, the second 12 across, so the second wins and x becomes 262.
// Comparing x alone would pick the wrong edge.
TEST(EngineLedges, FollowsTheNearerOfTwoMovedEdges) {
    EngineHarness h = perched({edge(100, 400), edge(500, 800, 200)});
    h.world = withEdges({edge(110, 410, 310), edge(112, 412, 300)});
    h.step();
    EXPECT_EQ(h.position(), (Point{262, 300}));
}

TEST(EngineLedges, ASmallMoveIsFollowedQuietlyAndALargeOneBalancesAnIdlePet) {
    EngineHarness small = perched();
    small.world = withEdges({edge(101.5, 401.5)});
    small.step();
    EXPECT_EQ(small.position().x, 251.5);
    EXPECT_FALSE(small.engine.isRiding());

    // Built by hand, since perched() leaves the pet busy and a busy pet does not show the
    // balancing pose.
    EngineHarness idle(withEdges({edge(100, 400)}));
    ASSERT_TRUE(testing::onLedge(idle, {250, 300}));
    idle.step();
    idle.world = withEdges({edge(120, 420)});
    idle.step();
    EXPECT_EQ(idle.engine.pose().state, PetState::wiggle);
    EXPECT_EQ(inside(idle.engine).activity, Activity{activity::Posing{idle.now + 0.6}});
}

// Ground is treated differently from window edges: a pet whose ground sinks away beneath it is
// moved straight down, and one left beyond a shrunken Dock falls without being marked as tumbled.
TEST(EngineLedges, GroundThatChangesUnderThePet) {
    // The Dock hides: the pet on its top is put on the floor at once.
    EngineHarness hidden(deskWorld(), {.start = {800, 70}});
    hidden.world = deskWorld({}, false);
    hidden.world.ground = {Surface{0, {40, 1400}, std::nullopt}};
    hidden.step();
    EXPECT_EQ(hidden.position(), (Point{800, 0}));
    EXPECT_NE(hidden.kind(), ActivityKind::falling);

    // The Dock shrinks under a pet beyond its new end: it falls to the floor.
    EngineHarness shrunk(deskWorld(), {.start = {1100, 70}});
    shrunk.world.ground = {Surface{0, {40, 360}, std::nullopt}, Surface{70, {440, 1000}, std::nullopt},
                           Surface{0, {1080, 1400}, std::nullopt}};
    shrunk.step();
    EXPECT_EQ(shrunk.kind(), ActivityKind::falling);
    EXPECT_FALSE(inside(shrunk.engine).tumbled);
    ASSERT_TRUE(shrunk.runUntil([](const BehaviorEngine& e) { return !e.isAirborne(); }, 2));
    EXPECT_EQ(shrunk.position(), (Point{1100, 0}));

    // Slightly above the floor it is snapped down; below it, lifted up.
    for (const double y : {0.4, -30.0}) {
        EngineHarness h(floorWorld(), {.start = {200, y}});
        h.step();
        EXPECT_EQ(h.position(), (Point{200, 0})) << y;
    }
}

// Up to 120 a jump is enough and may start anywhere below the ledge; higher up, the window's side
// must be climbed from one end. A bottom at 250 under a top at 300 leaves 50 of side, less than
// the climb's 60. Beside the floor, a gap of 100 can be jumped and one of 150 cannot.
TEST(EngineLedges, ClimbTargetsByJumpOrByClimb) {
    const double reach = 120;  // 3 × 40
    struct Case {
        const char* name;
        Surface top;
        std::optional<double> climbHeight;
        std::optional<ClosedRange<double>> start;
    };
    const Case cases[] = {
        {"exactly a jump reach up: anywhere over the overlap", Surface{reach, {300, 600}, 0.0}, 60,
         ClosedRange<double>{300, 600}},
        {"higher: only from the overlap end nearest the pet", Surface{300, {300, 600}, 60.0}, 60,
         ClosedRange<double>{300, 300}},
        {"higher without a climb clip: out of reach", Surface{300, {300, 600}, 60.0}, std::nullopt, std::nullopt},
        {"higher but the window too short for the climb", Surface{300, {300, 600}, 250.0}, 60, std::nullopt},
        {"beside the floor's end within a jump", Surface{100, {1100, 1300}, 0.0}, std::nullopt,
         ClosedRange<double>{1000, 1000}},
        {"beside the floor's end too far away", Surface{100, {1150, 1300}, 0.0}, 60, std::nullopt},
    };
    for (const Case& c : cases) {
        EngineHarness h(floorWorld(1000, c.top), {.start = {200, 0}, .climbHeight = c.climbHeight});
        const auto targets = inside(h.engine).climbTargets(h.world);
        if (!c.start) {
            EXPECT_TRUE(targets.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(targets.size(), 1u) << c.name;
        EXPECT_EQ(targets[0].start, *c.start) << c.name;
        EXPECT_EQ(targets[0].surface, c.top) << c.name;
    }
}

// A surface with a base is a window top, which turns sit into perch on the next beat. A prop at
// the pet's place keeps the plain sit, as does an edge without a base.
TEST(EngineLedges, ASittingPetPerchesOnlyOnAWindowTop) {
    struct Case {
        const char* name;
        std::optional<double> base;
        std::optional<Prop::Kind> prop;
        PetState shown;
    };
    const Case cases[] = {
        {"window top", 100.0, std::nullopt, PetState::perch},
        {"window bottom edge", std::nullopt, std::nullopt, PetState::sit},
        {"window top, sitting in a box", 100.0, Prop::Kind::box, PetState::sit},
        {"window top, on a cushion", 100.0, Prop::Kind::cushion, PetState::sit},
    };
    for (const Case& c : cases) {
        EngineHarness h(withEdges({Surface{300, {100, 400}, c.base}}));
        ASSERT_TRUE(testing::onLedge(h, {250, 300}));
        inside(h.engine).activity = activity::Posing{h.now + 10};
        inside(h.engine).pose.state = PetState::sit;
        if (c.prop) inside(h.engine).pose.prop = Prop{*c.prop, {300, 300}};
        h.step();
        EXPECT_EQ(h.engine.pose().state, c.shown) << c.name;
    }
}

}  // namespace
}  // namespace pelto
