/*
 * Builds filled outlines from circles, ellipses, tapered limbs and point chains, and computes the
 * curve samples and joint positions such shapes can be laid out with. Composite shapes rely on
 * winding fill, where overlapping parts merge only if they turn the same way. The joining step
 * therefore measures each piece's signed area against that of a Qt ellipse and reverses the piece
 * when they disagree.
 */
#include "tools/packgen/shapes.hpp"

#include <QTransform>

#include <algorithm>

namespace pelto::packgen {

QPainterPath circle(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

namespace {

// Twice the signed area of the first closed run of the path.
double turning(const QPainterPath& path) {
    // Only the first subpath is measured, so a piece with several runs is judged, and reversed, as
    // a whole by that one. An empty path gives 0 and is added unreversed.
    const auto polygons = path.toSubpathPolygons();
    if (polygons.isEmpty()) return 0;
    const QPolygonF& polygon = polygons.front();
    double area = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area;
}

double ellipseTurning() {
    // Measured once from a real circle, so nothing here assumes which way Qt draws ellipses.
    static const double sign = turning(circle({0, 0}, 1)) > 0 ? 1.0 : -1.0;
    return sign;
}

}  // namespace

void unite(QPainterPath& shape, const QPainterPath& piece) {
    shape.setFillRule(Qt::WindingFill);
    if (turning(piece) * ellipseTurning() < 0) shape.addPath(piece.toReversed());
    else shape.addPath(piece);
}

QPainterPath ellipse(QPointF centre, double rx, double ry, double degrees) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), rx, ry);
    QTransform transform;
    // QTransform applies the last call to the points first: the ellipse turns about its own
    // centre, then moves into place.
    transform.translate(centre.x(), centre.y());
    transform.rotate(degrees);
    return transform.map(path);
}

QPainterPath capsule(QPointF a, double ra, QPointF b, double rb) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(a, ra, ra);
    path.addEllipse(b, rb, rb);
    const double d = length(b - a);
    // When one circle lies inside the other there is no common tangent, and the larger circle is
    // already the whole shape. The test also keeps a zero d out of the divisions below.
    if (d > std::abs(ra - rb) + 1e-6) {
        const QPointF u = (b - a) / d;
        const QPointF v = perp(u);
        // s is the lean of the tangent normals along u. With ra 3, rb 1 and d 4, s is 0.5 and c
        // about 0.87, so the quad's sides touch both circles without a step.
        const double s = (ra - rb) / d;
        const double c = std::sqrt(std::max(0.0, 1 - s * s));
        const QPointF n1 = v * c + u * s;
        const QPointF n2 = -v * c + u * s;
        QPolygonF quad;
        quad << a + n1 * ra << b + n1 * rb << b + n2 * rb << a + n2 * ra;
        QPainterPath piece;
        piece.addPolygon(quad);
        piece.closeSubpath();
        unite(path, piece);
    }
    return path;
}



// Widths are full widths, halved on use, and there must be at least one per point.
QPainterPath taperedChain(const std::vector<QPointF>& points, const std::vector<double>& widths) {
    QPainterPath path;
    const std::size_t n = points.size();
    if (n < 2) {
        if (n == 1) path.addEllipse(points[0], widths[0] / 2, widths[0] / 2);
        return path;
    }
    // One polygon: down the left side, round the end, back up the right side and
    // round the start. Where the chain bends the sides are pushed out so the
    // width holds; an inner side that folds over itself is filled all the same.
    std::vector<QPointF> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF before = unit(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
        QPointF normal = perp(before);
        if (i > 0 && i + 1 < n) {
            const QPointF a = perp(unit(points[i] - points[i - 1])), b = perp(unit(points[i + 1] - points[i]));
            const QPointF mid = unit(a + b);
            // Dividing by the cosine of half the bend lengthens the normal: a right angle gives
            // 0.71, hence 1.41 times. The 0.6 floor caps sharp bends at about 1.67 times.
            const double c = std::max(0.6, mid.x() * a.x() + mid.y() * a.y());
            normal = mid / c;
        }
        normals[i] = normal;
    }
    auto cap = [&](QPointF centre, QPointF from, double radius) {
        const double start = std::atan2(from.y(), from.x());
        for (int k = 1; k < 6; ++k) {
            // Five points at 30 degree steps fill the half turn; the sides supply both ends. The
            // angle decreases, so the cap bulges outward only if perp turns by plus 90 degrees.
            const double a = start - M_PI * k / 6.0;
            path.lineTo(centre + QPointF(std::cos(a), std::sin(a)) * radius);
        }
    };
    path.moveTo(points[0] + normals[0] * (widths[0] / 2));
    for (std::size_t i = 1; i < n; ++i) path.lineTo(points[i] + normals[i] * (widths[i] / 2));
    cap(points[n - 1], normals[n - 1], widths[n - 1] / 2);
    for (std::size_t i = n; i-- > 0;) path.lineTo(points[i] - normals[i] * (widths[i] / 2));
    cap(points[0], -normals[0], widths[0] / 2);
    path.closeSubpath();
    QPainterPath shape;
    unite(shape, path);
    return shape;
}

std::vector<QPointF> bezierPoints(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int count) {
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Both ends are included: a count of 5 steps t by 0.25. A count of 1 yields just p0.
        const double t = count == 1 ? 0.0 : double(i) / (count - 1);
        const double m = 1 - t;
        points.push_back(p0 * (m * m * m) + p1 * (3 * m * m * t) + p2 * (3 * m * t * t) + p3 * (t * t * t));
    }
    return points;
}

QPointF jointOf(QPointF root, QPointF end, double upper, double lower, double bend) {
    QPointF d = end - root;
    double dist = length(d);
    const QPointF u = unit(d);
    // Keeps the triangle solvable when the end is too near or too far; the joint then still lies
    // upper away from root. Both lengths must be at least 0.01 to keep the bounds in order.
    dist = std::clamp(dist, std::abs(upper - lower) + 0.01, upper + lower - 0.01);
    // Law of cosines: a runs along the line to the end, h sideways. Lengths 5 and 5 at distance 8
    // give a 4 and h 3.
    const double a = (upper * upper - lower * lower + dist * dist) / (2 * dist);
    const double h = std::sqrt(std::max(0.0, upper * upper - a * a));
    return root + u * a + perp(u) * (h * (bend >= 0 ? 1 : -1));
}

}  // namespace pelto::packgen
