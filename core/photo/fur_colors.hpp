#pragma once

#include <vector>

#include "core/packs/rgb.hpp"

namespace pelto {

// Cluster centres closer than this in CIELAB (the 1976 difference) are two
// shades of one fur, the lit and the shaded side, not two colours: such a fur
// splits into two clusters of nearly equal size, and which of them is the
// larger turns on the photo's encoding. Distinct markings (tabby stripes, a
// white chest) lie further apart.
inline constexpr double kSameFurDifference = 20;

// The colour difference of two sRGB colours in CIELAB (D65).
double labDifference(const RGB& a, const RGB& b);

// The fur's colours from its samples: the dominant colours of three clusters
// after twelve rounds, with clusters that are shades of one fur merged (their
// centre the mean of both, weighted by their samples). The largest cluster
// first; none for no samples.
std::vector<RGB> furColors(const std::vector<RGB>& samples);

}  // namespace pelto
