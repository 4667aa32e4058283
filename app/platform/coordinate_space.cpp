/*
 * Converts between y-down and y-up coordinates by flipping about the primary screen's edges; null
 * rectangles stay null and others are standardized first.
 */
#include "app/platform/coordinate_space.hpp"

namespace pelto::platform {

Point CoordinateSpace::toGlobal(Point root) const {
    return {root.x - primary_.minX(), primary_.maxY() - root.y};
}

Rect CoordinateSpace::toGlobal(const Rect& root) const {
    if (root.isNull()) return Rect::null();
    const Rect r = root.standardized();
    // The lower edge in root becomes the global minY: with the primary's maxY at 1000, a rectangle
    // from y 200 to 500 lands at 500.
    return Rect{r.minX() - primary_.minX(), primary_.maxY() - r.maxY(), r.width(), r.height()};
}

Point CoordinateSpace::toRoot(Point global) const {
    return {global.x + primary_.minX(), primary_.maxY() - global.y};
}

Rect CoordinateSpace::toRoot(const Rect& global) const {
    if (global.isNull()) return Rect::null();
    const Rect g = global.standardized();
    return Rect{g.minX() + primary_.minX(), primary_.maxY() - g.maxY(), g.width(), g.height()};
}

Rect CoordinateSpace::toWindowServer(const Rect& global) const {
    if (global.isNull()) return Rect::null();
    const Rect g = global.standardized();
    // Uses the height, not maxY as toRoot does, because this origin is the primary's own corner,
    // wherever it lies in root.
    return Rect{g.minX(), primaryHeight() - g.maxY(), g.width(), g.height()};
}

}  // namespace pelto::platform
