/*
 * Supplies a character's clips and works out how large its pack is drawn. Smooth packs grow by a
 * constant factor per size step, pixel packs by whole numbers, and spriteSize() turns the
 * resulting scale into a rounded frame size.
 */
#include "app/stage/pet_character.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pelto::stage {
namespace {

constexpr ClosedRange<int> smoothSteps{-4, 4};
constexpr double smoothGrowth = 1.25;
constexpr double pixelScaleMin = 1;
constexpr double pixelScaleMax = 10;

bool isPixelPack(const Pack& pack) { return pack.manifest().render.filter == Manifest::Render::Filter::nearest; }

// The pixel pack's whole-number default scale, kept in double so that no
// hand-edited manifest can overflow it.
double pixelBase(const Pack& pack) { return roundedHalfAway(pack.manifest().render.defaultScale); }

// Converting a double beyond int's range is undefined, so it is clamped first.
int toStep(double value) { return static_cast<int>(std::clamp(value, double{INT_MIN}, double{INT_MAX})); }

}  // namespace

std::shared_ptr<const CharacterClips> buildClips(const PetCharacter& character) {
    return std::make_shared<const CharacterClips>(
        CharacterClips{character.pack.animations(character.variant, character.fur), character.pack.reactEffect()});
}

std::shared_ptr<const CharacterClips> clipsOf(const PetCharacter& character) {
    if (character.clips) return character.clips;
    if (character.clipsFailure) std::rethrow_exception(character.clipsFailure);
    // The result is not stored in the character, so each call that gets here decodes again.
    return buildClips(character);
}

ClosedRange<int> PetTuning::sizeStepRange(const Pack& pack) {
    if (!isPixelPack(pack)) return smoothSteps;
    const double r = pixelBase(pack);
    // Default 3 allows -2 to 7. The bounds against 0 keep step 0 allowed even for default 12,
    // which gives -11 to 0.
    return {toStep(std::min(pixelScaleMin - r, 0.0)), toStep(std::max(pixelScaleMax - r, 0.0))};
}

double PetTuning::scale(const Pack& pack, int sizeStep) {
    const int step = clamped(sizeStep, sizeStepRange(pack));
    if (!isPixelPack(pack)) return pack.manifest().render.defaultScale * std::pow(smoothGrowth, step);
    // Still clamped, because default 12 at step 0 would exceed 10.
    return std::clamp(pixelBase(pack) + step, pixelScaleMin, pixelScaleMax);
}

Size spriteSize(const Pack& pack, double scale) {
    return {roundedHalfAway(pack.frameWidth() * scale), roundedHalfAway(pack.frameHeight() * scale)};
}

}  // namespace pelto::stage
