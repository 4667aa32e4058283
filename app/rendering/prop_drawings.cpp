// The eleven built-in prop drawings, for pack styles that bring no pictures.
// Each is drawn in points with y growing upward inside a box inset far enough
// that an outline along its edge stays inside the picture.

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "app/rendering/prop_art.hpp"
#include "app/rendering/prop_bitmap.hpp"

namespace pelto::PropArt {

namespace {

// The colours several drawings share, made once.
struct Palette {
    QColor outline{0x4a, 0x2a, 0x16};
    QColor red{0xe2, 0x55, 0x50};
    QColor darkRed{0xc2, 0x43, 0x40};
    QColor pink{0xf5, 0x8a, 0x80};
    QColor cream{0xff, 0xf7, 0xea};
};

// Built on the first call and kept until the program ends, so the drawings can hold references to
// its colours.
const Palette& palette() {
    static const Palette shared;
    return shared;
}

// Takes the colour by value, so fading a palette entry leaves the shared one unchanged.
QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// One drawing in progress: the painter, the current outline pen, and the
// drawing box that maps fractions to points.
class Canvas {
public:
    // A stroke reaches half its width beyond its path, so the inset is that half plus half a point
    // of margin. A 40 x 40 picture with line width 2 gets an inset of 1.5 and a 37 x 37 drawing
    // box. Strokes wider than lineWidth need extra room in the drawing's own fractions.
    Canvas(QPainter& painter, double width, double height, double lineWidth)
        : painter_(painter), width_(width), height_(height), lineWidth_(lineWidth) {
        const double inset = lineWidth / 2 + 0.5;
        x0_ = inset;
        y0_ = inset;
        boxWidth_ = width - 2 * inset;
        boxHeight_ = height - 2 * inset;
        // Round caps and joins keep the ink within half a line width of the path; a mitred corner
        // could stick out further than the inset allows.
        pen_ = QPen(palette().outline, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }

    // The capitals measure the inset drawing box, the small letters the whole picture. Radii meant
    // to scale with a drawing take W or H.
    double W() const { return boxWidth_; }
    double H() const { return boxHeight_; }
    double w() const { return width_; }
    double h() const { return height_; }
    double lw() const { return lineWidth_; }

    // Zero for b is the bottom edge of the box. Fractions outside 0 to 1 are legal and serve as
    // curve control points, such as 1.04 in the heart.
    QPointF at(double a, double b) const { return {x0_ + a * boxWidth_, y0_ + b * boxHeight_}; }
    // The first pair is the corner nearest the origin, which is the lower left here; the second
    // pair is a size, not the opposite corner.
    QRectF box(double a, double b, double c, double d) const {
        return {x0_ + a * boxWidth_, y0_ + b * boxHeight_, c * boxWidth_, d * boxHeight_};
    }

    // Winding fill makes overlapping parts of one path fill together; Qt's default odd-even rule
    // would leave holes where they cross.
    static QPainterPath path() {
        QPainterPath result;
        result.setFillRule(Qt::WindingFill);
        return result;
    }
    QPainterPath ellipse(double a, double b, double c, double d) const {
        QPainterPath result = path();
        result.addEllipse(box(a, b, c, d));
        return result;
    }
    // Centre and radius are in points, not fractions, so the circle stays round in a picture that
    // is not square, where ellipse() would stretch.
    QPainterPath circle(QPointF centre, double radius) const {
        QPainterPath result = path();
        result.addEllipse(centre, radius, radius);
        return result;
    }
    // The radius is in points while the rectangle is in fractions, so callers scale it by W or H
    // themselves.
    QPainterPath roundedRect(double a, double b, double c, double d, double radius) const {
        QPainterPath result = path();
        result.addRoundedRect(box(a, b, c, d), radius, radius);
        return result;
    }
    // Closing the path gives the last corner a join like the others; an open path ends in two caps
    // instead.
    QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false) const {
        QPainterPath result = path();
        bool first = true;
        for (const QPointF& point : points) {
            if (first) result.moveTo(point);
            else result.lineTo(point);
            first = false;
        }
        if (closed) result.closeSubpath();
        return result;
    }

