/*
 * Paints one prop picture at a time with Qt and returns it as a transparent image. The item picks
 * a pair of size factors, which with a base size give the image size; a painter wrapper then maps
 * coordinates from 0 to 1 onto that image, and one drawing function per shape works only in those
 * fractions. Shapes are laid from back to front, so the order of paint calls decides what covers
 * what. The pixel style uses the same drawings on a small canvas and enlarges the result. The size
 * table and the drawing switch must list the same items.
 */
#include "tools/packgen/props.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <stdexcept>

#include "tools/packgen/shapes.hpp"

namespace pelto::packgen {

namespace {

// The size factors of the renderer's table: a picture keeps the proportions a
// built-in drawing of the same item would have.
QSizeF factors(PropArtItem item) {
    // Width and height are multiples of the base size. The full and the empty fishbowl share one
    // size, so swapping them does not resize the bowl. An item without an entry gets a zero size
    // here and is then rejected by drawItem.
    switch (item) {
        case PropArtItem::box: return {1.15, 0.87};
        case PropArtItem::post: return {0.62, 1.02};
        case PropArtItem::butterfly: return {0.28, 0.3};
        case PropArtItem::cushion: return {1.1, 0.65};
        case PropArtItem::catnip: return {0.42, 0.64};
        case PropArtItem::piano: return {0.7, 0.62};
        case PropArtItem::fishbowl: return {0.6, 0.62};
        case PropArtItem::balloon: return {0.36, 0.79};
        case PropArtItem::treat: return {0.22, 0.12};
        case PropArtItem::feather: return {0.36, 0.44};
        case PropArtItem::note: return {0.2, 0.29};
        case PropArtItem::fishbowlEmpty: return {0.6, 0.62};
        case PropArtItem::fish: return {0.32, 0.18};
        case PropArtItem::splash: return {0.42, 0.3};
        default: return {0, 0};
    }
}

const QColor kOutline(0x4A, 0x2A, 0x16);
const QColor kCream(0xFF, 0xF7, 0xEA);
const QColor kRed(0xE2, 0x55, 0x50);

// Paints in a w × h box with y down; at(a, b) is the point a·w, b·h.
class PropPainter {
public:
    // Holds the painter by reference, so the wrapper must not outlive it. The line value is the
    // base stroke width, and the widths passed to paint and stroke are multiples of it, which
    // keeps outlines in proportion at both canvas sizes.
    PropPainter(QPainter& painter, double w, double h, double line) : p_(painter), w_(w), h_(h), lw_(line) {}

