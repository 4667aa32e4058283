#pragma once

#include <optional>

#include "core/base/geometry.hpp"
#include "core/packs/alpha_mask.hpp"

namespace pelto {

// Places on a frame found from its opaque pixels, in frame pixels: x from the
// frame's left edge, y up from its bottom edge. Frames face right.

// Where a carried toy hangs: the foremost opaque column within the top two
// thirds, and below it the lowest opaque pixel of the column four pixels behind.
std::optional<Point> mouthSpot(const AlphaMask& mask);

// Where a badge over the head sits: the top of the front quarter of the body.
std::optional<Point> headSpot(const AlphaMask& mask);

}  // namespace pelto
