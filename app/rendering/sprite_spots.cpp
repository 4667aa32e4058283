/*
 * Searches a frame's opacity mask for two attachment points, scanning columns for the body's
 * extent and rows for the height. Mask rows count from the top, so each result is flipped to y up
 * with height - row. A frame without suitable opaque pixels gives no spot.
 */
#include "app/rendering/sprite_spots.hpp"

#include <algorithm>

namespace pelto {

namespace {

bool opaqueAt(const AlphaMask& mask, int x, int row) {
    return mask.opaque()[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width()) + static_cast<std::size_t>(x)];
}

bool columnHasOpaque(const AlphaMask& mask, int x, int rows) {
    for (int row = 0; row < rows; ++row) {
        if (opaqueAt(mask, x, row)) return true;
    }
    return false;
}

}  // namespace

std::optional<Point> mouthSpot(const AlphaMask& mask) {
    const int width = mask.width();
    const int height = mask.height();
    if (width == 0 || height <= 1) return std::nullopt;
    // A frame 30 high searches rows 0 to 19. Height 1 would leave no rows and is turned away
    // above.
    const int limit = 2 * height / 3;
    int front = width - 1;
    while (front >= 0 && !columnHasOpaque(mask, front, limit)) --front;
    if (front < 0) return std::nullopt;
    const int behind = std::max(front - 4, 0);
    for (int row = limit - 1; row >= 0; --row) {
        if (opaqueAt(mask, behind, row)) return Point{static_cast<double>(front), static_cast<double>(height - row)};
    }
    return std::nullopt;
}

std::optional<Point> headSpot(const AlphaMask& mask) {
    const int width = mask.width();
    const int height = mask.height();
    int first = -1;
    int last = -1;
    for (int x = 0; x < width; ++x) {
        if (!columnHasOpaque(mask, x, height)) continue;
        if (first < 0) first = x;
        last = x;
    }
    if (first < 0) return std::nullopt;
    // With opaque columns 10 to 50 the band runs from 40 to 50 and the spot's x is 45.
    const int bandStart = last - (last - first) / 4;
    for (int row = 0; row < height; ++row) {
        for (int x = bandStart; x <= last; ++x) {
            if (opaqueAt(mask, x, row)) return Point{(bandStart + last) * 0.5, static_cast<double>(height - row)};
        }
    }
    return std::nullopt;
}

}  // namespace pelto
