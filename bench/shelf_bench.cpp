#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/shelf/shelf.hpp"

namespace {

using Item = pelto::Shelf::Item;

// One drop of many distinct files, links and texts into an empty box, as when
// a whole folder's contents are selected and dragged in. Budget: well under
// 0.5 s for 20,000 items in a release build.
void BM_ShelfDropOfDistinctItems(benchmark::State& state) {
    std::vector<Item> drop;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string n = std::to_string(i);
        switch (i % 3) {
            case 0: drop.push_back(Item::file("/home/me/Pictures/photo-" + n + ".jpg")); break;
            case 1: drop.push_back(Item::link("https://example.org/page/" + n)); break;
            default: drop.push_back(Item::text("A note, number " + n + ", caf\u00e9")); break;
        }
    }
    for (auto _ : state) {
        pelto::Shelf shelf;
        benchmark::DoNotOptimize(shelf.add(drop));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShelfDropOfDistinctItems)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The title of a text dropped whole: only its first line's start is looked at.
void BM_ShelfTitleOfAHugeText(benchmark::State& state) {
    const Item text = Item::text(std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    for (auto _ : state) benchmark::DoNotOptimize(text.title());
}
BENCHMARK(BM_ShelfTitleOfAHugeText)->Arg(50 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