    void fill(const QPainterPath& shape, const QColor& colour) { painter_.fillPath(shape, colour); }
    void fill(const QPainterPath& shape, const QBrush& brush) { painter_.fillPath(shape, brush); }
    // Strokes with the current pen.
    void stroke(const QPainterPath& shape) { painter_.strokePath(shape, pen_); }
    // Works on a copy of the pen, so colour and width hold for this stroke alone while the round
    // caps and joins carry over.
    void stroke(const QPainterPath& shape, const QColor& colour, double width) {
        QPen pen = pen_;
        pen.setColor(colour);
        pen.setWidthF(width);
        painter_.strokePath(shape, pen);
    }
    // The outline goes on second: half its width lies inside the shape and the fill would cover
    // it.
    void fillAndStroke(const QPainterPath& shape, const QColor& colour) {
        fill(shape, colour);
        stroke(shape);
    }
    // Lasts for the rest of the drawing, or until the surrounding clipped() call ends. Strokes
    // that name their own colour and width ignore it.
    void setStrokeColour(const QColor& colour) { pen_.setColor(colour); }
    void setLineWidth(double width) { pen_.setWidthF(width); }

    // Runs paint with the clip narrowed to shape; the pen comes back afterwards.
    template <typename Paint>
    void clipped(const QPainterPath& shape, Paint paint) {
        // The pen is handed to strokePath directly and is not part of the painter's state, so
        // save() and restore() would not bring it back.
        const QPen saved = pen_;
        painter_.save();
        // Intersecting keeps an outer clip in force when clipped() calls are nested.
        painter_.setClipPath(shape, Qt::IntersectClip);
        paint();
        painter_.restore();
        pen_ = saved;
    }

    // A stripe or shade that follows the shape's outline.
    void fillBandInside(const QPainterPath& shape, const QRectF& band, const QColor& colour) {
        // The band may be wider than the shape, since the clip trims it. Callers stroke the
        // outline afterwards to cover the cut ends.
        clipped(shape, [&] { painter_.fillRect(band, colour); });
    }

private:
    QPainter& painter_;
    double width_;
    double height_;
    double lineWidth_;
    double x0_ = 0;
    double y0_ = 0;
    double boxWidth_ = 0;
    double boxHeight_ = 0;
    QPen pen_;
};

// Adds a line toward the corner and a circular arc of the radius that turns
// from the segment (current point, corner) onto the segment (corner, next),
// touching both: the rounded corner of a shape drawn point by point.
void arcThroughCorner(QPainterPath& shape, QPointF corner, QPointF next, double radius) {
    // The path must already have a current point: it is the start of the incoming side.
    const QPointF start = shape.currentPosition();
    const QPointF toStart = start - corner;
    const QPointF toNext = next - corner;
    const double startLength = std::hypot(toStart.x(), toStart.y());
    const double nextLength = std::hypot(toNext.x(), toNext.y());
    // A side without length has no direction, and dividing by that length would spoil the points
    // below, so the corner stays sharp.
    if (radius <= 0 || startLength == 0 || nextLength == 0) {
        shape.lineTo(corner);
        return;
    }
    const QPointF u = toStart / startLength;
    const QPointF v = toNext / nextLength;
    // Rounding can push the product of two unit vectors slightly past 1, where acos gives NaN.
    const double cosine = std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0);
    const double angle = std::acos(cosine);
    // An angle near 0 means the path doubles back and the reach would grow without bound; near 180
    // degrees the sides form a straight line and u + v has almost no length to divide by.
    if (angle < 1e-9 || std::numbers::pi - angle < 1e-9) {
        shape.lineTo(corner);
        return;
    }
    // Distance from the corner to each touching point. At a right angle with radius 10, tan 45° is
    // 1, so the reach is 10 and the centre lies 10 / sin 45°, about 14.1, from the corner. The
    // reach is not limited here: callers choose a radius that fits both sides.
    const double reach = radius / std::tan(angle / 2);
    const QPointF first = corner + u * reach;
    const QPointF last = corner + v * reach;
    const QPointF bisector = (u + v) / std::hypot((u + v).x(), (u + v).y());
    const QPointF centre = corner + bisector * (radius / std::sin(angle / 2));
    shape.lineTo(first);
    // QPainterPath measures angles counter-clockwise with y pointing down.
    const auto degreesOf = [&](QPointF point) {
        return std::atan2(-(point.y() - centre.y()), point.x() - centre.x()) * 180 / std::numbers::pi;
    };
    const double from = degreesOf(first);
    // The difference of two angles can wrap: from 170 to -170 gives -340, which becomes 20 below.
    // The short way round is the right one, because a corner's arc turns by less than 180 degrees.
    double sweep = degreesOf(last) - from;
    while (sweep > 180) sweep -= 360;
    while (sweep < -180) sweep += 360;
    // Leaves the current point at `last`, on the outgoing side, where the next corner's call picks
    // up.
    shape.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), from, sweep);
}

