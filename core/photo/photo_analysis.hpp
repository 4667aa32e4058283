#pragma once

#include <optional>
#include <vector>

#include "core/packs/bitmap.hpp"
#include "core/packs/manifest.hpp"
#include "core/packs/rgb.hpp"
#include "core/photo/animal_candidates.hpp"
#include "core/photo/fur_sampling.hpp"

namespace pelto {

// What a photo says about the user's pet: its species and up to three fur
// colours, the largest cluster first; no colours when no opaque fur pixel was
// found.
struct PhotoAnalysis {
    Species species = Species::cat;
    std::vector<RGB> colors;

    friend bool operator==(const PhotoAnalysis&, const PhotoAnalysis&) = default;
};

// Masked samples below this many are too few to trust: the pet is small or the
// mask missed it, and the middle of its box serves instead.
inline constexpr std::size_t kMinMaskedSamples = 200;

// The fur of the chosen object in `photo`, given what the recogniser found and
// the subject's mask, if any. Throws PhotoError::notACatOrDog when no object is
// a cat or a dog.
PhotoAnalysis analyzeRecognizedPhoto(const Bitmap& photo, const std::vector<RecognizedObject>& objects,
                                     const std::optional<ForegroundMask>& mask);

}  // namespace pelto
