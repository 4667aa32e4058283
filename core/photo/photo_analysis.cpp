/*
 * Joins the stages of photo analysis: choose the animal, convert its box to pixels, sample its fur
 * and reduce the samples to colours.
 */
#include "core/photo/photo_analysis.hpp"

#include "core/photo/fur_colors.hpp"
#include "core/photo/photo_error.hpp"

namespace pelto {

PhotoAnalysis analyzeRecognizedPhoto(const Bitmap& photo, const std::vector<RecognizedObject>& objects,
                                     const std::optional<ForegroundMask>& mask) {
    const auto candidate = chooseCandidate(objects);
    if (!candidate) throw PhotoError::notACatOrDog();
    const Rect box = pixelBox(candidate->box, photo.width(), photo.height());

    std::vector<RGB> samples;
    if (mask && mask->hasData()) samples = sampleFurPixels(photo, mask, box);
    // Without a usable mask samples is still empty, so this branch covers that case too; masked
    // samples that are too few are replaced, not added to.
    if (samples.size() < kMinMaskedSamples) {
        // The middle half of the box in each direction is mostly the pet.
        samples = sampleFurPixels(photo, std::nullopt, box.insetBy(box.width() / 4, box.height() / 4));
    }
    return {candidate->species, furColors(samples)};
}

}  // namespace pelto
