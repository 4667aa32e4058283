#pragma once

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"

namespace pelto::testing {

// The harness's default options with the pet starting at (x, y).
inline HarnessOptions startingAt(double x, double y = 0) {
    HarnessOptions options;
    options.start = {x, y};
    return options;
}

// The pose states a pet showed, each change recorded once, while it was driven
// to its next rest.
struct Chain {
    std::vector<PetState> states;
    // The pet came to rest within the time given.
    bool rested = false;
};

// Steps the harness until the activity is `resting`, recording every change of
// the pose state from the current one on.
inline Chain runToRest(EngineHarness& h, double seconds) {
    Chain chain{{h.engine.pose.state}, false};
    const double end = h.now + seconds;
    while (h.now < end) {
        h.step();
        if (h.engine.pose.state != chain.states.back()) chain.states.push_back(h.engine.pose.state);
        if (h.kind() == ActivityKind::resting) {
            chain.rested = true;
            break;
        }
    }
    return chain;
}

// Whether `wanted` appears in `seen` in this order, other entries between them allowed.
inline bool inOrder(const std::vector<PetState>& seen, const std::vector<PetState>& wanted) {
    auto at = seen.begin();
    for (PetState state : wanted) {
        at = std::find(at, seen.end(), state);
        if (at == seen.end()) return false;
        ++at;
    }
    return true;
}

// Whether two engines hold the same state in everything a refused operation
// must leave alone.
inline bool sameState(const BehaviorEngine& a, const BehaviorEngine& b) {
    const auto flights = [](const BehaviorEngine& e) {
        std::vector<std::tuple<std::optional<std::size_t>, Point, Point, double, double, double>> out;
        for (const Flight& f : e.propFlights) out.emplace_back(f.bone, f.from, f.to, f.start, f.duration, f.arc);
        return out;
    };
    return a.pose == b.pose && a.activity == b.activity && a.afterLanding == b.afterLanding &&
           flights(a) == flights(b) && a.lastAdvance == b.lastAdvance && a.toyUntil == b.toyUntil &&
           a.isOnPlatform == b.isOnPlatform && a.knocksAfterClimb == b.knocksAfterClimb &&
           a.laserSide == b.laserSide && a.cursorToy == b.cursorToy && a.prey == b.prey &&
           a.nudgesUntil == b.nudgesUntil && a.watchesUntil == b.watchesUntil && a.tipsUntil == b.tipsUntil &&
           a.lovedUntil == b.lovedUntil && a.generator == b.generator;
}

}  // namespace pelto::testing