    QPointF at(double a, double b) const { return {a * w_, b * h_}; }
    QRectF box(double a, double b, double c, double d) const { return {a * w_, b * h_, c * w_, d * h_}; }
    // Points come in as fractions and are scaled here, so callers must not pass them through at()
    // first.
    QPainterPath polygon(std::initializer_list<QPointF> points) const {
        QPainterPath path;
        bool first = true;
        for (QPointF point : points) {
            const QPointF q = at(point.x(), point.y());
            if (first) path.moveTo(q);
            else path.lineTo(q);
            first = false;
        }
        path.closeSubpath();
        return path;
    }
    // A line of 0 leaves out the outline, for details that should sit inside another shape without
    // an edge. Pen and brush are set on each call, so no drawing depends on what an earlier one
    // left behind.
    void paint(const QPainterPath& path, const QBrush& fill, double line = 1.0) {
        p_.setPen(line > 0 ? QPen(kOutline, lw_ * line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        p_.setBrush(fill);
        p_.drawPath(path);
    }
    void stroke(const QPainterPath& path, const QColor& colour, double width) {
        p_.setPen(QPen(colour, lw_ * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(path);
    }
    QPainter& raw() { return p_; }
    double w() const { return w_; }
    double h() const { return h_; }
    double lw() const { return lw_; }

private:
    QPainter& p_;
    double w_, h_, lw_;
};

void drawBox(PropPainter& q) {
    // An open carton seen from its front corner; the rim runs through the
    // corner points the renderer masks the pet with.
    const QPointF L(0.135, 0.30), F(0.505, 0.455), R(0.87, 0.285), B(0.49, 0.17);
    // The lower corners keep the x of the rim corners above them, which makes the carton's side
    // edges vertical.
    const QPointF Lb(0.135, 0.84), Fb(0.505, 0.985), Rb(0.87, 0.83);
    // The two rear flaps go first because the opening and the front have to overlap them.
    q.paint(q.polygon({L, B, QPointF(0.43, 0.02), QPointF(0.08, 0.14)}), QColor(0xC0, 0x88, 0x50));
    q.paint(q.polygon({B, R, QPointF(0.95, 0.12), QPointF(0.58, 0.03)}), QColor(0xCE, 0x96, 0x5C));
    // The dark opening covers the whole rim, and the lighter inner wall is then laid over its left
    // part without an outline.
    q.paint(q.polygon({L, B, R, F}), QColor(0x6E, 0x44, 0x26));
    QLinearGradient inside(q.at(0.5, 0.17), q.at(0.5, 0.45));
    inside.setColorAt(0, QColor(0x9A, 0x66, 0x3A));
    inside.setColorAt(1, QColor(0x5A, 0x36, 0x1E));
    q.paint(q.polygon({L, B, QPointF(0.49, 0.3), QPointF(0.2, 0.4)}), inside, 0);
    // The outer faces share the rim edges L–F and F–R with the opening, so moving a corner means
    // moving it for the faces, the flaps and the opening together.
    q.paint(q.polygon({L, F, Fb, Lb}), QColor(0xC7, 0x8E, 0x55));
    q.paint(q.polygon({F, R, Rb, Fb}), QColor(0xDC, 0xA8, 0x6C));
    // the front flaps fold outward and hang down
    q.paint(q.polygon({L, F, QPointF(0.47, 0.56), QPointF(0.06, 0.41)}), QColor(0xB9, 0x80, 0x4A));
    q.paint(q.polygon({F, R, QPointF(0.93, 0.4), QPointF(0.54, 0.56)}), QColor(0xE6, 0xB4, 0x78));
    // packing tape across the right face
    q.paint(q.polygon({QPointF(0.66, 0.52), QPointF(0.74, 0.48), QPointF(0.74, 0.9), QPointF(0.66, 0.93)}), QColor(0xF0, 0xD7, 0xA8), 0.6);
}

void drawPost(PropPainter& q) {
    q.paint(q.polygon({{0.02, 0.9}, {0.98, 0.9}, {0.98, 0.99}, {0.02, 0.99}}), QColor(0xB0, 0x7A, 0x4E));
    const QRectF pole = q.box(0.32, 0.12, 0.36, 0.8);
    QPainterPath polePath;
    polePath.addRect(pole);
    q.paint(polePath, QColor(0xDB, 0xC0, 0x8A));
    q.raw().save();
    // The rope strokes are slanted and have round caps, so they would stick out of the pole
    // without this clip. The last one starts at 0.925, already below the pole's foot at 0.92. The
    // restore after the loop is needed, or the top and tassel would be clipped as well.
    q.raw().setClipPath(polePath);
    for (double y = 0.12; y < 0.95; y += 0.035) {
        QPainterPath rope;
        rope.moveTo(q.at(0.32, y + 0.02));
        rope.lineTo(q.at(0.68, y));
        q.stroke(rope, QColor(0xA8, 0x8A, 0x58), 0.7);
    }
    q.raw().restore();
    // The outline is drawn a second time because the rope has painted over its inner half.
    q.paint(polePath, Qt::NoBrush);
    QPainterPath top;
    // Both corner radii use the width, so the corners stay circular on a tall, narrow item.
    top.addRoundedRect(q.box(0.0, 0.02, 1.0, 0.12), q.w() * 0.08, q.w() * 0.08);
    q.paint(top, QColor(0xE2, 0x72, 0x5B));
    QPainterPath tassel;
    tassel.moveTo(q.at(0.88, 0.14));
    tassel.quadTo(q.at(0.94, 0.3), q.at(0.9, 0.42));
    q.stroke(tassel, kOutline, 1.0);
    // The radius comes from the width alone, which keeps the ball round although width and height
    // scale differently.
    q.paint(circle(q.at(0.9, 0.45), q.w() * 0.06), QColor(0xF2, 0xC1, 0x4E));
}

void drawButterfly(PropPainter& q) {
    const QColor wing(0xF4, 0x9A, 0x3C), edge(0x8A, 0x3C, 0x6E);
    // The wings are mirrored about x = 0.5: positions on the two sides add up to 1 and the angles
    // change sign. An edit to one side needs its twin on the other.
    q.paint(ellipse(q.at(0.3, 0.34), q.w() * 0.28, q.h() * 0.26, -20), wing);
    q.paint(ellipse(q.at(0.7, 0.34), q.w() * 0.28, q.h() * 0.26, 20), wing);
    q.paint(ellipse(q.at(0.34, 0.68), q.w() * 0.2, q.h() * 0.2, 25), edge);
    q.paint(ellipse(q.at(0.66, 0.68), q.w() * 0.2, q.h() * 0.2, -25), edge);
    for (QPointF spot : {QPointF(0.22, 0.3), QPointF(0.78, 0.3)}) q.paint(circle(q.at(spot.x(), spot.y()), q.w() * 0.07), kCream, 0.5);
    // The body comes after the wings so that it hides where they meet.
    q.paint(ellipse(q.at(0.5, 0.52), q.w() * 0.06, q.h() * 0.32), kOutline, 0);
    QPainterPath antennae;
    antennae.moveTo(q.at(0.48, 0.22));
    antennae.quadTo(q.at(0.42, 0.08), q.at(0.34, 0.04));
    antennae.moveTo(q.at(0.52, 0.22));
    antennae.quadTo(q.at(0.58, 0.08), q.at(0.66, 0.04));
    q.stroke(antennae, kOutline, 0.8);
}

void drawCushion(PropPainter& q) {
    QPainterPath body;
    // Four curves run round the cushion and end on the starting point, so the outline closes
    // without a separate call.
    body.moveTo(q.at(0.04, 0.55));
    body.cubicTo(q.at(0.0, 0.2), q.at(0.2, 0.12), q.at(0.5, 0.14));
    body.cubicTo(q.at(0.8, 0.12), q.at(1.0, 0.2), q.at(0.96, 0.55));
    body.cubicTo(q.at(1.0, 0.9), q.at(0.8, 0.98), q.at(0.5, 0.96));
    body.cubicTo(q.at(0.2, 0.98), q.at(0.0, 0.9), q.at(0.04, 0.55));
    QLinearGradient fill(q.at(0.5, 0.1), q.at(0.5, 1.0));
    fill.setColorAt(0, QColor(0x9C, 0xBF, 0xEA));
    fill.setColorAt(1, QColor(0x5C, 0x84, 0xC0));
    q.paint(body, fill);
    QPainterPath seam;
    seam.moveTo(q.at(0.06, 0.55));
    // The seam starts and stops 0.02 inside the cushion's edge, so its round ends do not break the
    // outline.
    seam.cubicTo(q.at(0.3, 0.62), q.at(0.7, 0.62), q.at(0.94, 0.55));
    q.stroke(seam, QColor(0x3E, 0x5F, 0x96), 0.8);
    q.paint(ellipse(q.at(0.5, 0.5), q.w() * 0.04, q.h() * 0.06), QColor(0xF2, 0xC1, 0x4E), 0.6);
    for (double x : {0.22, 0.78}) q.paint(ellipse(q.at(x, 0.48), q.w() * 0.025, q.h() * 0.04), QColor(0x3E, 0x5F, 0x96), 0);
}

void drawCatnip(PropPainter& q) {
    q.raw().setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // Seven stems fan out from -150 to -30 degrees in steps of 20, evenly to either side of
        // -90.
        const double angle = -150 + i * 20;
        const QPointF base = q.at(0.5, 0.62);
        // Odd stems are longer, and the even, shorter ones carry a blossom, so long and short
        // alternate across the fan.
        const QPointF tip = base + polar(angle, q.h() * (i % 2 ? 0.52 : 0.42));
        QPainterPath stem;
        stem.moveTo(base);
        stem.lineTo(tip);
        q.stroke(stem, QColor(0x3E, 0x6A, 0x36), 0.8);
        // The leaf sits three quarters of the way up and takes the stem's own angle.
        q.paint(ellipse(lerp(base, tip, 0.75), q.w() * 0.13, q.h() * 0.06, angle), QColor(0x6A, 0xA8, 0x52), 0.6);
        if (i % 2 == 0) q.paint(ellipse(tip, q.w() * 0.05, q.h() * 0.05), QColor(0xD9, 0xC6, 0xF0), 0.5);
    }
    // The pot and then its rim are painted last to hide the point at 0.62 where the stems meet.
    q.paint(q.polygon({{0.14, 0.6}, {0.86, 0.6}, {0.76, 0.99}, {0.24, 0.99}}), QColor(0xC8, 0x6A, 0x3E));
    q.paint(q.polygon({{0.1, 0.57}, {0.9, 0.57}, {0.9, 0.66}, {0.1, 0.66}}), QColor(0xDA, 0x7C, 0x4E));
}

void drawPiano(PropPainter& q) {
    // The legs begin at 0.6 and the body reaches down to 0.66, so painting the body afterwards
    // covers their upper ends.
    q.paint(q.polygon({{0.1, 0.6}, {0.16, 0.6}, {0.16, 0.99}, {0.1, 0.99}}), QColor(0x8E, 0x2E, 0x2A));
    q.paint(q.polygon({{0.84, 0.6}, {0.9, 0.6}, {0.9, 0.99}, {0.84, 0.99}}), QColor(0x8E, 0x2E, 0x2A));
    QPainterPath body;
    body.addRoundedRect(q.box(0.02, 0.1, 0.96, 0.56), q.w() * 0.05, q.w() * 0.05);
    q.paint(body, kRed);
    q.paint(q.polygon({{0.06, 0.36}, {0.94, 0.36}, {0.94, 0.6}, {0.06, 0.6}}), kCream, 0.8);
    // The keyboard is 0.88 wide, which makes eight white keys of 0.11 each with seven dividing
    // lines.
    for (int k = 1; k < 8; ++k) {
        QPainterPath line;
        line.moveTo(q.at(0.06 + k * 0.11, 0.36));
        line.lineTo(q.at(0.06 + k * 0.11, 0.6));
        q.stroke(line, kOutline, 0.6);
    }
    // Each black key is centred on a divider: k = 0 spans 0.14 to 0.20, around the line at 0.17.
    // Leaving out 2 and 6 gives the groups of two and three found on a real keyboard.
    for (int k : {0, 1, 3, 4, 5}) q.paint(q.polygon({{0.14 + k * 0.11, 0.36}, {0.2 + k * 0.11, 0.36}, {0.2 + k * 0.11, 0.5}, {0.14 + k * 0.11, 0.5}}), kOutline, 0);
    q.paint(ellipse(q.at(0.5, 0.22), q.w() * 0.18, q.h() * 0.05), QColor(0xF2, 0xC1, 0x4E), 0.6);
}

// The centre is in painter units, not fractions, while scale is a share of the whole box. That
// lets the same fish fill its own picture at 1.0 or swim in the bowl at 0.42. At full scale it
// reaches from 0.48 of the width behind the centre to 0.42 ahead, so it fits.
void drawFish(PropPainter& q, QPointF centre, double scale) {
    const double w = q.w() * scale, h = q.h() * scale;
    QPainterPath tail;
    tail.moveTo(centre + QPointF(-w * 0.25, 0));
    tail.lineTo(centre + QPointF(-w * 0.48, -h * 0.35));
    tail.lineTo(centre + QPointF(-w * 0.44, h * 0.35));
    tail.closeSubpath();
    q.paint(tail, QColor(0xF0, 0x7A, 0x2E), 0.8);
    // The body's rear edge is at -0.30 and the tail's point at -0.25, so the body covers the
    // joint.
    q.paint(ellipse(centre + QPointF(w * 0.06, 0), w * 0.36, h * 0.34), QColor(0xF8, 0x96, 0x3A), 0.8);
    q.paint(circle(centre + QPointF(w * 0.26, -h * 0.06), std::min(w, h) * 0.06), kOutline, 0);
}

void drawFishbowl(PropPainter& q, bool withFish) {
    const QPainterPath glass = ellipse(q.at(0.5, 0.56), q.w() * 0.47, q.h() * 0.43);
    q.raw().save();
    // Water and pebbles are drawn as plain shapes and cut to the bowl by this clip.
    q.raw().setClipPath(glass);
    QLinearGradient water(q.at(0.5, 0.35), q.at(0.5, 1));
    water.setColorAt(0, QColor(0x8F, 0xD4, 0xEE, 190));
    water.setColorAt(1, QColor(0x4C, 0xA6, 0xD0, 220));
    // The surface is at 0.36 with a fish and lower, at 0.62, without one. The rectangle runs on
    // past the bottom on purpose, as the clip trims it.
    q.raw().fillRect(q.box(0, withFish ? 0.36 : 0.62, 1, 1), water);
    for (int i = 0; i < 7; ++i) q.paint(circle(q.at(0.24 + i * 0.09, 0.95 - (i % 2) * 0.02), q.w() * 0.05), QColor(0xE8, 0xB8, 0x6A), 0.4);
    q.raw().restore();
    // The thin glass tint goes over the water and also restores the outline. The fish comes after
    // it and so keeps its full colour.
    q.paint(glass, QColor(0xE6, 0xF6, 0xFC, 70));
    if (withFish) drawFish(q, q.at(0.45, 0.62), 0.42);
    q.paint(ellipse(q.at(0.5, 0.16), q.w() * 0.3, q.h() * 0.05), QColor(0xE6, 0xF6, 0xFC, 140), 0.8);
    QPainterPath shine;
    shine.moveTo(q.at(0.18, 0.46));
    shine.quadTo(q.at(0.16, 0.66), q.at(0.26, 0.8));
    q.stroke(shine, QColor(255, 255, 255, 200), 1.6);
}

void drawBalloon(PropPainter& q) {
    QPainterPath string;
    // The string starts at 0.62, inside the knot that is painted later, so its upper end is
    // hidden.
    string.moveTo(q.at(0.5, 0.62));
    string.cubicTo(q.at(0.35, 0.72), q.at(0.65, 0.85), q.at(0.45, 0.99));
    q.stroke(string, kOutline, 0.7);
    QPainterPath balloon;
    balloon.moveTo(q.at(0.5, 0.6));
    balloon.cubicTo(q.at(0.1, 0.55), q.at(0.0, 0.3), q.at(0.1, 0.15));
    // The control points lie above the box at -0.03, but the curve itself peaks at 0.25 × 0.15 -
    // 0.75 × 0.03 = 0.015 and stays inside.
    balloon.cubicTo(q.at(0.25, -0.03), q.at(0.75, -0.03), q.at(0.9, 0.15));
    balloon.cubicTo(q.at(1.0, 0.3), q.at(0.9, 0.55), q.at(0.5, 0.6));
    // The gradient is centred up and to the left, near the highlight, so both suggest light from
    // the same side.
    QRadialGradient shade(q.at(0.35, 0.2), q.h() * 0.5);
    shade.setColorAt(0, QColor(0xF4, 0x7A, 0x74));
    shade.setColorAt(1, QColor(0xC2, 0x33, 0x34));
    q.paint(balloon, shade);
    q.paint(q.polygon({{0.46, 0.64}, {0.54, 0.64}, {0.5, 0.59}}), QColor(0xC2, 0x33, 0x34), 0.7);
    q.paint(ellipse(q.at(0.3, 0.2), q.w() * 0.08, q.h() * 0.05, -40), QColor(255, 255, 255, 180), 0);
}

void drawTreat(PropPainter& q) {
    QPainterPath treat;
    // One continuous outline runs from the nose over the back, round the tail and along the belly
    // to the nose again, leaving no seam between body and tail.
    treat.moveTo(q.at(0.95, 0.5));
    treat.cubicTo(q.at(0.85, 0.05), q.at(0.35, 0.05), q.at(0.22, 0.45));
    treat.lineTo(q.at(0.04, 0.1));
    treat.lineTo(q.at(0.04, 0.9));
    treat.lineTo(q.at(0.22, 0.55));
    treat.cubicTo(q.at(0.35, 0.95), q.at(0.85, 0.95), q.at(0.95, 0.5));
    q.paint(treat, QColor(0xC9, 0x8A, 0x4B));
    // The eye is sized from the height because this item is much wider than it is tall.
    q.paint(circle(q.at(0.78, 0.42), q.h() * 0.08), kOutline, 0);
    for (double x : {0.45, 0.58}) {
        QPainterPath notch;
        notch.moveTo(q.at(x, 0.3));
        notch.quadTo(q.at(x + 0.05, 0.5), q.at(x, 0.7));
        q.stroke(notch, QColor(0x8E, 0x5A, 0x2A), 0.7);
    }
}

void drawFeather(PropPainter& q) {
    QPainterPath vane;
    vane.moveTo(q.at(0.12, 0.95));
    vane.cubicTo(q.at(0.05, 0.55), q.at(0.45, 0.1), q.at(0.9, 0.04));
    vane.cubicTo(q.at(0.85, 0.4), q.at(0.55, 0.8), q.at(0.12, 0.95));
    QLinearGradient colour(q.at(0.1, 0.95), q.at(0.9, 0.05));
    colour.setColorAt(0, QColor(0x3B, 0x9C, 0xA8));
    colour.setColorAt(0.6, QColor(0x6A, 0xC8, 0xC0));
    colour.setColorAt(1, QColor(0xF2, 0x8E, 0xA8));
    q.paint(vane, colour);
    QPainterPath quill;
    quill.moveTo(q.at(0.06, 0.99));
    quill.quadTo(q.at(0.35, 0.5), q.at(0.88, 0.06));
    q.stroke(quill, kCream, 1.2);
    // Each barb starts on a straight line that runs near the quill: t = 0.5 gives the point (0.45,
    // 0.5). It then goes 0.12 right and 0.04 down.
    for (double t : {0.35, 0.5, 0.65}) {
        QPainterPath barb;
        barb.moveTo(q.at(0.1 + t * 0.7, 0.9 - t * 0.8));
        barb.lineTo(q.at(0.1 + t * 0.7 + 0.12, 0.9 - t * 0.8 + 0.04));
        q.stroke(barb, QColor(0x2C, 0x7A, 0x84), 0.6);
    }
}

void drawNote(PropPainter& q) {
    QPainterPath stem;
    stem.moveTo(q.at(0.68, 0.78));
    stem.lineTo(q.at(0.68, 0.06));
    q.stroke(stem, kOutline, 2.2);
    QPainterPath flag;
    flag.moveTo(q.at(0.68, 0.06));
    flag.cubicTo(q.at(0.8, 0.22), q.at(1.0, 0.28), q.at(0.9, 0.5));
    q.stroke(flag, kOutline, 2.0);
    // The head is painted last and covers the foot of the stem at x = 0.68.
    q.paint(ellipse(q.at(0.42, 0.8), q.w() * 0.32, q.h() * 0.15, -25), kOutline, 0);
}

void drawSplash(PropPainter& q) {
    const QColor water(0x6E, 0xC3, 0xF0), light(0xD8, 0xF2, 0xFF);
    QPainterPath crown;
    // The crown is mirrored about x = 0.5, with its highest peak in the middle at 0.25 and lower
    // ones at 0.45 on both sides.
    crown.moveTo(q.at(0.05, 0.98));
    crown.quadTo(q.at(0.12, 0.6), q.at(0.2, 0.45));
    crown.quadTo(q.at(0.28, 0.7), q.at(0.36, 0.6));
    crown.quadTo(q.at(0.42, 0.3), q.at(0.5, 0.25));
    crown.quadTo(q.at(0.58, 0.3), q.at(0.64, 0.6));
    crown.quadTo(q.at(0.72, 0.7), q.at(0.8, 0.45));
    crown.quadTo(q.at(0.88, 0.6), q.at(0.95, 0.98));
    crown.closeSubpath();
    q.paint(crown, water);
    for (QPointF drop : {QPointF(0.15, 0.22), QPointF(0.5, 0.08), QPointF(0.86, 0.2), QPointF(0.32, 0.12), QPointF(0.68, 0.1)}) {
        q.paint(ellipse(q.at(drop.x(), drop.y()), q.w() * 0.045, q.h() * 0.075), water, 0.7);
    }
    QPainterPath shine;
    shine.moveTo(q.at(0.3, 0.85));
    shine.quadTo(q.at(0.35, 0.7), q.at(0.45, 0.65));
    q.stroke(shine, light, 1.4);
}

void drawItem(PropPainter& q, PropArtItem item) {
    switch (item) {
        case PropArtItem::box: drawBox(q); break;
        case PropArtItem::post: drawPost(q); break;
        case PropArtItem::butterfly: drawButterfly(q); break;
        case PropArtItem::cushion: drawCushion(q); break;
        case PropArtItem::catnip: drawCatnip(q); break;
        case PropArtItem::piano: drawPiano(q); break;
        case PropArtItem::fishbowl: drawFishbowl(q, true); break;
        case PropArtItem::fishbowlEmpty: drawFishbowl(q, false); break;
        case PropArtItem::balloon: drawBalloon(q); break;
        case PropArtItem::treat: drawTreat(q); break;
        case PropArtItem::feather: drawFeather(q); break;
        case PropArtItem::note: drawNote(q); break;
        case PropArtItem::fish: drawFish(q, q.at(0.5, 0.5), 1.0); break;
        case PropArtItem::splash: drawSplash(q); break;
        // Reached for an item that has no drawing here. Throwing stops the run instead of
        // returning an empty picture.
        default: throw std::logic_error("item has a built-in drawing");
    }
}

QImage paintItem(PropArtItem item, double base, bool antialias) {
    const QSizeF f = factors(item);
    // Rounding up keeps a fractional size from cutting the edge: a box at base 50 is 57.5 by 43.5
    // and becomes 58 by 44.
    const double w = std::ceil(f.width() * base), h = std::ceil(f.height() * base);
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    // The floor of 1 matters at base 50, where 0.018 would give a line of 0.9. At base 300 the
    // line is 5.4.
    const double line = std::max(1.0, base * 0.018);
    // Strokes are centred on their path, so half a line plus half a pixel is kept free on each
    // side for outlines that touch the box. The drawing box shrinks by twice that amount to match.
    const double inset = line / 2 + 0.5;
    painter.translate(inset, inset);
    PropPainter q(painter, w - 2 * inset, h - 2 * inset, line);
    drawItem(q, item);
    // Painting has to finish before the image is read. The premultiplied format is for drawing;
    // the caller receives plain ARGB.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage propPicture(PropArtItem item, PropStyle style) {
    if (style == PropStyle::smooth) return paintItem(item, 300, true);
    // Painted small with hard edges, then enlarged by whole pixels, so the
    // renderer's scaling keeps the blocks sharp.
    constexpr int kZoom = 6;
    // 50 times the zoom of 6 equals the smooth base of 300, so both styles come out at nearly the
    // same size. Antialiasing stays off and the enlargement copies nearest pixels, since either
    // kind of smoothing would blur the blocks.
    const QImage small = paintItem(item, 50, false);
    return small.scaled(small.width() * kZoom, small.height() * kZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace pelto::packgen