// Painted from back to front: the body covers the lower part of the food, and the rim, from 0.5 to
// 0.66, hides the body's top edge at 0.58.
void drawBowl(Canvas& c) {
    const auto food = c.ellipse(0.16, 0.46, 0.68, 0.54);
    c.fillAndStroke(food, QColor(0x9a, 0x62, 0x30));
    for (const QPointF centre : {c.at(0.36, 0.80), c.at(0.52, 0.88), c.at(0.65, 0.78)}) {
        c.fill(c.circle(centre, 0.045 * c.W()), QColor(0xc0, 0x8a, 0x4a));
    }
    auto body = Canvas::path();
    body.moveTo(c.at(0.06, 0.58));
    body.lineTo(c.at(0.94, 0.58));
    body.cubicTo(c.at(0.93, 0.28), c.at(0.86, 0), c.at(0.74, 0));
    body.lineTo(c.at(0.26, 0));
    body.cubicTo(c.at(0.14, 0), c.at(0.07, 0.28), c.at(0.06, 0.58));
    body.closeSubpath();
    c.fill(body, palette().red);
    // Sits between fill and stroke so that the outline runs over the ends of the dark base.
    c.fillBandInside(body, c.box(0, 0, 1, 0.2), palette().darkRed);
    c.stroke(body);
    c.fillAndStroke(c.roundedRect(0, 0.5, 1, 0.16, 0.08 * c.H()), palette().pink);
}

void drawBall(Canvas& c) {
    const auto ball = c.ellipse(0, 0, 1, 1);
    c.fill(ball, palette().red);
    // The stripe runs from one side of the box to the other; the clip trims it, round caps
    // included, to the ball's curve. The outline comes last to cover that cut.
    c.clipped(ball, [&] {
        auto stripe = Canvas::path();
        stripe.moveTo(c.at(0, 0.36));
        stripe.quadTo(c.at(0.5, 0.22), c.at(1, 0.62));
        c.stroke(stripe, palette().cream, 0.14 * c.W());
    });
    c.fill(c.ellipse(0.24, 0.66, 0.2, 0.14), withAlpha(Qt::white, 0.7));
    c.stroke(ball);
}

// Uses the whole picture instead of the inset box, as there is no outline to keep inside and the
// glow fades to nothing at its rim. At width 20 the glow has radius 10, the red spot 4 and the
// pale core 1.8.
void drawLaser(Canvas& c) {
    const QPointF centre(c.w() / 2, c.h() / 2);
    const QColor glowColour(0xff, 0x2d, 0x2d);
    QRadialGradient glow(centre, c.w() / 2);
    glow.setColorAt(0, withAlpha(glowColour, 0.95));
    glow.setColorAt(0.4, withAlpha(glowColour, 0.4));
    glow.setColorAt(1, withAlpha(glowColour, 0));
    // The gradient is not extended, so it paints only its own disc.
    c.fill(c.circle(centre, c.w() / 2), QBrush(glow));
    c.fill(c.circle(centre, 0.2 * c.w()), QColor(0xff, 0x4a, 0x40));
    c.fill(c.circle(centre, 0.09 * c.w()), QColor(0xff, 0xe1, 0xdc));
}

