#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/duet/duet.hpp"
#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"

namespace pelto::testing {

struct DuetOptions {
    std::array<Point, 2> starts{Point{300, 0}, Point{700, 0}};
    double now = 100;
    std::array<BehaviorConfig, 2> configs{quietConfig(), quietConfig()};
    std::array<PoseDurations, 2> durations{fullDurations(), fullDurations()};
    std::array<Sociability, 2> traits{};
    DuetConfig config;
    Rng rng = Rng(11);
    std::array<std::uint64_t, 2> petSeeds{1, 2};
    // None: the director writes its own scripts.
    Duet::ScriptBuilder scripts;
};

// What the director asked the script builder for.
struct ScriptRequest {
    DuetScene scene;
    Duet::Stage stage;
    std::optional<double> spot;
};

// Two engines and their director on one world, stepped the way the stage does
// it: the director first, then each engine with the other as its companion.
class DuetHarness {
public:
    explicit DuetHarness(World world, DuetOptions options = {});

    std::array<BehaviorEngine, 2> pets;
    World world;
    double now;
    Duet duet;
    // The user is active and not typing unless a test says otherwise.
    Duet::Input input{0, 1000};
    Point cursor{-5000, 5000};
    // Every scene the director started, and every one that ended, in order.
    std::vector<DuetScene> started;
    std::vector<DuetScene> ended;

    void step();
    void run(double seconds);
    bool runUntil(const std::function<bool()>& done, double seconds);
    bool play(DuetScene scene, int lead);

    Duet::Worlds worlds() const { return {world, world}; }
};

// A script builder for director-only tests: it records every request and hands
// back what `script` writes (by default one beat: the lead sits for a second).
// It must outlive the director it is given to.
struct ScriptedScenes {
    std::vector<ScriptRequest> requests;
    std::function<std::optional<Duet::Script>(DuetScene, const Duet::Stage&)> script;

    Duet::ScriptBuilder builder();
};

Cue cue(PetState state, double duration, std::optional<double> target = std::nullopt);

}  // namespace pelto::testing
