#include "tools/packgen/frame_painter.hpp"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <vector>

namespace pelto::packgen {

int frameHeight(const Canvas& canvas, const ClipArt& clip) {
    return static_cast<int>(std::lround(clip.height * canvas.scale));
}

int frameBaseline(const Canvas& canvas, const ClipArt& clip) {
    return static_cast<int>(std::lround(clip.baseline * canvas.scale));
}

namespace {

long distance(QRgb a, QRgb b) {
    const long dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

QRgb nearest(QRgb pixel, const std::vector<QRgb>& palette) {
    QRgb best = palette.front();
    for (QRgb candidate : palette) {
        if (distance(pixel, candidate) < distance(pixel, best)) best = candidate;
    }
    return best;
}

// Snaps every pixel to the pack's palette: fully opaque or fully clear, and
// either an exact fixed colour or one of a few steps of the fur ramp. That is
// what makes pixel art read crisply when it is scaled up without smoothing.
// A pixel that is no fixed colour is a blend of fur and outline, and becomes
// whichever of the two it is closer to, never a stray eye or mouth colour.
void snapToPalette(QImage& image, const Look& look) {
    std::vector<QRgb> fixed;
    for (const RGB& rgb : look.fixedColours()) fixed.push_back(qRgb(rgb.r, rgb.g, rgb.b));
    std::vector<QRgb> shades{qRgb(look.outline.r, look.outline.g, look.outline.b)};
    for (int step = 0; step <= 6; ++step) {
        const RGB rgb = look.primary.mixed(look.secondary, step / 6.0);
        shades.push_back(qRgb(rgb.r, rgb.g, rgb.b));
    }
    constexpr long kSameColour = 9 * 30 * 30;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            if (qAlpha(pixel) < 110) {
                row[x] = 0;
                continue;
            }
            const QRgb own = nearest(pixel, fixed);
            row[x] = (distance(pixel, own) < kSameColour ? own : nearest(pixel, shades)) | 0xFF000000u;
        }
    }
}

}  // namespace

QImage paintFrame(const Canvas& canvas, const Build& build, const Look& look, const ClipArt& clip, int index) {
    const int height = frameHeight(canvas, clip);
    QImage image(canvas.width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // pixel art is painted with hard edges, so every pixel is one exact colour
        painter.setRenderHint(QPainter::Antialiasing, !canvas.pixelArt);
        QTransform transform;
        transform.translate(canvas.width / 2.0, height - frameBaseline(canvas, clip));
        transform.scale(canvas.scale, -canvas.scale);
        painter.setTransform(transform);
        if (clip.clipBelowGround) painter.setClipRect(QRectF(-1000, 0, 2000, 2000));
        const double phase = double(index) / clip.frames;
        drawFigure(painter, build, look, clip.pose(build, index, phase));
    }
    QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    if (canvas.pixelArt) snapToPalette(plain, look);
    return plain;
}

QImage paintStrip(const Canvas& canvas, const Build& build, const Look& look, const ClipArt& clip) {
    const int height = frameHeight(canvas, clip);
    QImage strip(canvas.width * clip.frames, height, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    // Copied row by row: drawing would round the colours of translucent edges.
    for (int i = 0; i < clip.frames; ++i) {
        const QImage frame = paintFrame(canvas, build, look, clip, i);
        for (int y = 0; y < height; ++y) {
            std::memcpy(strip.scanLine(y) + std::size_t(i) * canvas.width * 4, frame.constScanLine(y), std::size_t(canvas.width) * 4);
        }
    }
    return strip;
}

}  // namespace pelto::packgen
