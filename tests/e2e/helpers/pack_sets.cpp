// Writes a set of heavy character packs into a user's pack folder, made from a
// bundled pack, for tests of what the picker costs with them:
//
//     pelto-test-pack-sets giant|variants|packs PACKS-FOLDER [BUNDLED-PACK]
//
//   giant     one pack whose sit, groom and yawn frames are each 8192 x 8192;
//   variants  8 packs of 64 variants each;
//   packs     1000 packs of one variant each.
//
// BUNDLED-PACK defaults to realistic-cats beside this program's share folder.
// Every first sitting frame is a magenta block, so a test sees on the screen
// that a card has drawn its poses; the other frames are the bundled pack's.
// Copies of one file are hard links, so a thousand packs cost the disk about one.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/image_files.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kGiantSide = 8192;
constexpr int kVariantPacks = 8;
constexpr int kVariantsPerPack = 64;
constexpr int kManyPacks = 1000;
constexpr std::array<std::uint8_t, 4> kMagenta{255, 0, 255, 255};

json readJson(const fs::path& file) { return json::parse(std::ifstream(file)); }

void writeJson(const fs::path& file, const json& value) { std::ofstream(file) << value.dump(1); }

// Every file under `from` linked at the same place under `to`.
void linkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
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
    json variant = manifest["variants"].at(0);
    manifest["variants"] = json::array({variant});
    const std::string id = variant["id"];
    fs::create_directories(seed);
    for (const auto& entry : fs::directory_iterator(bundled)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != id && name != "effects" && name != "sounds") continue;
        if (name == "manifest.json") continue;
        fs::copy(entry.path(), seed / name, fs::copy_options::recursive);
    }
    json& sit = manifest["states"]["sit"];
    const int width = sit["frameSize"][0];
    const int height = sit["frameSize"][1];
    const int frames = sit["frames"];
    pelto::testing::RgbaImage strip(width * frames, height);
    for (int f = 0; f < frames; ++f) strip.fill(f * width + width / 4, height / 4, width / 2, height * 3 / 4, kMagenta);
    sit["file"] = "{variant}/marked-sit.png";
    pelto::testing::writePng(seed / id / "marked-sit.png", strip);
    return manifest;
}

void writeGiant(const fs::path& folder, json manifest) {
    const fs::path pack = folder / "giant-cats";
    const std::string variant = manifest["variants"][0]["id"];
    manifest["id"] = "giant-cats";
    manifest["name"] = "Giant Cats";
    // A cat-shaped block on a clear ground, so the frame has both to mask.
    pelto::testing::RgbaImage frame(kGiantSide, kGiantSide);
    frame.fill(kGiantSide / 4, kGiantSide / 3, kGiantSide / 2, kGiantSide / 2, kMagenta);
    const fs::path first = pack / variant / "giant-sit.png";
    pelto::testing::writePng(first, frame);
    for (const char* state : {"sit", "groom", "yawn"}) {
        const std::string name = std::string("giant-") + state + ".png";
        if (!fs::exists(pack / variant / name)) fs::create_hard_link(first, pack / variant / name);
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
            json variant = first;
            variant["id"] = "v" + std::to_string(v);
            variant["name"] = "Variant " + std::to_string(v);
            variants.push_back(variant);
            linkTree(seed / firstID, pack / variant["id"].get<std::string>());
        }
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
        manifest["name"] = std::string("Pack ") + (id + 11);
        writeJson(pack / "manifest.json", manifest);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: pelto-test-pack-sets giant|variants|packs PACKS-FOLDER [BUNDLED-PACK]\n";
        return 2;
    }
    const std::string set = argv[1];
    const fs::path folder = argv[2];
    const fs::path bundled = argc == 4 ? fs::path(argv[3])
                                       : fs::canonical("/proc/self/exe").parent_path() /
                                             "../share/pelto/Packs/realistic-cats";
    try {
        fs::create_directories(folder);
        const fs::path seed = folder / ".seed";
        const json manifest = seedPack(bundled, seed);
        if (set == "giant") {
            linkTree(seed, folder / "giant-cats");
            writeGiant(folder, manifest);
        } else if (set == "variants") {
            writeVariants(folder, seed, manifest);
        } else if (set == "packs") {
            writePacks(folder, seed, manifest);
        } else {
            std::cerr << "pelto-test-pack-sets: unknown set " << set << "\n";
            return 2;
        }
        fs::remove_all(seed);
    } catch (const std::exception& error) {
        std::cerr << "pelto-test-pack-sets: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
