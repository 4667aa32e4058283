#pragma once

#include <cmath>
#include <limits>

namespace pelto {

// Geometry of the global screen space: screen points, origin at the bottom-left
// of the primary screen, y upward. Rectangles follow the familiar desktop rules:
// a distinguished null rectangle (the empty set) that union ignores and
// intersection produces, and negative sizes that are normalised before use.

struct Point {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
    double distance(Point other) const { return std::hypot(x - other.x, y - other.y); }
};

struct Size {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr Rect(double x, double y, double width, double height)
        : origin{x, y}, size{width, height} {}

    // The null rectangle: origin at +infinity, no size.
    static constexpr Rect null() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return Rect{inf, inf, 0, 0};
    }

    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    // Null, or without area.
    bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

    // The same rectangle with a non-negative width and height.
    Rect standardized() const;

    double minX() const { return standardized().origin.x; }
    double minY() const { return standardized().origin.y; }
    double maxX() const { auto s = standardized(); return s.origin.x + s.size.width; }
    double maxY() const { auto s = standardized(); return s.origin.y + s.size.height; }
    double midX() const { auto s = standardized(); return s.origin.x + s.size.width * 0.5; }
    double midY() const { auto s = standardized(); return s.origin.y + s.size.height * 0.5; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }

    // The smallest rectangle holding both; a null operand is ignored.
    Rect united(const Rect& other) const;
    // The common part; null when either is null or they are apart. Rectangles
    // that only touch give an empty, non-null rectangle on the shared edge.
    Rect intersection(const Rect& other) const;
    // True when the common part has area.
    bool intersects(const Rect& other) const { return !intersection(other).isEmpty(); }
    // Half-open: the min edges belong to the rectangle, the max edges do not.
    bool contains(Point point) const;
    bool contains(const Rect& other) const;
    // Grown (negative d) or shrunk (positive d) on each side; null when shrunk past nothing.
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;

    // Equality of standardised rectangles; all null rectangles are equal.
    friend bool operator==(const Rect& a, const Rect& b);
};

}  // namespace pelto
