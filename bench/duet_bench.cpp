#include <benchmark/benchmark.h>

#include <array>

#include "core/duet/duet.hpp"
#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"

namespace {

using namespace pelto;

// One beat of the stage with two pets: the director, then both engines with
// each other as companion. Scenes start and end along the way on the usual
// timetable, so the figure averages over scene and free beats alike.
void BM_DuetBeatWithBothEngines(benchmark::State& state) {
    const World world = testing::deskWorld();
    double now = 100;
    BehaviorConfig config;
    config.bringsGift = true;
    std::array<BehaviorEngine, 2> pets{
        BehaviorEngine({200, 0}, now, config, testing::fullDurations(), testing::kBodyHalfWidth, Rng(1)),
        BehaviorEngine({1300, 0}, now, config, testing::fullDurations(), testing::kBodyHalfWidth, Rng(2))};
    DuetConfig duetConfig;
    duetConfig.firstCalm = 1;
    duetConfig.calmInterval = {5, 10};
    Duet duet(now, {Sociability{}, Sociability{}}, duetConfig, Rng(3));
    const Duet::Input input{2, 60};
    const Point cursor{-5000, 5000};
    for (auto _ : state) {
        now += testing::kBeat;
        duet.advance(now, pets[0], pets[1], {world, world}, input);
        const std::array<Companion, 2> seen{pets[0].asCompanion(), pets[1].asCompanion()};
        for (int i = 0; i < 2; ++i) pets[i].advance(now, world, {cursor, input.userIdle, seen[1 - i]});
        benchmark::DoNotOptimize(pets);
    }
    state.counters["scenes"] = static_cast<double>(duet.played().size());
}
BENCHMARK(BM_DuetBeatWithBothEngines);

}  // namespace