// Runs from the bottom tip up the left side to the notch at (0.5, 0.8), then down a mirrored right
// side. Control points go up to 1.04, but the curve itself peaks near 0.96 and stays in the box.
void drawHeart(Canvas& c) {
    auto heart = Canvas::path();
    heart.moveTo(c.at(0.5, 0));
    heart.cubicTo(c.at(0.36, 0.14), c.at(0, 0.36), c.at(0, 0.62));
    heart.cubicTo(c.at(0, 1.02), c.at(0.42, 1.04), c.at(0.5, 0.8));
    heart.cubicTo(c.at(0.58, 1.04), c.at(1, 1.02), c.at(1, 0.62));
    heart.cubicTo(c.at(1, 0.36), c.at(0.64, 0.14), c.at(0.5, 0));
    heart.closeSubpath();
    // Replaces the palette outline for this drawing only, since draw() makes a fresh Canvas each
    // time.
    c.setStrokeColour(QColor(0x8a, 0x22, 0x31));
    c.fillAndStroke(heart, QColor(0xee, 0x5a, 0x68));
    c.fill(c.ellipse(0.16, 0.62, 0.2, 0.18), QColor(0xff, 0xa3, 0xab));
}

// The handle comes first so that the body, which reaches 0.76, hides its left part.
void drawCup(Canvas& c) {
    const auto handle = c.ellipse(0.56, 0.12, 0.34, 0.32);
    // Two strokes on one path make an outlined tube: 3.4 line widths dark under 1.4 cream leave
    // (3.4 - 1.4) / 2 = 1 line width showing on each side.
    c.stroke(handle, palette().outline, 3.4 * c.lw());
    c.stroke(handle, palette().cream, 1.4 * c.lw());
    const auto body = c.roundedRect(0.06, 0, 0.7, 0.56, 0.12 * c.W());
    c.fill(body, palette().cream);
    c.fillBandInside(body, c.box(0, 0.16, 1, 0.12), palette().red);
    c.stroke(body);
    // Both wisps are the same curve, around x = 0.26 and x = 0.54. The translucent wider stroke
    // below leaves a soft edge of 0.6 line widths on either side of the white.
    for (const double shift : {0.0, 0.28}) {
        auto wisp = Canvas::path();
        wisp.moveTo(c.at(0.26 + shift, 0.66));
        wisp.cubicTo(c.at(0.1 + shift, 0.76), c.at(0.42 + shift, 0.86), c.at(0.26 + shift, 0.96));
        c.stroke(wisp, withAlpha(palette().outline, 0.5), 2.6 * c.lw());
        c.stroke(wisp, Qt::white, 1.4 * c.lw());
    }
}

// The end points sit 0.17 inside the box because the dark stroke is 0.34 W wide: its half width
// just reaches the left and right edges. The cream stroke, half as wide, leaves 0.085 W of outline
// around it.
void drawSnore(Canvas& c) {
    const auto letter = c.polyline({c.at(0.17, 0.83), c.at(0.83, 0.83), c.at(0.17, 0.17), c.at(0.83, 0.17)});
    c.stroke(letter, palette().outline, 0.34 * c.W());
    c.stroke(letter, palette().cream, 0.17 * c.W());
}

// The tail goes first so the body covers its root; ear and eye go on top of the body. The ear, up
// to 0.98, rises above the back at 0.86.
void drawMouse(Canvas& c) {
    auto tail = Canvas::path();
    tail.moveTo(c.at(0.26, 0.3));
    tail.quadTo(c.at(0.02, 0.1), c.at(0.02, 0.62));
    c.stroke(tail);
    auto body = Canvas::path();
    body.moveTo(c.at(0.98, 0.22));
    body.cubicTo(c.at(0.9, 0.6), c.at(0.72, 0.86), c.at(0.5, 0.86));
    body.cubicTo(c.at(0.3, 0.86), c.at(0.16, 0.62), c.at(0.18, 0.3));
    body.cubicTo(c.at(0.2, 0.02), c.at(0.8, 0.02), c.at(0.98, 0.22));
    body.closeSubpath();
    c.fillAndStroke(body, QColor(0xb9, 0xbe, 0xc6));
    c.fillAndStroke(c.ellipse(0.5, 0.62, 0.22, 0.36), QColor(0xf4, 0xa9, 0xb4));
    c.fill(c.ellipse(0.76, 0.38, 0.06, 0.1), palette().outline);
}

