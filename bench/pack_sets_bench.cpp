// Loading the heavy pack sets a user may hold (tests/support/pack_sets.hpp)
// through the loader the program starts with. Each set is written once, before
// its first timing, into a temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/packs/pack.hpp"
#include "tests/support/pack_sets.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

const std::filesystem::path& packSetFolder(const std::string& set) {
    static std::map<std::string, pelto::testing::TempDir> written;
    const auto found = written.find(set);
    if (found != written.end()) return found->second.path();
    auto& dir = written[set];
    pelto::testing::writePackSet(set, dir / "Packs",
                                 std::filesystem::path(PELTO_SHARE_DIR) / "Packs/realistic-cats");
    return dir.path();
}

void loadPackSet(benchmark::State& state, const std::string& set, std::size_t expected) {
    const auto folder = packSetFolder(set) / "Packs";
    for (auto _ : state) {
        bool skipped = false;
        const auto packs = pelto::loadPacks({folder}, false, [&](const auto&, const auto&) { skipped = true; });
        if (skipped || packs.size() != expected) {
            state.SkipWithError("a pack of the set did not load");
            return;
        }
    }
}

BENCHMARK_CAPTURE(loadPackSet, ThousandPacks, std::string("packs"), 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadPackSet, EightPacksOf64Variants, std::string("variants"), 8)->Unit(benchmark::kMillisecond);

}  // namespace
