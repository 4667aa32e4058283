#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/packs/bitmap.hpp"
#include "core/packs/rgb.hpp"

namespace pelto {

// Where the subject of a photo is: one 32-bit float per mask pixel, higher on
// the subject. The mask may be smaller or larger than the photo and is stretched
// over it; each row takes `bytesPerRow` bytes. The bytes belong to the caller.
struct ForegroundMask {
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
    std::span<const std::uint8_t> data;

    // True when every row of floats lies inside `data`. A mask without data
    // would let every pixel pass, background and all, so it counts as no mask.
    bool hasData() const;
};

// Whether the mask covers pixel (x, y) of a width x height photo: the mask
// pixel under it, found by truncating division, is above 0.5.
bool photoMaskCovers(int x, int y, int width, int height, const ForegroundMask& mask);

// The opaque colours inside `box` (photo pixels, origin top-left, fractions
// allowed), in scan order. The box is clipped to the photo and grown to whole
// pixels; a large one is sampled on a grid of about 4000 points. With a mask,
// only the pixels it covers count.
std::vector<RGB> sampleFurPixels(const Bitmap& photo, const std::optional<ForegroundMask>& mask, const Rect& box);

}  // namespace pelto