// The loose end starts just inside the ball, which is painted over it, so the thread seems to come
// out from behind.
void drawYarn(Canvas& c) {
    auto looseEnd = Canvas::path();
    looseEnd.moveTo(c.at(0.66, 0.16));
    looseEnd.cubicTo(c.at(0.8, -0.04), c.at(0.9, 0.22), c.at(1, 0.04));
    c.stroke(looseEnd);
    const auto ball = c.ellipse(0.04, 0.1, 0.86, 0.86);
    c.fill(ball, QColor(0x4f, 0xb3, 0xbf));
    c.clipped(ball, [&] {
        const QColor thread(0x2e, 0x8e, 0x9b);
        // Each thread spans the full box and is trimmed by the clip. The control point lies 0.3
        // lower but the curve sinks by half of that: for y = 0.4 its middle is at 0.25.
        for (const double y : {0.4, 0.62, 0.84}) {
            auto arc = Canvas::path();
            arc.moveTo(c.at(0, y));
            arc.quadTo(c.at(0.5, y - 0.3), c.at(1, y));
            c.stroke(arc, thread, 0.045 * c.W());
        }
        for (const double x : {0.28, 0.58}) {
            auto arc = Canvas::path();
            arc.moveTo(c.at(x, 0));
            arc.quadTo(c.at(x + 0.34, 0.5), c.at(x + 0.08, 1));
            c.stroke(arc, thread, 0.045 * c.W());
        }
    });
    c.fill(c.ellipse(0.24, 0.68, 0.18, 0.13), withAlpha(Qt::white, 0.6));
    c.stroke(ball);
}

// Spine, ribs and tail form one path, so the dark stroke is complete before the cream one starts.
// Stroking bone by bone would lay dark edges across the joints. The outline left on each side is
// (1.5 - 0.7) / 2 = 0.4 line widths.
void drawFishBone(Canvas& c) {
    auto skeleton = Canvas::path();
    skeleton.moveTo(c.at(0.2, 0.5));
    skeleton.lineTo(c.at(0.75, 0.5));
    for (const double x : {0.3, 0.4, 0.5, 0.6}) {
        skeleton.moveTo(c.at(x, 0.2));
        skeleton.lineTo(c.at(x + 0.05, 0.5));
        skeleton.lineTo(c.at(x, 0.8));
    }
    skeleton.moveTo(c.at(0.05, 0.25));
    skeleton.lineTo(c.at(0.2, 0.5));
    skeleton.lineTo(c.at(0.05, 0.75));
    c.stroke(skeleton, palette().outline, 1.5 * c.lw());
    c.stroke(skeleton, palette().cream, 0.7 * c.lw());
    auto head = Canvas::path();
    // Starts at the spine's end and is painted after it, covering the round cap there.
    head.moveTo(c.at(0.75, 0.5));
    head.cubicTo(c.at(0.85, 0.75), c.at(0.95, 0.75), c.at(0.95, 0.75));
    head.lineTo(c.at(0.95, 0.25));
    head.cubicTo(c.at(0.95, 0.25), c.at(0.85, 0.25), c.at(0.75, 0.5));
    head.closeSubpath();
    c.fillAndStroke(head, palette().cream);
    c.fill(c.ellipse(0.82, 0.35, 0.06, 0.12), palette().outline);
}

// Shared by drawBin and drawTrashTip, so the two lids match.
const QColor kLid(0xbf, 0xc5, 0xcb);

// The body's top edge at 0.88 lies under the lid, which starts at 0.84 and is painted last.
void drawBin(Canvas& c) {
    auto body = Canvas::path();
    body.moveTo(c.at(0.08, 0.88));
    body.lineTo(c.at(0.92, 0.88));
    body.lineTo(c.at(0.82, 0.06));
    body.quadTo(c.at(0.81, 0), c.at(0.74, 0));
    body.lineTo(c.at(0.26, 0));
    body.quadTo(c.at(0.19, 0), c.at(0.18, 0.06));
    body.closeSubpath();
    c.fill(body, QColor(0x9a, 0xa0, 0xa6));
    c.fillBandInside(body, c.box(0, 0, 1, 0.14), QColor(0x7c, 0x82, 0x88));
    c.stroke(body);
    auto ribs = Canvas::path();
    // Pairs of top and bottom x: the outer ribs lean inwards like the tapering sides, the middle
    // one stands straight.
    for (const auto& [top, bottom] : {std::pair{0.3, 0.34}, std::pair{0.5, 0.5}, std::pair{0.7, 0.66}}) {
        ribs.moveTo(c.at(top, 0.74));
        ribs.lineTo(c.at(bottom, 0.22));
    }
    c.stroke(ribs, QColor(0x6e, 0x74, 0x7a), c.lw());
    c.fillAndStroke(c.roundedRect(0, 0.84, 1, 0.16, 0.06 * c.H()), kLid);
}

