// Loading and building the packs that ship with Pelto, the work the application
// does at start and when the user picks a character. Limits that guard against
// hostile packs must cost nothing here.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "core/packs/frame_store.hpp"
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

// What a pet pays the first time it shows a clip: the walk strip of the
// realistic cat, read from the bytes kept at build, decoded, recoloured when
// asked and cut. The store holds one sheet at most, so each of the two strips
// asked in turn decodes afresh.
void firstDecodeOfAClip(benchmark::State& state, bool recoloured) {
    const auto packs = loadBundledPacks(state);
    const auto cat = std::find_if(packs.begin(), packs.end(), [](const auto& pack) { return pack.id() == "realistic-cats"; });
    if (cat == packs.end()) {
        state.SkipWithError("no realistic-cats pack");
        return;
    }
    std::optional<pelto::Recolor> recolor;
    if (recoloured) recolor = [](pelto::RGB color) { return pelto::RGB{color.b, color.g, color.r}; };
    pelto::FrameStore store(recolor, 0);
    for (const auto clip : {pelto::PetState::walk, pelto::PetState::idle}) {
        const auto& record = cat->manifestState(clip);
        const auto source = cat->frameSource(clip, "ginger");
        const auto& file = std::get<pelto::FrameSource::Strip>(source.value).file;
        store.addSheet(pelto::readEncodedImage(file), {pelto::SheetCut::Kind::strip, static_cast<int>(record.frameSize[0]),
                                                       static_cast<int>(record.frameSize[1]), static_cast<int>(record.frames)});
    }
    std::uint32_t sheet = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.frame({sheet, 0}));
        sheet ^= 1;
    }
}

void BM_BundledPacks_FirstDecodeOfAClip(benchmark::State& state) { firstDecodeOfAClip(state, false); }
BENCHMARK(BM_BundledPacks_FirstDecodeOfAClip)->Unit(benchmark::kMillisecond);

void BM_BundledPacks_FirstDecodeOfAClipRecoloured(benchmark::State& state) { firstDecodeOfAClip(state, true); }
BENCHMARK(BM_BundledPacks_FirstDecodeOfAClipRecoloured)->Unit(benchmark::kMillisecond);

}  // namespace
