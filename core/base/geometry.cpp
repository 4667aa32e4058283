/*
 * Union and intersection bring both operands to non-negative sizes, compare their edges with min
 * and max, and turn the result back into an origin and a size. Null is tested before any
 * arithmetic, because its infinite origin would otherwise leak into the edges. Containment of one
 * rectangle in another is built from union and equality, so a change to either alters it too.
 */
#include "core/base/geometry.hpp"

#include <algorithm>

namespace pelto {

Rect Rect::standardized() const {
    if (isNull()) return null();
    Rect r = *this;
    // The origin moves before the sign flips: x 10 with width -4 becomes x 6 with width 4,
    // covering the same ground.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

Rect Rect::united(const Rect& other) const {
    if (isNull()) return other.standardized();
    if (other.isNull()) return standardized();
    const Rect a = standardized();
    const Rect b = other.standardized();
    const double x0 = std::min(a.origin.x, b.origin.x);
    const double y0 = std::min(a.origin.y, b.origin.y);
    const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) return null();
    const Rect a = standardized();
    const Rect b = other.standardized();
    const double x0 = std::max(a.origin.x, b.origin.x);
    const double y0 = std::max(a.origin.y, b.origin.y);
    const double x1 = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double y1 = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    // The comparison is strict so that touching edges, where x0 equals x1, still give a rectangle
    // of zero width.
    if (x0 > x1 || y0 > y1) return null();
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Rect::contains(Point point) const {
    if (isEmpty()) return false;
    const Rect r = standardized();
    return point.x >= r.origin.x && point.x < r.origin.x + r.size.width &&
           point.y >= r.origin.y && point.y < r.origin.y + r.size.height;
}

bool Rect::contains(const Rect& other) const {
    if (isNull() || other.isNull()) return false;
    // If the union adds nothing, the other lies inside. Shared max edges therefore count as
    // contained here, unlike in the point test.
    return united(other) == *this;
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) return null();
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    // A size of exactly zero survives: a 10 by 10 rectangle inset by 5 is empty at its centre, and
    // by 6 it is null.
    if (r.size.width < 0 || r.size.height < 0) return null();
    return r;
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) return null();
    return Rect{origin.x + dx, origin.y + dy, size.width, size.height};
}

bool operator==(const Rect& a, const Rect& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    const Rect sa = a.standardized();
    const Rect sb = b.standardized();
    return sa.origin == sb.origin && sa.size == sb.size;
}

}  // namespace pelto
