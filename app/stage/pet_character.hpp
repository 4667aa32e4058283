#pragma once

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/base/closed_range.hpp"
#include "core/base/geometry.hpp"
#include "core/packs/fur_palette.hpp"
#include "core/packs/animation_set.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::stage {

// What a pet takes from its character's pack: the clips of its variant and fur,
// and the react effect. Decoding them is the slow part of taking a character;
// it touches nothing shared, so it may run on any thread.
struct CharacterClips {
    AnimationSet animations;
    std::optional<SpriteEffect> effect;
};

// A character the stage shows: a pack, one of its variants and, for a pet
// recoloured from a photo, its fur palette.
struct PetCharacter {
    Pack pack;
    std::string variant;
    std::optional<FurPalette> fur;
    // The clips, built ahead of time off the main thread; none: they are built
    // when a pet takes the character.
    std::shared_ptr<const CharacterClips> clips = nullptr;
    // What building them ahead threw: a pet taking the character meets it
    // again without decoding the pack a second time, on the main thread.
    std::exception_ptr clipsFailure = nullptr;
};

// Decodes the character's clips; throws what loading the pack's frames throws.
std::shared_ptr<const CharacterClips> buildClips(const PetCharacter& character);
// The clips built ahead, else the failure met building them ahead, else built now.
std::shared_ptr<const CharacterClips> clipsOf(const PetCharacter& character);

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
