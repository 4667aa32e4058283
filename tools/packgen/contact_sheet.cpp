/*
 * Paints all clips of all packs into one image, with a block of columns for each pack and a row
 * for each clip. A first pass measures row heights and block widths, which fix the image size; a
 * second pass walks the same lists in the same order and paints. Both passes must compute the cell
 * width alike, or the blocks would drift apart.
 */
#include "tools/packgen/contact_sheet.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pelto::packgen {

namespace {

// The pointers lead into the repertoire, which has to outlive the list. A clip's place here is its
// row on the sheet.
std::vector<const ClipArt*> clipsOf(const Repertoire& repertoire) {
    std::vector<const ClipArt*> clips;
    for (const auto& state : repertoire.states) {
        clips.push_back(&state.main);
        for (const auto& alternate : state.alternates) clips.push_back(&alternate);
    }
    for (const auto& transition : repertoire.transitions) clips.push_back(&transition.clip);
    clips.push_back(&repertoire.turn);
    return clips;
}

}  // namespace

QImage contactSheet(const std::vector<PackDesign>& packs, const Repertoire& repertoire) {
    const auto clips = clipsOf(repertoire);
    constexpr int kColumns = 12;
    constexpr int kGap = 6;
    std::vector<int> rowHeights;
    // A row is as tall as its tallest scaled frame across the packs, so one clip lines up in all
    // blocks.
    for (const ClipArt* clip : clips) {
        int tallest = 0;
        for (const auto& pack : packs) {
            tallest = std::max(tallest, int(std::ceil(frameHeight(pack.canvas, *clip) * pack.defaultScale)));
        }
        rowHeights.push_back(tallest + kGap);
    }
    std::vector<int> blockWidths;
    // A canvas 64 wide at scale 1.5 gives cells of 96 and a block of 96 * 12 + 24 = 1176.
    for (const auto& pack : packs) blockWidths.push_back(int(std::ceil(pack.canvas.width * pack.defaultScale)) * kColumns + kGap * 4);
    int width = 0, height = 0;
    for (int w : blockWidths) width += w;
    for (int h : rowHeights) height += h;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xEE, 0xEA, 0xE2));
    QPainter painter(&sheet);
    int x0 = 0;
    for (std::size_t p = 0; p < packs.size(); ++p) {
        const PackDesign& pack = packs[p];
        const int cell = int(std::ceil(pack.canvas.width * pack.defaultScale));
        int y0 = 0;
        for (std::size_t c = 0; c < clips.size(); ++c) {
            const ClipArt& clip = *clips[c];
            const int rowBottom = y0 + rowHeights[c] - kGap / 2;
            painter.fillRect(QRect(x0, y0, blockWidths[p] - kGap * 2, rowHeights[c] - 2), (c % 2) ? QColor(0xE4, 0xDF, 0xD5) : QColor(0xF2, 0xEF, 0xE8));
            // Frames past the twelfth are left out. The look comes from the first variant, so a
            // pack needs at least one.
            for (int i = 0; i < std::min(clip.frames, kColumns); ++i) {
                const QImage frame = paintFrame(pack.canvas, pack.build, pack.variants.front().look, clip, i);
                const QSize size(cell, int(std::lround(frame.height() * pack.defaultScale)));
                painter.setRenderHint(QPainter::SmoothPixmapTransform, !pack.pixelArt);
                const int baseline = int(std::lround(frameBaseline(pack.canvas, clip) * pack.defaultScale));
                // Lowers the frame by its baseline so the ground meets the line: with rowBottom
                // 200, height 100 and baseline 10, the frame spans 110 to 210.
                painter.drawImage(QRect(QPoint(x0 + i * cell, rowBottom - size.height() + baseline), size), frame);
                painter.setPen(QColor(0xB8, 0xB0, 0xA2));
                painter.drawLine(x0 + i * cell, rowBottom, x0 + (i + 1) * cell - 3, rowBottom);
            }
            y0 += rowHeights[c];
        }
        x0 += blockWidths[p];
    }
    // Ends painting before the image is handed to the caller.
    painter.end();
    return sheet;
}

}  // namespace pelto::packgen
