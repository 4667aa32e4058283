/*
 * Builds large sets of packs from one small seed copy of a bundled pack. writePackSet() makes the
 * seed, passes its manifest by value to the writer of the chosen set, and deletes the seed at the
 * end. The packs share their files through hard links, so changing a linked file in place would
 * change it in every pack; only the manifests are written separately for each pack.
 */
#include "tests/support/pack_sets.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/image_files.hpp"

namespace pelto::testing {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// At four bytes a pixel, one decoded frame of this side takes 8192 x 8192 x 4 bytes, or 256 MiB.
constexpr int kGiantSide = 8192;
constexpr int kVariantPacks = 8;
constexpr int kVariantsPerPack = 64;
constexpr int kManyPacks = 1000;
constexpr std::array<std::uint8_t, 4> kMagenta{255, 0, 255, 255};

// A file that cannot be opened reads as empty input, for which parse() throws.
json readJson(const fs::path& file) { return json::parse(std::ifstream(file)); }

void writeJson(const fs::path& file, const json& value) { std::ofstream(file) << value.dump(1); }

// Every file under `from` linked at the same place under `to`.
void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // A directory is visited before its contents, so each target folder exists by the time a file
    // is linked into it. Linking throws if the target file is already there.
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_hard_link(entry.path(), target);
        }
    }
}

// The bundled pack copied once into `seed` with its first variant alone; the
// sets link their packs from it.
json seedPack(const fs::path& bundled, const fs::path& seed) {
    json manifest = readJson(bundled / "manifest.json");
    // Copied out before the list is replaced on the next line; at(0) throws when the pack has no
    // variants.
    json variant = manifest["variants"].at(0);
    manifest["variants"] = json::array({variant});
    const std::string id = variant["id"];
    fs::create_directories(seed);
    for (const auto& entry : fs::directory_iterator(bundled)) {
        const std::string name = entry.path().filename().string();
        // Leaves out the other variants' folders, which the trimmed manifest no longer names.
        if (entry.is_directory() && name != id && name != "effects" && name != "sounds") continue;
        // Were the manifest part of the seed, all packs would link to it, and writing one pack's
        // manifest would overwrite everyone's.
        if (name == "manifest.json") continue;
        fs::copy(entry.path(), seed / name, fs::copy_options::recursive);
    }
    // A reference, so the new file name set below ends up in the returned manifest.
    json& sit = manifest["states"]["sit"];
    const int width = sit["frameSize"][0];
    const int height = sit["frameSize"][1];
    const int frames = sit["frames"];
    RgbaImage strip(width * frames, height);
    // The block covers the middle half of each frame, from a quarter down to the bottom edge. In
    // 40 x 40 frames, frame 1 is filled from x = 50, 20 wide, and from y = 10, 30 high.
    for (int f = 0; f < frames; ++f) strip.fill(f * width + width / 4, height / 4, width / 2, height * 3 / 4, kMagenta);
    sit["file"] = "{variant}/marked-sit.png";
    writePng(seed / id / "marked-sit.png", strip);
    return manifest;
}

// Expects the seed to be linked into giant-cats already, and adds the large images and the
// manifest.
void writeGiant(const fs::path& folder, json manifest) {
    const fs::path pack = folder / "giant-cats";
    const std::string variant = manifest["variants"][0]["id"];
    manifest["id"] = "giant-cats";
    manifest["name"] = "Giant Cats";
    // A cat-shaped block on a clear ground, so the frame has both to mask.
    RgbaImage frame(kGiantSide, kGiantSide);
    frame.fill(kGiantSide / 4, kGiantSide / 3, kGiantSide / 2, kGiantSide / 2, kMagenta);
    const fs::path first = pack / variant / "giant-sit.png";
    writePng(first, frame);
    for (const char* state : {"sit", "groom", "yawn"}) {
        const std::string name = std::string("giant-") + state + ".png";
        // The "sit" round finds the file just written and skips the link; "groom" and "yawn"
        // become links to it, so the large image is encoded only once.
        if (!fs::exists(pack / variant / name)) fs::create_hard_link(first, pack / variant / name);
        // Replaces the whole state, so alternates or other keys from the bundled pack do not
        // remain.
        manifest["states"][state] = {{"file", "{variant}/" + name},
                                     {"frameSize", {kGiantSide, kGiantSide}},
                                     {"frames", 1},
                                     {"fps", 4.0},
                                     {"loop", true}};
    }
    writeJson(pack / "manifest.json", manifest);
}

void writeVariants(const fs::path& folder, const fs::path& seed, json manifest) {
    const json first = manifest["variants"][0];
    const std::string firstID = first["id"];
    for (int p = 0; p < kVariantPacks; ++p) {
        const std::string id = "many-variants-" + std::to_string(p);
        const fs::path pack = folder / id;
        json variants = json::array();
        for (int v = 0; v < kVariantsPerPack; ++v) {
            // Only id and name change; all other fields repeat the first variant's.
            json variant = first;
            variant["id"] = "v" + std::to_string(v);
            variant["name"] = "Variant " + std::to_string(v);
            variants.push_back(variant);
            // All 64 folders of a pack link to the same seed folder, so the variants look alike.
            linkTree(seed / firstID, pack / variant["id"].get<std::string>());
        }
        // Both folders must exist in the seed, since linkTree() throws on a missing source; the
        // photo below is optional.
        for (const char* shared : {"effects", "sounds"}) linkTree(seed / shared, pack / shared);
        if (fs::exists(seed / "photo.jpg")) fs::create_hard_link(seed / "photo.jpg", pack / "photo.jpg");
        manifest["id"] = id;
        manifest["name"] = "Many Variants " + std::to_string(p);
        manifest["variants"] = variants;
        writeJson(pack / "manifest.json", manifest);
    }
}

void writePacks(const fs::path& folder, const fs::path& seed, json manifest) {
    for (int p = 0; p < kManyPacks; ++p) {
        char id[32];
        std::snprintf(id, sizeof id, "many-packs-%04d", p);
        const fs::path pack = folder / id;
        linkTree(seed, pack);
        manifest["id"] = id;
        // "many-packs-" is 11 characters long, so id + 11 is the number alone: "many-packs-0007"
        // is named "Pack 0007".
        manifest["name"] = std::string("Pack ") + (id + 11);
        writeJson(pack / "manifest.json", manifest);
    }
}

}  // namespace

bool writePackSet(std::string_view set, const fs::path& folder, const fs::path& bundledPack) {
    // Unknown names are turned away before anything is created on disk.
    if (set != "giant" && set != "variants" && set != "packs") return false;
    fs::create_directories(folder);
    // The seed lies inside the target folder because hard links cannot cross file systems.
    const fs::path seed = folder / ".seed";
    const json manifest = seedPack(bundledPack, seed);
    if (set == "giant") {
        linkTree(seed, folder / "giant-cats");
        writeGiant(folder, manifest);
    } else if (set == "variants") {
        writeVariants(folder, seed, manifest);
    } else {
        writePacks(folder, seed, manifest);
    }
    // Removes only the seed's own links; the data stays as long as a pack links to it. This must
    // follow the writers, which link from here.
    fs::remove_all(seed);
    return true;
}

}  // namespace pelto::testing
