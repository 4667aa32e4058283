#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/engine/behavior_config.hpp"
#include "core/engine/behavior_engine.hpp"
#include "core/engine/rng.hpp"
#include "core/engine/world.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::testing {

// The stage's fastest beat.
inline constexpr double kBeat = 1.0 / 30.0;

// The desk the engine tests live on: a 1440 × 900 screen with a 70-point Dock
// from x 400 to 1200 and an 80 × 80 sprite anchored at its bottom middle
// (body half width 40, jump reach 120). Its ground is the left floor (y 0,
// x 40...360), the Dock top (y 70, x 440...1160) and the right floor (y 0,
// x 1240...1400); its bounds run from x 40 to 1400 and y 0 to 820.
inline constexpr double kBodyHalfWidth = 40;
inline const Rect kScreen{0, 0, 1440, 900};
inline const Rect kVisible{0, 70, 1440, 830};
inline constexpr ClosedRange<double> kDock{400, 1200};

// The desk with the given window frames (front to back); `dock` false leaves
// the Dock out, giving one floor at y 70 from x 40 to 1400.
World deskWorld(const std::vector<Rect>& windows = {}, bool dock = true);
// One floor at y 0 from x 0 to `width`, and optionally one platform.
World floorWorld(double width = 1000, std::optional<Surface> platform = std::nullopt);

// Clip lengths of a pack that paints everything, and of one that paints only
// what every pack must (no yawn, startle or peek).
PoseDurations fullDurations();
PoseDurations plainDurations();
// The default tuning with every random action off.
BehaviorConfig quietConfig();

struct HarnessOptions {
    Point start{200, 0};
    double now = 100;
    BehaviorConfig config = quietConfig();
    PoseDurations durations = fullDurations();
    double bodyHalfWidth = kBodyHalfWidth;
    std::optional<double> climbHeight = 60;
    Rng rng = Rng(7);
};

// One engine on one world, stepped beat by beat at 1/30 s with a cursor far
// away and an active user unless a test says otherwise.
class EngineHarness {
public:
    explicit EngineHarness(World world, HarnessOptions options = {});

    BehaviorEngine engine;
    World world;
    double now;
    BehaviorEngine::Input input;

    // Moves the clock on by one beat and advances the engine.
    void step();
    void run(double seconds);
    // Steps until `done` holds (true) or `seconds` have passed (false).
    bool runUntil(const std::function<bool(const BehaviorEngine&)>& done, double seconds);

    ActivityKind kind() const { return kindOf(engine); }
    const Point& position() const { return engine.pose().position; }
};

}  // namespace pelto::testing
