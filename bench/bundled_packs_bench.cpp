// Loading and building the packs that ship with Pelto, the work the application
// does at start and when the user picks a character. Limits that guard against
// hostile packs must cost nothing here.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "core/packs/pack.hpp"

namespace {

const std::filesystem::path kBundledPacks = std::filesystem::path(PELTO_SHARE_DIR) / "Packs";

std::vector<pelto::Pack> loadBundledPacks(benchmark::State& state) {
    bool skipped = false;
    auto packs = pelto::loadPacks({kBundledPacks}, false, [&](const auto&, const auto&) { skipped = true; });
    if (skipped || packs.empty()) state.SkipWithError("a bundled pack did not load");
    return packs;
}

void BM_BundledPacks_LoadAll(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(loadBundledPacks(state));
}
BENCHMARK(BM_BundledPacks_LoadAll)->Unit(benchmark::kMillisecond);

void BM_BundledPacks_BuildEveryVariant(benchmark::State& state) {
    const auto packs = loadBundledPacks(state);
    for (auto _ : state) {
        for (const auto& pack : packs) {
            for (const auto& variant : pack.manifest().variants) {
                benchmark::DoNotOptimize(pack.animations(variant.id, std::nullopt));
            }
        }
    }
}
BENCHMARK(BM_BundledPacks_BuildEveryVariant)->Unit(benchmark::kMillisecond);

}  // namespace
