/*
 * Turns a manifest held as JSON into a pack folder on disk, with images whose sizes are derived
 * from that same JSON. write() stores the manifest text first; writeImages() then walks every
 * variant and hands its state, alternate, transition and turn clips to writeClip(), which asks
 * paint() for each frame. A clip with a missing or ill-typed size or frame count is skipped
 * without an error, so a manifest broken in that way can still be written out.
 */
#include "tests/support/pack_fixture.hpp"

#include <fstream>
#include <utility>

#include "core/packs/pack.hpp"
#include "core/packs/rgb.hpp"
#include "core/packs/safe_path.hpp"

namespace pelto::testing {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The search does not stop at a matching variant without a usable first colour: it goes on to
// later variants with the same id and ends at mid grey. For the minimal manifest, "tabby" gives
// #C08040, that is {192, 128, 64, 255}.
std::array<std::uint8_t, 4> furColor(const json& manifest, const std::string& variantID) {
    const json variants = manifest.value("variants", json::array());
    for (const auto& variant : variants) {
        if (!variant.is_object() || variant.value("id", "") != variantID) continue;
        const auto colors = variant.value("furColors", json::array());
        if (!colors.empty() && colors[0].is_string()) {
            if (const auto rgb = RGB::fromHex(colors[0].get<std::string>())) return {rgb->r, rgb->g, rgb->b, 255};
        }
    }
    return {128, 128, 128, 255};
}

// Only JSON integers count: 8 is taken, while 8.0 or "8" gives the fallback, as does a list that
// is too short or no array.
int intAt(const json& list, std::size_t index, int fallback) {
    if (!list.is_array() || list.size() <= index || !list[index].is_number_integer()) return fallback;
    return list[index].get<int>();
}

}  // namespace

json clipJson(const std::string& path, int width, int height, int frames, bool sequence, double fps, bool loop) {
    // The path goes under just one of the two keys, which is how writeClip() tells a strip from a
    // folder of frames. {width, height} holds no string keys, so nlohmann makes it a JSON array.
    return json{{sequence ? "sequence" : "file", path},
                {"frameSize", {width, height}},
                {"frames", frames},
                {"fps", fps},
                {"loop", loop}};
}

json PackFixture::minimalManifest(const std::string& id) {
    json states = json::object();
    for (const char* state : {"idle", "walk", "sit", "sleep", "react"}) {
        states[state] = clipJson(std::string("{variant}/") + state + ".png", 8, 8, 2);
    }
    return json{
        {"id", id},
        {"name", "Test Pack"},
        {"species", "cat"},
        {"style", "test"},
        {"version", 1},
        {"credits", {{"author", "Pelto"}, {"license", "CC0"}, {"url", "https://example.invalid/"}}},
        {"render", {{"filter", "linear"}, {"defaultScale", 1.0}, {"anchor", {0.5, 0.0}}}},
        {"variants", {{{"id", "tabby"}, {"name", "Tabby"}, {"furColors", {"#C08040", "#604020"}}}}},
        {"states", states},
    };
}

PackFixture::PackFixture(fs::path packFolder, std::string id)
    : folder(std::move(packFolder)), manifest(minimalManifest(id)) {}

// Without a painter all frames of a variant look alike; a test that must tell frames apart sets
// one.
RgbaImage PackFixture::paint(const std::string& variantID, int index, int width, int height) const {
    if (painter) return painter(variantID, index, width, height);
    return RgbaImage(width, height, furColor(manifest, variantID));
}

void PackFixture::write() const {
    writeManifest();
    writeImages();
}

void PackFixture::writeManifest() const {
    // Creates missing parents too and accepts a folder that is already there, so a test can change
    // the manifest and write again.
    fs::create_directories(folder);
    writeText(folder / "manifest.json", manifest.dump(2));
}

