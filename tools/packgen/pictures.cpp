/*
 * Paints the pictures of a pack that are not animation strips: the react effect, the portrait
 * photo and a large welcome backdrop. Portrait and backdrop start from the same painted room,
 * whose lights depend only on a seed, and add their own subject on top. Painting runs from back to
 * front, so the order of the steps decides what covers what. The effect and the smooth portrait
 * figure are drawn with y pointing up, which is why those parts flip the painter first.
 */
#include "tools/packgen/pictures.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "core/engine/rng.hpp"
#include "tools/packgen/frame_painter.hpp"
#include "tools/packgen/shapes.hpp"

namespace pelto::packgen {

namespace {

// Lets portrait derive its lights from the pack id, as it is given no seed. The photo of a pack
// therefore keeps its backdrop whatever seed the rest was made with.
std::uint64_t stableHash(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Blends all four channels, alpha included. t should stay within 0 to 1, since fromRgbF expects
// channels in that range.
QColor mixColour(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                            float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
}

// Soft out-of-focus lights, the same for a seed.
void bokeh(QPainter& painter, Rng& rng, const QRectF& area, int count, const QColor& tint) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(area.left() + rng.unit() * area.width(), area.top() + rng.unit() * area.height());
        const double r = area.height() * rng.inRange(ClosedRange<double>{0.03, 0.11});
        QRadialGradient glow(c, r);
        QColor inner = tint;
        inner.setAlphaF(float(rng.inRange(ClosedRange<double>{0.12, 0.32})));
        QColor outer = tint;
        outer.setAlphaF(0);
        glow.setColorAt(0, inner);
        // Holds full strength out to 70% of the radius and fades only in the outer rim, which
        // gives a flat disc with a soft edge.
        glow.setColorAt(0.7, inner);
        glow.setColorAt(1, outer);
        painter.setBrush(glow);
        painter.drawEllipse(c, r, r);
    }
}

// floorAt is the height of the floor line as a share of the picture, counted from the top. Wall
// and floor together cover the whole area with opaque colour, so callers need not clear the image
// first.
void warmRoom(QPainter& painter, const QSize& size, double floorAt, std::uint64_t seed) {
    const double w = size.width(), h = size.height();
    QLinearGradient wall(0, 0, 0, h * floorAt);
    wall.setColorAt(0, QColor(0xF6, 0xD9, 0xB4));
    wall.setColorAt(1, QColor(0xF3, 0xC7, 0x9A));
    painter.fillRect(QRectF(0, 0, w, h * floorAt), wall);
    // sunlight falling through a window
    QLinearGradient beam(w * 0.55, 0, w * 0.85, h * floorAt);
    beam.setColorAt(0, QColor(255, 250, 236, 120));
    beam.setColorAt(1, QColor(255, 250, 236, 0));
    // The patch of light widens from 24% of the width at the top to 32% at the floor and leans to
    // the right.
    QPainterPath light;
    light.moveTo(w * 0.58, 0);
    light.lineTo(w * 0.82, 0);
    light.lineTo(w * 0.98, h * floorAt);
    light.lineTo(w * 0.66, h * floorAt);
    light.closeSubpath();
    painter.fillPath(light, beam);
    QLinearGradient floor(0, h * floorAt, 0, h);
    floor.setColorAt(0, QColor(0xC9, 0x8A, 0x5A));
    floor.setColorAt(1, QColor(0xA8, 0x6C, 0x44));
    painter.fillRect(QRectF(0, h * floorAt, w, h * (1 - floorAt)), floor);
    // The skirting board starts just above the floor line and reaches 0.2% of the height below it.
    // It is painted after wall and floor so that it hides their seam.
    painter.fillRect(QRectF(0, h * floorAt - h * 0.012, w, h * 0.014), QColor(0xFA, 0xEE, 0xDC));
    Rng rng(seed);
    bokeh(painter, rng, QRectF(0, 0, w, h * floorAt * 0.9), 14, QColor(255, 244, 220));
    // Darkens the corners last, over everything in the room. A corner lies at about 0.81 of the
    // radius, so it gets an alpha of roughly 46, not the full 80.
    QRadialGradient vignette(w / 2, h / 2, std::hypot(w, h) * 0.62);
    vignette.setColorAt(0.55, QColor(60, 30, 10, 0));
    vignette.setColorAt(1, QColor(60, 30, 10, 80));
    painter.fillRect(QRectF(0, 0, w, h), vignette);
}

// s is the size of one unit in a frame 44 units wide, and t runs from 0 to 1 over the effect.
void surpriseLines(QPainter& painter, double s, double t) {
    const QColor ink(0x3A, 0x26, 0x1C);
    const QColor spark(0xFF, 0xD8, 0x5A);
    // The lines reach full length at t of about 0.45, stand until 0.6 and then fade: opacity is
    // 0.5 at 0.8 and 0 at the end.
    const double grow = std::min(1.0, t * 2.2);
    const double fade = t < 0.6 ? 1.0 : std::max(0.0, 1 - (t - 0.6) / 0.4);
    painter.setOpacity(fade);
    const QPointF centre(s * 6, s * 6);
    for (double angle : {30.0, 62.0, 94.0}) {
        const QPointF from = centre + polar(angle, s * (10 + 4 * grow));
        // At full growth a line ends 32 units from the centre. With the centre at 6 and half the
        // pen width added, that is at most 40.1 of the 44 units, so nothing spills into the next
        // frame.
        const QPointF to = centre + polar(angle, s * (18 + 14 * grow));
        // The wide dark stroke goes first and the narrower bright one on top, leaving a dark rim
        // of one unit on each side.
        painter.setPen(QPen(ink, s * 4.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
        painter.setPen(QPen(spark, s * 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
    }
    painter.setOpacity(1);
}

}  // namespace

QImage reactEffectStrip(const PackDesign& design, QSize frame) {
    QImage strip(frame.width() * kEffectFrames, frame.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the lines cover only a small part of them.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing, !design.pixelArt);
    const double s = frame.width() / 44.0;
    for (int i = 0; i < kEffectFrames; ++i) {
        painter.save();
        // y up from the frame's bottom-left, as the offset is measured
        painter.translate(i * frame.width(), frame.height());
        painter.scale(1, -1);
        // Dividing by one less than the frame count makes the first frame t = 0 and the last
        // exactly t = 1, so the last one is empty. This needs at least two frames.
        surpriseLines(painter, s, double(i) / (kEffectFrames - 1));
        painter.restore();
    }
    painter.end();
    // Painting uses premultiplied alpha; the result is handed out with straight alpha.
    return strip.convertToFormat(QImage::Format_ARGB32);
}

QImage portrait(const PackDesign& design, const Repertoire& repertoire) {
    const QSize size(640, 480);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    warmRoom(painter, size, 0.78, stableHash(design.id));
    const VariantDesign& variant = design.variants.front();
    const ClipArt* sit = nullptr;
    for (const auto& state : repertoire.states) {
        // The pose comes from the first alternate of the sit state, so the repertoire must hold a
        // sit state with at least one alternate.
        if (state.state == PetState::sit) sit = &state.alternates.front();
    }
    // a soft shadow under the sitting animal
    const double groundY = size.height() * 0.84;
    QRadialGradient shadow(QPointF(size.width() / 2.0, groundY), 150);
    shadow.setColorAt(0, QColor(40, 20, 10, 90));
    shadow.setColorAt(1, QColor(40, 20, 10, 0));
    painter.save();
    painter.translate(size.width() / 2.0, groundY);
    painter.scale(1, 0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(0, 0), 150, 150);
    painter.restore();
    if (design.pixelArt) {
        const QImage frame = paintFrame(design.canvas, design.build, variant.look, *sit, 2);
        const int zoom = 9;
        // Draws the small frame nine times larger as hard squares, since smooth image scaling is
        // not switched on. The baseline counts from the frame's bottom, so the feet land on the
        // ground line. A frame 48 pixels wide becomes 432 and starts at x = 131.
        painter.drawImage(QRect(size.width() / 2 - frame.width() * zoom / 2 + zoom * 3, int(groundY) - (frame.height() - frameBaseline(design.canvas, *sit)) * zoom,
                                frame.width() * zoom, frame.height() * zoom),
                          frame);
    } else {
        painter.save();
        painter.translate(size.width() / 2.0 + 20, groundY);
        // The negative factor turns y upwards for the figure, with the ground at zero after the
        // translation.
        painter.scale(3.4, -3.4);
        drawFigure(painter, design.build, variant.look, sit->pose(design.build, 2, 2.0 / sit->frames));
        painter.restore();
    }
    painter.end();
    return image;
}

// Unlike portrait, the seed comes from the caller and steers both the lights and the plant.
QImage welcomeBackdrop(std::uint64_t seed) {
    const QSize size(1600, 1000);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    warmRoom(painter, size, 0.8, seed);
    // a window frame with a glowing sky, left of centre
    const QRectF window(size.width() * 0.56, size.height() * 0.12, size.width() * 0.3, size.height() * 0.42);
    QLinearGradient sky(window.topLeft(), window.bottomLeft());
    sky.setColorAt(0, QColor(0xFF, 0xE3, 0xB0));
    sky.setColorAt(1, QColor(0xFB, 0xB9, 0x7C));
    // This one pen draws the window's border and both crossbars, so they have equal thickness.
    painter.setPen(QPen(QColor(0xFB, 0xF1, 0xE2), 18));
    painter.setBrush(sky);
    painter.drawRoundedRect(window, 6, 6);
    painter.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
    painter.drawLine(QPointF(window.left(), window.center().y()), QPointF(window.right(), window.center().y()));
    // a potted plant in the corner
    painter.setPen(Qt::NoPen);
    const QPointF pot(size.width() * 0.9, size.height() * 0.8);
    // Changing the seed gives the leaves their own random stream instead of repeating the draws
    // that placed the lights.
    Rng rng(seed ^ 0x5eedull);
    for (int i = 0; i < 9; ++i) {
        // Spreads nine leaves from 60 to 120 degrees, each turned by up to 4 degrees either way.
        const double angle = 60 + i * 7.5 + rng.inRange(ClosedRange<double>{-4.0, 4.0});
        const double reach = size.height() * rng.inRange(ClosedRange<double>{0.22, 0.34});
        QPainterPath leaf;
        // No flip is active here, so the sine is negated to make the leaves grow upwards.
        const QPointF tip = pot + QPointF(std::cos(angle * M_PI / 180) * reach * 0.6, -std::sin(angle * M_PI / 180) * reach);
        leaf.moveTo(pot);
        // Two curves through control points 26 pixels either side of the midpoint form the leaf. A
        // quadratic curve covers half that distance, so the leaf is 26 pixels across at its
        // middle.
        leaf.quadTo(lerp(pot, tip, 0.5) + QPointF(26, 0), tip);
        leaf.quadTo(lerp(pot, tip, 0.5) - QPointF(26, 0), pot);
        painter.setBrush(mixColour(QColor(0x5E, 0x8C, 0x4A), QColor(0x3E, 0x6A, 0x36), rng.unit()));
        painter.drawPath(leaf);
    }
    // The vase is painted after the leaves so that it covers the point where they meet.
    painter.setBrush(QColor(0xB8, 0x5C, 0x38));
    QPainterPath vase;
    vase.moveTo(pot + QPointF(-70, -10));
    vase.lineTo(pot + QPointF(70, -10));
    vase.lineTo(pot + QPointF(52, 110));
    vase.lineTo(pot + QPointF(-52, 110));
    vase.closeSubpath();
    painter.drawPath(vase);
    painter.end();
    return image;
}

}  // namespace pelto::packgen
