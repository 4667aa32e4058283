#pragma once

#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <vector>

namespace pelto::packgen {

inline double length(QPointF v) { return std::hypot(v.x(), v.y()); }
inline QPointF unit(QPointF v) {
    const double l = length(v);
    return l > 1e-9 ? v / l : QPointF(1, 0);
}
// The vector turned a quarter counter-clockwise (y up).
inline QPointF perp(QPointF v) { return {-v.y(), v.x()}; }
inline QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline QPointF polar(double degrees, double radius) {
    const double a = degrees * M_PI / 180.0;
    return {std::cos(a) * radius, std::sin(a) * radius};
}

QPainterPath circle(QPointF centre, double radius);
QPainterPath ellipse(QPointF centre, double rx, double ry, double degrees = 0);
// The convex hull of two circles: a limb segment that narrows from a to b.
QPainterPath capsule(QPointF a, double ra, QPointF b, double rb);
// A chain of capsules through the points, one width per point. The sub-paths
// overlap; with the winding rule they fill as one shape.
QPainterPath taperedChain(const std::vector<QPointF>& points, const std::vector<double>& widths);
// Points on a cubic Bezier curve, both ends included.
std::vector<QPointF> bezierPoints(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int count);
// Where the middle joint of a two-bone limb sits, root to end; bend picks the
// side (positive: to the left of the root-to-end direction).
QPointF jointOf(QPointF root, QPointF end, double upper, double lower, double bend);
// Adds a piece to a shape so it fills as part of it under the winding rule: a
// piece running the other way round would cut a hole where the two overlap.
void unite(QPainterPath& shape, const QPainterPath& piece);

}  // namespace pelto::packgen
