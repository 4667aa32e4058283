// Pack loading and clip building over a rich pack written once into a
// temporary folder: every state, alternates, transitions and a turn clip.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/packs/pack.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using nlohmann::json;
using pelto::testing::clipJson;
using pelto::testing::PackFixture;
using pelto::testing::RgbaImage;

constexpr int kFrameSide = 96;
constexpr int kFrames = 8;

// A body painted as a luminance ramp between the two fur colours, two eyes in a
// fixed colour, and a half-transparent rim, as the bundled art is painted.
RgbaImage furFrame(const std::string&, int index, int width, int height) {
    RgbaImage frame(width, height);
    // The centre moves one pixel right with each frame, from 48 to 55 over eight frames of 96
    // pixels, so no two frames are alike.
    const double cx = width / 2.0 + index;
    const double cy = height * 0.6;
    const double rx = width * 0.35;
    const double ry = height * 0.3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance scaled to the ellipse: 1 lies on its outline, and the band from 1 to 1.05
            // becomes the half-transparent rim. Pixels farther out keep what the new image held.
            const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
            if (d > 1.05) continue;
            const double t = static_cast<double>(y) / height;
            // All three channels share t, so they keep their 3:2:1 ratio while the body darkens
            // downwards. Halfway down, at y = 48, t is 0.5 and the colour is 0x90, 0x60, 0x30.
            const auto channel = [t](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
            frame.set(x, y, {channel(0xC0, 0x60), channel(0x80, 0x40), channel(0x40, 0x20),
                             static_cast<std::uint8_t>(d > 1 ? 128 : 255)});
        }
    }
    // Painted after the body so that the eyes cover it. Their colour must stay equal to the
    // #20A020 that richPack lists under fixedColors.
    frame.fill(static_cast<int>(cx) - 10, static_cast<int>(cy) - 8, 4, 4, {0x20, 0xA0, 0x20, 255});
    frame.fill(static_cast<int>(cx) + 6, static_cast<int>(cy) - 8, 4, 4, {0x20, 0xA0, 0x20, 255});
    return frame;
}

// Built on the first call and shared by the benchmarks below. The folder is a static declared
// before the pack, so it outlives the pack and stays on disk for the benchmark that loads it
// again.
const pelto::Pack& richPack() {
    static pelto::testing::TempDir dir;
    static const pelto::Pack pack = [] {
        PackFixture fixture(dir / "rich", "rich-pack");
        fixture.painter = furFrame;
        fixture.manifest["recolor"] = {{"mode", "palette"}};
        fixture.manifest["variants"][0]["fixedColors"] = {"#20A020"};
        for (const auto state : pelto::allCases<pelto::PetState>()) {
            const std::string name(pelto::toString(state));
            fixture.manifest["states"][name] = clipJson("{variant}/" + name + ".png", kFrameSide, kFrameSide, kFrames);
        }
        // Alternates are added after the loop above, which assigns each state as a whole and would
        // erase them if it ran later.
        for (const char* state : {"idle", "sit", "walk"}) {
            fixture.manifest["states"][state]["alternates"] =
                json::array({clipJson(std::string("{variant}/") + state + "-alt.png", kFrameSide, kFrameSide, kFrames)});
        }
        json transitions = json::array();
        for (const char* from : {"sit", "sleep", "lie"}) {
            json clip = clipJson(std::string("{variant}/from-") + from + ".png", kFrameSide, kFrameSide, kFrames);
            // Each clip leads from one state to two, so the three clips cover six pairs of states.
            clip.update(json{{"from", {from}}, {"to", {"walk", "idle"}}});
            transitions.push_back(clip);
        }
        fixture.manifest["transitions"] = transitions;
        fixture.manifest["turn"] = clipJson("{variant}/turn.png", kFrameSide, kFrameSide, 4);
        fixture.manifest["turn"]["states"] = {"walk", "run"};
        fixture.write();
        return pelto::Pack::load(fixture.folder, false);
    }();
    return pack;
}

void BM_PackLoad_RichPackHeadersOnly(benchmark::State& state) {
    // Fetching the folder before the loop keeps the writing of the pack out of the timing.
    const auto folder = richPack().folder();
    for (auto _ : state) benchmark::DoNotOptimize(pelto::Pack::load(folder, false));
}
BENCHMARK(BM_PackLoad_RichPackHeadersOnly)->Unit(benchmark::kMillisecond);

