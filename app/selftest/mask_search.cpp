/*
 * Searches pet frames for a point that has the same opacity in all of them, so that a test can
 * pick a spot that holds whichever frame is showing. Cells are numbered along the first mask's
 * grid and turned into points at their centres, and each point is then tested against every mask.
 * The searches stop at the first match, so the numbering decides which point wins.
 */
#include "app/selftest/mask_search.hpp"

namespace pelto::selftest {

namespace {

// A point that is opaque in one frame and transparent in another fails for both values of
// `opaque`. An empty list has nothing to object and qualifies.
bool qualifies(Point point, const std::vector<AlphaMask>& masks, MaskView view, bool opaque) {
    for (const AlphaMask& mask : masks) {
        if (mask.isOpaque(point, view.scale, view.mirrored) != opaque) return false;
    }
    return true;
}

}  // namespace

std::optional<Surface> firstSurface(const std::vector<Surface>& surfaces, const Surface& other) {
    for (const Surface& surface : surfaces) {
        if (surface != other) return surface;
    }
    return std::nullopt;
}

Point maskCellPoint(std::size_t index, const std::vector<AlphaMask>& masks, double scale) {
    const auto width = static_cast<std::size_t>(masks.empty() ? 0 : masks.front().width());
    // Covers an empty list and a mask of no width, where the division below would be by zero.
    if (width == 0) return {0.5 * scale, 0.5 * scale};
    // With a width of 32 and a scale of 2, index 70 is column 6 of row 2, whose centre is (13, 5).
    return {(static_cast<double>(index % width) + 0.5) * scale, (static_cast<double>(index / width) + 0.5) * scale};
}

std::optional<Point> firstQualifyingPoint(std::size_t count, const std::function<Point(std::size_t)>& pointOf,
                                          const std::vector<AlphaMask>& masks, MaskView view, bool opaque) {
    for (std::size_t index = 0; index < count; ++index) {
        const Point point = pointOf(index);
        if (qualifies(point, masks, view, opaque)) return point;
    }
    return std::nullopt;
}

std::optional<Point> firstCellOfGrid(const std::vector<AlphaMask>& masks, MaskView view, bool opaque,
                                     const std::function<bool(Point)>& admits) {
    if (masks.empty()) return std::nullopt;
    // Both sides are widened before they are multiplied, so the product is not formed in a
    // narrower type.
    const auto count = static_cast<std::size_t>(masks.front().width()) * static_cast<std::size_t>(masks.front().height());
    for (std::size_t index = 0; index < count; ++index) {
        const Point cell = maskCellPoint(index, masks, view.scale);
        // `admits` is asked only about cells that already qualify, and an empty function lets them
        // all through.
        if (qualifies(cell, masks, view, opaque) && (!admits || admits(cell))) return cell;
    }
    return std::nullopt;
}

}  // namespace pelto::selftest
