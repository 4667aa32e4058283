/*
 * Writes two small packs through PackFixture and loads them back, with pixels that show which
 * frame was drawn and which way round. Each clip frame has a left half coloured by its index and
 * width and a white right half. The painter has to be set before the fixture writes, and the
 * effect image is replaced after that.
 */
#include "tests/support/renderer_pack.hpp"

#include "tests/support/pack_fixture.hpp"

namespace pelto::testing {

using nlohmann::json;

// Index 2 at width 10 gives {110, 50, 160, 255}. The values stay distinct up to index 5 and width
// 51; index 6 would make 270, which wraps to 14.
std::array<std::uint8_t, 4> rendererFrameColor(int index, int width) {
    return {static_cast<std::uint8_t>(30 + 40 * index), static_cast<std::uint8_t>(width * 5), 160, 255};
}

namespace {

void paintHalves(PackFixture& fixture) {
    fixture.painter = [](const std::string&, int index, int width, int height) {
        RgbaImage frame(width, height, {255, 255, 255, 255});
        // Integer division gives an odd width the smaller coloured part: 16 of 33 columns, leaving
        // 17 white.
        frame.fill(0, 0, width / 2, height, rendererFrameColor(index, width));
        return frame;
    };
}

}  // namespace

Pack writeRendererPack(const std::filesystem::path& folder) {
    PackFixture fixture(folder, "renderer-pack");
    // The minimal manifest already has the five required states; they are replaced here, and "lie"
    // is added as a taller frame of another width.
    json& states = fixture.manifest["states"];
    states["idle"] = clipJson("{variant}/idle.png", 10, 8, 3, false, 10, true);
    states["idle"]["loopFrom"] = 1;
    states["walk"] = clipJson("{variant}/walk.png", 10, 8, 4, false, 10, true);
    states["walk"]["baseline"] = 2;
    states["walk"]["alternates"] = json::array({clipJson("{variant}/walk-b.png", 10, 8, 4, false, 10, true),
                                                clipJson("{variant}/walk-c.png", 10, 8, 4, false, 10, true)});
    states["sit"] = clipJson("{variant}/sit.png", 10, 8, 1, false, 10, true);
    states["react"] = clipJson("{variant}/react.png", 10, 8, 4, false, 10, false);
    states["sleep"] = clipJson("{variant}/sleep.png", 10, 8, 2, false, 8, true);
    states["lie"] = clipJson("{variant}/lie.png", 16, 64, 1, false, 10, true);
    states["lie"]["baseline"] = 4;

    json transition = clipJson("{variant}/idle-to-walk.png", 10, 8, 2, false, 20, false);
    fixture.manifest["transitions"] = json::array({{{"from", {"idle"}}, {"to", {"walk"}}}});
    // Merges the clip's keys into the entry and keeps its "from" and "to".
    fixture.manifest["transitions"][0].update(transition);
    fixture.manifest["turn"] = clipJson("{variant}/turn.png", 10, 8, 2, false, 20, false);
    fixture.manifest["turn"]["states"] = {"idle", "walk", "react"};
    // Marked as looping, which a lead-in ignores.
    fixture.manifest["turn"]["loop"] = true;
    fixture.manifest["reactEffect"] = {{"file", "effects/react.png"}, {"frameSize", {4, 4}}, {"frames", 2},
                                       {"offset", {6, 5}}};

    paintHalves(fixture);
    fixture.write();
    // The effect's two frames in colours of their own: red, then green.
    RgbaImage effect(8, 4, {255, 0, 0, 255});
    // The second 4 x 4 frame starts at x = 4 of the 8 x 4 strip.
    effect.fill(4, 0, 4, 4, {0, 255, 0, 255});
    // Must come after write(), which paints this same file plain white.
    writePng(folder / "effects" / "react.png", effect);
    return Pack::load(folder, false);
}

// Every frame here has an odd width, 33 or 35, so half a frame is never a whole number of pixels.
// Each state has a single frame.
Pack writeOddSizePack(const std::filesystem::path& folder) {
    PackFixture fixture(folder, "odd-size-pack");
    json& states = fixture.manifest["states"];
    for (const char* state : {"idle", "walk", "sit", "sleep", "react"}) {
        states[state] = clipJson(std::string("{variant}/") + state + ".png", 33, 20, 1);
    }
    states["lie"] = clipJson("{variant}/lie.png", 35, 64, 1);
    states["lie"]["baseline"] = 4;
    paintHalves(fixture);
    fixture.write();
    return Pack::load(folder, false);
}

}  // namespace pelto::testing
