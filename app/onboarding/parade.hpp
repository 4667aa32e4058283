#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/packs/pack.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::onboarding {

// The cats that walk along the bottom of the welcome, left to right, endlessly.
struct Parade {
    struct Walker {
        SpriteAnimation animation;  // the first variant's walk, not recoloured
        double scale = 1;           // a frame of the pack's idle width is drawn 150 px wide
        bool isSmooth = true;       // false for pixel art
    };

    static constexpr double kSpeed = 46;         // px per second
    static constexpr double kFigureWidth = 150;  // px, also how far left a walker re-enters
    static constexpr std::array<std::string_view, 3> kPreferredIDs{"realistic-cats-siamese", "realistic-cats-tuxedo",
                                                                    "realistic-cats"};

    // The three preferred packs in their order when all three are there, else
    // the first three packs; each gives its walker unless it has no variant or
    // its walk cannot be built. At most three, never replaced by a fourth.
    static std::vector<Walker> makeWalkers(const std::vector<Pack>& packs);

    // How far the parade has walked at `seconds` of the clock; with reduced
    // motion it stands.
    static double walked(double seconds, bool reducesMotion);
    // The left edge of walker `index` of `count` in a parade `width` px wide:
    // evenly spaced over width + 150, re-entering at -150 once past the right.
    static double walkerX(double walked, int index, int count, double width);
};

}  // namespace pelto::onboarding
