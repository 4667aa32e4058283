/*
 * Picks the recognised cat or dog to work on and turns its box into top-left pixel coordinates.
 */
#include "core/photo/animal_candidates.hpp"

namespace pelto {

std::optional<AnimalCandidate> chooseCandidate(const std::vector<RecognizedObject>& objects) {
    std::optional<AnimalCandidate> best;
    for (const RecognizedObject& object : objects) {
        if (object.labels.empty()) continue;
        const AnimalLabel& label = object.labels.front();
        Species species;
        if (label.identifier == kCatIdentifier) {
            species = Species::cat;
        } else if (label.identifier == kDogIdentifier) {
            species = Species::dog;
        } else {
            continue;
        }
        if (!best || label.confidence > best->confidence) best = AnimalCandidate{species, object.box, label.confidence};
    }
    return best;
}

// The y axis flips, so the box's upper edge, maxY, gives the new top: in an image 400 pixels high,
// 0.25 to 0.5 becomes a top of 200 and a height of 100.
Rect pixelBox(const Rect& normalized, int width, int height) {
    return {normalized.minX() * width, (1 - normalized.maxY()) * height, normalized.width() * width,
            normalized.height() * height};
}

}  // namespace pelto