// A header claiming 100000 x 100000 pixels is refused from the header alone.
void BM_PackLoad_RefusesHugeClaimedImage(benchmark::State& state) {
    pelto::testing::TempDir dir;
    PackFixture fixture(dir / "huge");
    fixture.write();
    // Replaces one image of a pack that is already written in full, so it has to follow write().
    pelto::testing::writeClaimedPng(fixture.file("tabby/idle.png"), 100000, 100000);
    for (auto _ : state) {
        try {
            pelto::Pack::load(fixture.folder, false);
            // Reached only when load returns. The expected path is the PackError caught below, so
            // the figure includes the throw and the catch.
            state.SkipWithError("the pack loaded");
        } catch (const pelto::PackError&) {
        }
    }
}
BENCHMARK(BM_PackLoad_RefusesHugeClaimedImage)->Unit(benchmark::kMicrosecond);

// The most a pack may multiply: 64 variants whose states carry 32 alternates
// each, all drawn from shared strips. Each distinct image is probed once.
const std::filesystem::path& sharedFramesPack() {
    static pelto::testing::TempDir dir;
    static const std::filesystem::path folder = [] {
        PackFixture fixture(dir / "shared");
        // Starts at 1 because the fixture's own variant is the first; 63 copies with ids v1 to v63
        // make 64.
        for (int i = 1; i < 64; ++i) {
            json variant = fixture.manifest["variants"][0];
            variant["id"] = "v" + std::to_string(i);
            fixture.manifest["variants"].push_back(variant);
        }
        for (const char* name : {"idle", "walk", "sit", "sleep", "react"}) {
            // The file name has no {variant} part, so all variants share one strip per state. Five
            // images then serve 64 variants x 5 states x 33 clips, or 10560 uses.
            json clip = clipJson(std::string(name) + ".png", kFrameSide, kFrameSide, kFrames);
            fixture.writeClip(clip, "tabby");
            // The 32 copies are taken from the clip while it has no alternates, which keeps the
            // nesting one level deep. They name the strip just written, so no further image is
            // needed.
            clip["alternates"] = json(std::vector<json>(32, clip));
            fixture.manifest["states"][name] = clip;
        }
        // The strips were written one by one above, so only the manifest is left to write.
        fixture.writeManifest();
        return fixture.folder;
    }();
    return folder;
}

void BM_PackLoad_SharedFramesManyVariants(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pelto::Pack::load(sharedFramesPack(), false));
}
BENCHMARK(BM_PackLoad_SharedFramesManyVariants)->Unit(benchmark::kMillisecond);

void BM_PackAnimations_RichVariantAllClips(benchmark::State& state) {
    const auto& pack = richPack();
    for (auto _ : state) benchmark::DoNotOptimize(pack.animations("tabby", std::nullopt));
}
BENCHMARK(BM_PackAnimations_RichVariantAllClips)->Unit(benchmark::kMillisecond);

// Uses the same pack and variant as the benchmark above, so the gap between the two figures is the
// cost of the fur palette.
void BM_PackAnimations_RichVariantAllClipsRecoloured(benchmark::State& state) {
    const auto& pack = richPack();
    const pelto::FurPalette fur{{0xE0, 0xD0, 0xB0}, {0x70, 0x60, 0x50}};
    for (auto _ : state) benchmark::DoNotOptimize(pack.animations("tabby", fur));
}
BENCHMARK(BM_PackAnimations_RichVariantAllClipsRecoloured)->Unit(benchmark::kMillisecond);

void BM_AlphaMask_IsOpaqueHitTest(benchmark::State& state) {
    const auto clip = richPack().animation(pelto::PetState::idle, "tabby", std::nullopt);
    // The mask is a reference into clip, which therefore has to live as long as the loop.
    const pelto::AlphaMask& mask = clip.masks.front();
    double x = 0;
    for (auto _ : state) {
        // Walks a diagonal in 140 steps, from x = 0 to about 190.4, then starts over. The last
        // argument turns true above 95, so 70 steps run with each value.
        x = x > 190 ? 0 : x + 1.37;
        benchmark::DoNotOptimize(mask.isOpaque({x, 191 - x}, 2.0, x > 95));
    }
}
BENCHMARK(BM_AlphaMask_IsOpaqueHitTest);

}  // namespace
