/*
 * Brings a behavior engine, through its test harness, into a chosen starting situation and reports
 * whether it got there. A helper gives an order or changes the input, then checks the activity at
 * once or steps the harness until a condition holds or a time limit runs out. Failures share one
 * formatter that adds the current activity, position and pose state. The clock and engine stay
 * where the helper ended, so calls build on each other: a jump down needs the pet on a window edge
 * first.
 */
#include "tests/support/engine_scenario.hpp"

#include <algorithm>
#include <cmath>

#include "core/packs/pet_state.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::testing {

namespace {

::testing::AssertionResult stuck(const EngineHarness& h, const char* wanted) {
    const Point at = h.engine.pose().position;
    return ::testing::AssertionFailure() << "never " << wanted << ": " << toString(h.kind()) << " at (" << at.x
                                         << ", " << at.y << ") in " << toString(h.engine.pose().state);
}

bool sleeps(const BehaviorEngine& e) { return kindOf(e) == ActivityKind::sleeping; }

}  // namespace

::testing::AssertionResult onLedge(EngineHarness& h, Point at) {
    h.engine.drop(at);
    if (!h.runUntil([](const BehaviorEngine& e) { return !e.isAirborne(); }, 5)) return stuck(h, "landed");
    // Landing alone proves little, since a pet that missed the edge and reached the floor is not
    // airborne either. The exact point is compared too.
    if (!h.engine.isOnPlatform() || h.position() != at) return stuck(h, "on the edge");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult asleep(EngineHarness& h) {
    h.engine.sleepNow(h.now);
    if (!h.engine.isAsleep()) return stuck(h, "lain down");
    // The limit follows the configured lie-down time plus one, so a test with slower durations
    // still passes.
    if (!h.runUntil(sleeps, h.engine.setup().durations.lie + 1)) return stuck(h, "asleep");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult dozedOff(EngineHarness& h) {
    // Taking the larger value keeps a longer idle time the test had already set.
    h.input.userIdle = std::max(h.input.userIdle, h.engine.setup().config.sleepAfter);
    // Long enough to walk the widest surface to its end and lie down there.
    const double walk = h.world.bounds.width() / h.engine.setup().config.walkSpeed;
    // A width of 1000 at speed 100 allows 10 for the walk, then the lie-down time and 5 to spare.
    if (!h.runUntil(sleeps, walk + h.engine.setup().durations.lie + 5)) return stuck(h, "dozed off");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult jumpingDown(EngineHarness& h, double x) {
    if (!h.engine.isOnPlatform()) return stuck(h, "on an edge to jump down from");
    h.engine.comeHere(x, h.now, h.world);
    if (h.kind() != ActivityKind::jumping) return stuck(h, "jumping down");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pouncing(EngineHarness& h, double cursorX) {
    // A copy, because the setup is replaced below and must be put back unchanged.
    const EngineSetup setup = h.engine.setup();
    EngineSetup eager = setup;
    eager.config.chaseChance = 1;
    h.engine.configure(eager);
    const Point away = h.input.cursor;
    h.input.cursor = Point{cursorX, h.position().y};
    const bool jumped = h.runUntil([](const BehaviorEngine& e) { return kindOf(e) == ActivityKind::jumping; },
                                   eager.config.wiggleDuration + 2);
    // Cursor and setup are restored before the result is looked at, so a failed pounce leaves
    // neither altered.
    h.input.cursor = away;
    h.engine.configure(setup);
    if (!jumped) return stuck(h, "pounced");
    return ::testing::AssertionSuccess();
}

namespace {

::testing::AssertionResult sentUp(EngineHarness& h, ActivityKind kind, const char* wanted) {
    // A refused climb is reported apart from one that started but never reached the wanted
    // activity.
    if (!h.engine.climb(h.now, h.world)) return stuck(h, "sent up a window");
    if (!h.runUntil([kind](const BehaviorEngine& e) { return kindOf(e) == kind; }, 30)) return stuck(h, wanted);
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult climbingUp(EngineHarness& h) { return sentUp(h, ActivityKind::climbing, "climbing"); }

::testing::AssertionResult jumpingUp(EngineHarness& h) { return sentUp(h, ActivityKind::jumping, "jumping up"); }

::testing::AssertionResult falling(EngineHarness& h, Point at) {
    h.engine.drop(at);
    // Checked without a step in between, as later beats could already land the pet.
    if (h.kind() != ActivityKind::falling) return stuck(h, "falling");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult fed(EngineHarness& h, std::optional<BehaviorEngine::BowlPlacement> bowl, bool eating) {
    h.engine.feed(h.now, h.world, bowl);
    const auto& prop = h.engine.pose().prop;
    if (!prop || prop->kind != Prop::Kind::bowl) return stuck(h, "given a bowl");
    // Without `eating` the wait is skipped and no time passes.
    if (eating && !h.runUntil([](const BehaviorEngine& e) { return kindOf(e) == ActivityKind::eating; }, 30)) {
        return stuck(h, "eating");
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult runningTo(EngineHarness& h, double x) {
    h.engine.comeHere(x, h.now, h.world);
    if (h.kind() != ActivityKind::walking) return stuck(h, "walking");
    return ::testing::AssertionSuccess();
}

}  // namespace pelto::testing
