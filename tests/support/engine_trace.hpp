#pragma once

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"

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
    Chain chain{{h.engine.pose().state}, false};
    const double end = h.now + seconds;
    while (h.now < end) {
        h.step();
        if (h.engine.pose().state != chain.states.back()) chain.states.push_back(h.engine.pose().state);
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
        for (const Flight& f : inside(e).propFlights) {
            out.emplace_back(f.bone, f.from, f.to, f.start, f.duration, f.arc);
        }
        return out;
    };
    const auto x = inside(a);
    const auto y = inside(b);
    return a.pose() == b.pose() && x.activity == y.activity && x.afterLanding == y.afterLanding &&
           flights(a) == flights(b) && x.lastAdvance == y.lastAdvance && x.toyUntil == y.toyUntil &&
           a.isOnPlatform() == b.isOnPlatform() && x.knocksAfterClimb == y.knocksAfterClimb &&
           x.laserSide == y.laserSide && x.cursorToy == y.cursorToy && x.prey == y.prey &&
           x.nudgesUntil == y.nudgesUntil && x.watchesUntil == y.watchesUntil && x.tipsUntil == y.tipsUntil &&
           x.lovedUntil == y.lovedUntil && x.generator == y.generator;
}

}  // namespace pelto::testing
