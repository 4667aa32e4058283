#include <benchmark/benchmark.h>

#include <array>

#include "core/duet/duet.hpp"
#include "core/engine/behavior_engine.hpp"

namespace {

using namespace pelto;

// One beat of the stage with two pets: the director, then both engines with
// each other as companion. Scenes start and end along the way on the usual
// timetable, so the figure averages over scene and free beats alike.
void BM_DuetBeatWithBothEngines(benchmark::State& state) {
    // A 1440-point screen with a Dock from 400 to 1200 and an 80-point sprite.
    const World world(Rect{0, 0, 1440, 900}, Rect{0, 70, 1440, 830}, ClosedRange<double>{400, 1200}, {},
                      Size{80, 80}, Point{0.5, 0});
    const PoseDurations clips(1.0, 1.0, 2.0, 1.5, 0.8, 0.6, 1.0);
    const double halfWidth = 40;
    double now = 100;
    BehaviorConfig config;
    config.bringsGift = true;
    const EngineSetup setup{.config = config, .durations = clips, .bodyHalfWidth = halfWidth};
    std::array<BehaviorEngine, 2> pets{BehaviorEngine({200, 0}, now, setup, Rng(1)),
                                       BehaviorEngine({1300, 0}, now, setup, Rng(2))};
    DuetConfig duetConfig;
    duetConfig.firstCalm = 1;
    duetConfig.calmInterval = {5, 10};
    Duet duet(now, {Sociability{}, Sociability{}}, duetConfig, Rng(3));
    const Duet::Input input{2, 60};
    const Point cursor{-5000, 5000};
    for (auto _ : state) {
        now += 1.0 / 30.0;
        duet.advance(now, pets[0], pets[1], {world, world}, input);
        const std::array<Companion, 2> seen{pets[0].asCompanion(), pets[1].asCompanion()};
        for (int i = 0; i < 2; ++i) pets[i].advance(now, world, {cursor, input.userIdle, seen[1 - i]});
        benchmark::DoNotOptimize(pets);
    }
    int scenes = 0;
    for (const auto& [scene, count] : duet.played()) scenes += count;
    state.counters["scenes"] = scenes;
}
BENCHMARK(BM_DuetBeatWithBothEngines);

}  // namespace
