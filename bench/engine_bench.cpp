#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"
#include "tests/support/engine_probe.hpp"

namespace {

using namespace pelto;

// Ten windows spread over the desk, overlapping as real ones do.
World tenWindowDesk() {
    std::vector<Rect> windows;
    for (int i = 0; i < 10; ++i) {
        windows.push_back(Rect{60.0 + 120 * i, 90.0 + 37 * (i % 5), 420.0 - 15 * i, 260.0 + 23 * (i % 4)});
    }
    return testing::deskWorld(windows);
}

// The test desk's pet, able to climb, with the given tuning.
EngineSetup deskSetup(BehaviorConfig config) {
    return EngineSetup{.config = std::move(config),
                       .durations = testing::fullDurations(),
                       .bodyHalfWidth = testing::kBodyHalfWidth,
                       .climbHeight = 60};
}

// A pet living its own life with every action on, the pointer drifting across
// the desk: the mix of beats the stage runs while something moves.
void BM_EngineBeatLively(benchmark::State& state) {
    const World world = tenWindowDesk();
    BehaviorConfig config;
    config.bringsGift = true;
    double now = 1000;
    BehaviorEngine pet(Point{200, 0}, now, deskSetup(config), Rng(3));
    BehaviorEngine::Input input{Point{0, 0}, 0, std::nullopt};
    for (auto _ : state) {
        now += testing::kBeat;
        input.cursor = Point{720 + 700 * std::sin(now * 0.3), 300 + 250 * std::sin(now * 0.7)};
        pet.advance(now, world, input);
        benchmark::DoNotOptimize(pet.pose());
    }
}
BENCHMARK(BM_EngineBeatLively);

// A pet sitting on a window top: surface keeping searches the edges every beat.
void BM_EngineBeatOnWindowEdge(benchmark::State& state) {
    const World world = tenWindowDesk();
    if (world.climbable.empty()) {
        state.SkipWithError("the desk has no window top");
        return;
    }
    const Surface edge = world.climbable.front();
    double now = 1000;
    EngineSetup setup = deskSetup(testing::quietConfig());
    setup.climbHeight = std::nullopt;
    BehaviorEngine pet(Point{edge.xRange.lower + 10, edge.y}, now, setup, Rng(3));
    inside(pet).isOnPlatform = true;
    inside(pet).activity = activity::Posing{1e12};
    inside(pet).pose.state = PetState::sit;
    const BehaviorEngine::Input input{Point{-3000, 3000}, 0, std::nullopt};
    for (auto _ : state) {
        now += testing::kBeat;
        pet.advance(now, world, input);
        benchmark::DoNotOptimize(pet.pose());
    }
}
BENCHMARK(BM_EngineBeatOnWindowEdge);

// The heaviest common beat: a rest runs out and the pet weighs every action,
// which looks for ledges within reach and window sides to tap at. Each
// iteration starts from the same engine, so the copy is part of the figure.
void BM_EngineBeatChoosingAction(benchmark::State& state) {
    const World world = tenWindowDesk();
    BehaviorConfig config;
    config.bringsGift = true;
    const double now = 1000;
    BehaviorEngine base(Point{500, 70}, now, deskSetup(config), Rng(3));
    inside(base).activity = activity::Resting{now};
    const BehaviorEngine::Input input{Point{-3000, 3000}, 0, std::nullopt};
    for (auto _ : state) {
        BehaviorEngine pet = base;
        pet.advance(now + testing::kBeat, world, input);
        benchmark::DoNotOptimize(pet.pose());
    }
}
BENCHMARK(BM_EngineBeatChoosingAction);

}  // namespace
