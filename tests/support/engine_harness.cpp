/*
 * Supplies the worlds, clip lengths and quiet tuning for engine tests, and drives one engine
 * through time in fixed beats. The clock moves before the engine advances, so the first advance
 * comes one beat after the start time. The input persists between steps until a test changes it.
 */
#include "tests/support/engine_harness.hpp"

#include <cmath>

namespace pelto::testing {

World deskWorld(const std::vector<Rect>& windows, bool dock) {
    std::optional<ClosedRange<double>> extent;
    if (dock) extent = kDock;
    return World(kScreen, kVisible, extent, windows, Size{2 * kBodyHalfWidth, 2 * kBodyHalfWidth}, Point{0.5, 0});
}

World floorWorld(double width, std::optional<Surface> platform) {
    return World(Surface{0, {0, width}, std::nullopt}, platform, Rect{0, 0, width, 800});
}

PoseDurations fullDurations() { return PoseDurations(1.0, 1.0, 2.0, 1.5, 0.8, 0.6, 1.0); }

PoseDurations plainDurations() { return PoseDurations(1.0, 1.0, 2.0, 1.5, 0, 0, 0); }

BehaviorConfig quietConfig() {
    BehaviorConfig config;
    config.disableRandomActions();
    return config;
}

EngineHarness::EngineHarness(World world, HarnessOptions options)
    : engine(options.start, options.now,
             EngineSetup{.config = options.config,
                         .durations = options.durations,
                         .bodyHalfWidth = options.bodyHalfWidth,
                         .climbHeight = options.climbHeight},
             std::move(options.rng)),
      world(std::move(world)),
      now(options.now),
      input{Point{-5000, 5000}, 0, std::nullopt} {}

void EngineHarness::step() {
    now += kBeat;
    engine.advance(now, world, input);
}

void EngineHarness::run(double seconds) {
    // Stopping half a beat early absorbs rounding in the summed clock: 0.1 s is three beats, the
    // limit falls at 2.5, and exactly three steps run.
    const double end = now + seconds - kBeat * 0.5;
    while (now < end) step();
}

// The condition is tested only after a step, so one that already holds still costs a beat, and
// zero seconds returns false untested.
bool EngineHarness::runUntil(const std::function<bool(const BehaviorEngine&)>& done, double seconds) {
    const double end = now + seconds;
    while (now < end) {
        step();
        if (done(engine)) return true;
    }
    return false;
}

}  // namespace pelto::testing
