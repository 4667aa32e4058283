/*
 * Times single draws from a generator with a fixed seed, so that repeated runs ask for the same
 * sequence.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "core/engine/rng.hpp"

namespace {

void BM_RngUnitDraw(benchmark::State& state) {
    pelto::Rng rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(rng.unit());
}
BENCHMARK(BM_RngUnitDraw);

void BM_RngWeightedPickOfFourteen(benchmark::State& state) {
    pelto::Rng rng(1);
    // The weights sum to 12.2, not 1, and include a zero.
    const std::array<double, 14> weights{3, 2, 1, 2, 1, 0.5, 0.3, 0.2, 0.4, 0.1, 0.2, 0, 1, 0.5};
    for (auto _ : state) benchmark::DoNotOptimize(rng.weighted(weights));
}
BENCHMARK(BM_RngWeightedPickOfFourteen);

}  // namespace
