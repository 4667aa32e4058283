#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/packs/manifest.hpp"

namespace pelto {

// The identifiers a recogniser gives cats and dogs.
inline constexpr std::string_view kCatIdentifier = "Cat";
inline constexpr std::string_view kDogIdentifier = "Dog";

struct AnimalLabel {
    std::string identifier;
    float confidence = 0;
};

// One object a recogniser found: its box normalised to 0...1 with the origin at
// the image's bottom-left, and its labels, the most likely first.
struct RecognizedObject {
    Rect box;
    std::vector<AnimalLabel> labels;
};

struct AnimalCandidate {
    Species species = Species::cat;
    Rect box;  // as recognised: normalised, origin bottom-left
    float confidence = 0;

    friend bool operator==(const AnimalCandidate&, const AnimalCandidate&) = default;
};

// The object to take the fur from: only each object's first label counts, and
// it must name a cat or a dog; the highest confidence wins, the earliest of
// equals. None when no object qualifies.
std::optional<AnimalCandidate> chooseCandidate(const std::vector<RecognizedObject>& objects);

// A normalised, bottom-left box in pixels of a width x height image, origin at
// the top-left. Fractions are kept.
Rect pixelBox(const Rect& normalized, int width, int height);

}  // namespace pelto
