#pragma once

#include <memory>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/packs/bitmap.hpp"

namespace pelto {

// Which pixels of a frame can be hit: opaque[i] is true where pixel i (row-major,
// top row first) has an alpha above 0. Masks are made once, when a clip is
// built, so a hit test is a bounds check and one lookup.
class AlphaMask {
public:
    AlphaMask() = default;
    // Throws std::invalid_argument unless opaque holds width x height entries.
    AlphaMask(int width, int height, std::vector<bool> opaque);
    // The mask of an image at its own pixel size.
    explicit AlphaMask(const Bitmap& image);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<bool>& opaque() const { return *opaque_; }

    // Rows from the topmost opaque row down to the bottom edge, both included;
    // 0 for a fully transparent mask.
    int filledHeight() const;

    // Whether the pixel under a point is opaque. The point is in points from the
    // frame's bottom-left corner, y up; scale is points per frame pixel; mirrored
    // means the frame is shown flipped left to right. A scale of 0 or less, or a
    // point or scale that is not finite, is never opaque.
    bool isOpaque(Point point, double scale, bool mirrored) const;

    friend bool operator==(const AlphaMask& a, const AlphaMask& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && (a.opaque_ == b.opaque_ || *a.opaque_ == *b.opaque_);
    }

private:
    int width_ = 0;
    int height_ = 0;
    // Shared, so that a frame standing at many places of a clip costs its mask
    // once.
    std::shared_ptr<const std::vector<bool>> opaque_ = std::make_shared<const std::vector<bool>>();
};

}  // namespace pelto