void PackFixture::writeClip(const json& clip, const std::string& variantID) const {
    if (!clip.is_object()) return;
    const int width = intAt(clip.value("frameSize", json()), 0, 0);
    const int height = intAt(clip.value("frameSize", json()), 1, 0);
    // A missing key yields null, which is no integer, so frames becomes 0 and the next check
    // returns. clip["frames"] is read only once the key is known to exist, because operator[] on a
    // const json must not be given a missing key.
    const int frames = clip.value("frames", json()).is_number_integer() ? clip["frames"].get<int>() : 0;
    // The upper limit bounds the strip's width: 1000 frames are still painted, 1001 are not.
    if (width <= 0 || height <= 0 || frames <= 0 || frames > 1000) return;
    if (clip.contains("file") && clip["file"].is_string()) {
        // The variant is filled in before the path is joined, so the check for leaving the folder
        // sees the final path.
        const auto path = joinInside(folder, replacingVariant(clip["file"].get<std::string>(), variantID));
        if (!path) return;
        // Frames lie side by side: four frames of 10 x 8 make a 40 x 8 strip in which frame 3
        // starts at x = 30.
        RgbaImage strip(width * frames, height);
        for (int i = 0; i < frames; ++i) {
            const RgbaImage frame = paint(variantID, i, width, height);
            for (int y = 0; y < height; ++y) {
                // Reads the full width x height area, so a painter must return a frame at least
                // that large.
                for (int x = 0; x < width; ++x) strip.set(i * width + x, y, frame.at(x, y));
            }
        }
        writePng(*path, strip);
    } else if (clip.contains("sequence") && clip["sequence"].is_string()) {
        const auto path = joinInside(folder, replacingVariant(clip["sequence"].get<std::string>(), variantID));
        if (!path) return;
        // Here the path is a folder, and file names count from 1 while the painter's index counts
        // from 0: index 0 goes to f1.png.
        for (int i = 0; i < frames; ++i) {
            // Appended piecewise: g++ 12 at -O3 misreads "f" + std::string as overlapping.
            std::string name = "f";
            name += std::to_string(i + 1);
            name += ".png";
            writePng(*path / name, paint(variantID, i, width, height));
        }
    }
}

void PackFixture::writeImages() const {
    const json variants = manifest.value("variants", json::array());
    const json states = manifest.value("states", json::object());
    const json transitions = manifest.value("transitions", json::array());
    for (const auto& variant : variants) {
        if (!variant.is_object() || !variant.value("id", json()).is_string()) continue;
        const std::string id = variant["id"].get<std::string>();
        // items() refers to the object it is called on, so the loop needs the local copy in
        // `states` to stay alive.
        for (const auto& [key, state] : states.items()) {
            writeClip(state, id);
            // Each alternate is a clip in its own right, with its own path, size and frame count;
            // nothing is inherited from its state.
            const json alternates = state.is_object() ? state.value("alternates", json::array()) : json::array();
            for (const auto& alternate : alternates) writeClip(alternate, id);
        }
        for (const auto& transition : transitions) writeClip(transition, id);
        // A manifest without a turn passes null here, which writeClip() ignores.
        writeClip(manifest.value("turn", json()), id);
    }
    // The effect belongs to no variant, so it is written once and its path gets no variant filled
    // in. Two frames of 4 x 4 give one opaque white 8 x 4 strip.
    const json effect = manifest.value("reactEffect", json());
    if (effect.is_object() && effect.value("file", json()).is_string()) {
        const int width = intAt(effect.value("frameSize", json()), 0, 0);
        const int height = intAt(effect.value("frameSize", json()), 1, 0);
        const int frames = effect.value("frames", json()).is_number_integer() ? effect["frames"].get<int>() : 0;
        const auto path = joinInside(folder, effect["file"].get<std::string>());
        if (path && width > 0 && height > 0 && frames > 0 && frames <= 1000) {
            writePng(*path, RgbaImage(width * frames, height, {255, 255, 255, 255}));
        }
    }
    const json sounds = manifest.value("sounds", json());
    if (sounds.is_object() && sounds.value("react", json()).is_string()) {
        // Four bytes are enough for the file to exist, but they hold no playable sound.
        if (const auto path = joinInside(folder, sounds["react"].get<std::string>())) writeText(*path, "RIFF");
    }
}

std::optional<PackError> thrownPackError(const std::function<void()>& action) {
    try {
        action();
    } catch (const PackError& error) {
        // Copies the error into the optional, so it outlives the handler.
        return error;
    }
    return std::nullopt;
}

}  // namespace pelto::testing
