#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/base/geometry.hpp"
#include "core/engine/world.hpp"
#include "core/packs/alpha_mask.hpp"

namespace pelto::selftest {

// The first surface of the list that differs from `other` in its height, its x
// range or its base (present or not counts too); none when every one equals it.
std::optional<Surface> firstSurface(const std::vector<Surface>& surfaces, const Surface& other);

// The centre of cell `index` of the grid of the first mask, counted from the
// bottom row, left to right, in points from the grid's lower-left corner at
// `scale` points per pixel.
Point maskCellPoint(std::size_t index, const std::vector<AlphaMask>& masks, double scale);

// How a frame is shown: its points per pixel and whether it is flipped.
struct MaskView {
    double scale = 1;
    bool mirrored = false;
};

// Tries the cells 0 to count - 1 in order and gives the point (from `pointOf`)
// of the first one that is opaque, or with `opaque` false transparent, in every
// mask as shown. With no masks the first cell qualifies; with none at all the
// result is none.
std::optional<Point> firstQualifyingPoint(std::size_t count, const std::function<Point(std::size_t)>& pointOf,
                                          const std::vector<AlphaMask>& masks, MaskView view, bool opaque);

inline std::optional<Point> firstOpaquePoint(std::size_t count, const std::function<Point(std::size_t)>& pointOf,
                                             const std::vector<AlphaMask>& masks, MaskView view) {
    return firstQualifyingPoint(count, pointOf, masks, view, true);
}

// The first cell of the masks' grid, as seen, that is opaque (or transparent)
// in every frame: the lowest row that has one, its leftmost such cell on the
// screen, whichever way the frames face. When given, `admits` has the last word
// on a cell that qualifies. In points from the grid's lower-left corner; none
// for an empty grid or when no cell qualifies.
std::optional<Point> firstCellOfGrid(const std::vector<AlphaMask>& masks, MaskView view, bool opaque,
                                     const std::function<bool(Point)>& admits = {});

}  // namespace pelto::selftest