// The bubble starts at its pointer, goes round by the bottom left, and ends at the bottom right
// corner, whose outgoing side leads back to the start. The arcThroughCorner calls must keep this
// order, as each begins where the one before stopped.
void drawTrashTip(Canvas& c) {
    const double radius = 0.18 * c.W();
    auto bubble = Canvas::path();
    bubble.moveTo(c.at(0.6, 0.28));
    bubble.lineTo(c.at(0.5, 0.02));
    bubble.lineTo(c.at(0.4, 0.28));
    arcThroughCorner(bubble, c.at(0, 0.28), c.at(0, 1), radius);
    arcThroughCorner(bubble, c.at(0, 1), c.at(1, 1), radius);
    arcThroughCorner(bubble, c.at(1, 1), c.at(1, 0.28), radius);
    arcThroughCorner(bubble, c.at(1, 0.28), c.at(0.6, 0.28), radius);
    bubble.closeSubpath();
    c.fillAndStroke(bubble, palette().cream);
    // Thins the outlines of knob, can and lid; the bubble above already has its full width. The
    // ribs give their own width.
    c.setLineWidth(0.8 * c.lw());
    // Painted before the lid, which reaches 0.81 and so covers the knob's foot at 0.8.
    c.fillAndStroke(c.roundedRect(0.44, 0.8, 0.12, 0.06, 0.02 * c.W()), QColor(0x80, 0x85, 0x8a));
    const auto can = c.polyline({c.at(0.33, 0.74), c.at(0.67, 0.74), c.at(0.63, 0.42), c.at(0.37, 0.42)}, true);
    c.fillAndStroke(can, QColor(0xa0, 0xa5, 0xaa));
    c.fillAndStroke(c.roundedRect(0.28, 0.74, 0.44, 0.07, 0.03 * c.W()), kLid);
    auto ribs = Canvas::path();
    for (const double x : {0.43, 0.5, 0.57}) {
        ribs.moveTo(c.at(x, 0.68));
        ribs.lineTo(c.at(x, 0.48));
    }
    c.stroke(ribs, QColor(0x70, 0x75, 0x7a), 0.6 * c.lw());
}

using Drawing = void (*)(Canvas&);

// A null result means the item has no built-in drawing; draw() turns it into an empty result.
Drawing drawingOf(Item item) {
    switch (item) {
        case Item::bowl: return drawBowl;
        case Item::ball: return drawBall;
        case Item::laser: return drawLaser;
        case Item::heart: return drawHeart;
        case Item::cup: return drawCup;
        case Item::snore: return drawSnore;
        case Item::mouse: return drawMouse;
        case Item::yarn: return drawYarn;
        case Item::fishBone: return drawFishBone;
        case Item::bin: return drawBin;
        case Item::trashTip: return drawTrashTip;
        default: return nullptr;
    }
}

}  // namespace

std::optional<QImage> draw(Item item, double width, double height, double lineWidth) {
    const Drawing drawing = drawingOf(item);
    // Qt would draw a zero-width outline one pixel wide, so outlines need a real width.
    if (drawing == nullptr || !std::isfinite(lineWidth) || !(lineWidth > 0)) return std::nullopt;
    auto canvas = makeBitmap(width, height);
    if (!canvas) return std::nullopt;
    {
        // The inner block ends the painter before the image is changed and returned.
        QPainter painter(&*canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        // Points with y upward from the bottom-left corner; a fractional pixel
        // row left over by rounding up stays at the top.
        painter.translate(0, canvas->height());
        // The flip puts point y = 0 on the bottom pixel edge. At height 10.2 the bitmap has 21
        // rows, and y = 10.2 lands at 21 - 20.4 = 0.6, which leaves the spare part of a row at the
        // top.
        painter.scale(kPixelsPerPoint, -kPixelsPerPoint);
        Canvas shapes(painter, width, height, lineWidth);
        drawing(shapes);
    }
    // Set only after painting: a painter opened on an image with ratio 2 would scale by 2 itself,
    // on top of the scale above.
    canvas->setDevicePixelRatio(kPixelsPerPoint);
    return canvas;
}

}  // namespace pelto::PropArt
