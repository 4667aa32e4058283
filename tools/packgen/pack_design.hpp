#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packgen/figure.hpp"
#include "tools/packgen/frame_painter.hpp"

namespace pelto::packgen {

enum class Voice { chirp, yowl, purr, woof, bleep };

struct VariantDesign {
    std::string id;
    std::string name;
    Look look;
};

// Everything that makes one character: who it is, how it is built and coloured,
// how it behaves, and how its frames are rasterised.
struct PackDesign {
    std::string id;
    std::string name;
    std::string tagline;
    std::vector<std::string> facts;
    Animal animal = Animal::cat;
    std::string style;
    bool pixelArt = false;
    double defaultScale = 0.6;
    Canvas canvas;
    Build build;
    std::vector<VariantDesign> variants;
    bool recolor = false;
    Voice voice = Voice::chirp;
    nlohmann::ordered_json personality;
    bool climbAsSequence = false;  // one clip kept as a folder of frames
};

// The characters that ship installed.
std::vector<PackDesign> bundledPacks(std::uint64_t seed);
// The character offered for download: a preview ships, the full pack sits on
// the pack server.
PackDesign downloadablePack(std::uint64_t seed);

}  // namespace pelto::packgen
