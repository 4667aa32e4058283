#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "core/base/closed_range.hpp"
#include "core/base/geometry.hpp"
#include "core/packs/fur_palette.hpp"
#include "core/packs/pack.hpp"

namespace pelto::stage {

// A character the stage shows: a pack, one of its variants and, for a pet
// recoloured from a photo, its fur palette.
struct PetCharacter {
    Pack pack;
    std::string variant;
    std::optional<FurPalette> fur;
};

// The user's size step, speed and activity. Speed and activity must be
// positive; the application model keeps them within 0.5 to 2.
struct PetTuning {
    int sizeStep = 0;
    double speed = 1.0;
    double activity = 1.0;

    // The steps a pack allows: -4...4 for smooth packs; for pixel packs those
    // that keep the whole-number scale within 1...10.
    static ClosedRange<int> sizeStepRange(const Pack& pack);
    // Points per frame pixel for a pack at a size step. A step outside the
    // pack's range counts as its nearest end.
    static double scale(const Pack& pack, int sizeStep);

    friend bool operator==(const PetTuning&, const PetTuning&) = default;
};

// Half away from zero, as every size and position of the stage rounds.
inline double roundedHalfAway(double value) { return std::round(value); }

// The pack's frame size times the scale, each side rounded.
Size spriteSize(const Pack& pack, double scale);

}  // namespace pelto::stage
