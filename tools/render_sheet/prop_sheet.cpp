/*
 * Renders prop pictures and writes them out, either as one labelled sheet or singly. Both paths go
 * through renderProp, which pairs a picture with a word for its origin, and propLine, which turns
 * that pair into a report line. The sheet is made in two passes, since the cell size for a base is
 * known only once all its pictures are rendered. Sizes are in points; the sheet holds two pixels
 * per point.
 */
#include "tools/render_sheet/prop_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include <QPainter>

namespace pelto::render_sheet {

namespace {

// %g drops trailing zeros, so 60 prints as \"60\" and 1.5 as \"1.5\"; it keeps six significant
// digits.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

constexpr double kCellPadding = 8;
constexpr double kLabelHeight = 14;
constexpr int kColumns = 7;

// Keeps the picture rendered while measuring, so that drawing does not render it again.
struct Cell {
    PropArt::Item item;
    PropSource source;
};

void paintCheckerboard(QPainter& painter, const QRectF& area) {
    constexpr double kSquare = 6;
    painter.fillRect(area, QColor(0xf4, 0xf4, 0xf4));
    for (double y = area.top(); y < area.bottom(); y += kSquare) {
        for (double x = area.left(); x < area.right(); x += kSquare) {
            const bool dark = (static_cast<int>((x - area.left()) / kSquare) + static_cast<int>((y - area.top()) / kSquare)) % 2;
            if (!dark) continue;
            // Squares at the right and bottom edges are cut to fit, because the area need not be a
            // multiple of 6.
            painter.fillRect(QRectF(x, y, std::min(kSquare, area.right() - x), std::min(kSquare, area.bottom() - y)),
                             QColor(0xd8, 0xd8, 0xd8));
        }
    }
}

}  // namespace

PropSource renderProp(PropArt::Item item, const std::string& style, double base, const std::filesystem::path& folder) {
    // The origin is worked out by a separate lookup, whose answer counts only if render then gives
    // a picture; without one the origin is \"none\".
    const bool hasPng = PropArt::image(item, style, folder).has_value();
    auto picture = PropArt::render(item, style, base, folder);
    if (!picture) return {"none", std::nullopt};
    return {hasPng ? "png" : "drawing", std::move(picture)};
}

std::string propLine(PropArt::Item item, double base, const PropSource& source) {
    std::string line = "item " + std::string(toString(item)) + " base=" + number(base) + " source=" + source.origin;
    if (source.picture) {
        line += " size=" + number(source.picture->width) + "x" + number(source.picture->height);
        line += " pixels=" + std::to_string(source.picture->image.width()) + "x" + std::to_string(source.picture->image.height());
    } else {
        line += " size=0x0 pixels=0x0";
    }
    return line;
}

bool writePropSheet(const std::string& style, const std::vector<double>& bases, const std::filesystem::path& folder,
                    const std::filesystem::path& out, std::ostream& report) {
    std::vector<std::vector<Cell>> sections;
    std::vector<QSizeF> cellSizes;
    for (const double base : bases) {
        auto& cells = sections.emplace_back();
        // The least width, 90, leaves room for labels under narrow pictures. The height starts at
        // 0 and grows with the tallest picture.
        QSizeF cell(90, 0);
        for (const PropArt::Item item : allCases<PropArt::Item>()) {
            cells.push_back({item, renderProp(item, style, base, folder)});
            report << propLine(item, base, cells.back().source) << '\n';
            if (const auto& picture = cells.back().source.picture) {
                cell = cell.expandedTo(QSizeF(picture->width, picture->height));
            }
        }
        // Padding on both sides plus the label strip: if the largest picture is 40 x 60, the cell
        // is 106 wide and 90 high.
        cellSizes.push_back(cell + QSizeF(2 * kCellPadding, 2 * kCellPadding + kLabelHeight));
    }
    double width = 0;
    double height = 0;
    // Rounds up so a partly filled last row counts: 15 items in 7 columns would need 3 rows.
    const int rows = (static_cast<int>(caseCount<PropArt::Item>()) + kColumns - 1) / kColumns;
    for (const QSizeF& cell : cellSizes) {
        // Sections are stacked, so the widest one sets the sheet's width while their heights, each
        // with a heading strip of 21, add up.
        width = std::max(width, cell.width() * kColumns);
        height += cell.height() * rows + kLabelHeight * 1.5;
    }
    constexpr double kScale = 2;
    QImage sheet(static_cast<int>(std::ceil(width * kScale)), static_cast<int>(std::ceil(height * kScale)),
                 QImage::Format_ARGB32_Premultiplied);
    // With this ratio set, the painter below works in points although the image has twice as many
    // pixels each way. It must be set before the painter starts.
    sheet.setDevicePixelRatio(kScale);
    sheet.fill(Qt::white);
    {
        // The inner scope ends the painter before the sheet is saved.
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        double top = 0;
        for (std::size_t s = 0; s < sections.size(); ++s) {
            const QSizeF cell = cellSizes[s];
            painter.setPen(Qt::black);
            painter.drawText(QRectF(4, top, width, kLabelHeight * 1.5), Qt::AlignVCenter,
                             QString::fromStdString("base " + number(bases[s]) + (style.empty() ? "" : ", style " + style)));
            top += kLabelHeight * 1.5;
            for (std::size_t i = 0; i < sections[s].size(); ++i) {
                const Cell& entry = sections[s][i];
                const QRectF area(static_cast<double>(i % kColumns) * cell.width(), top + static_cast<double>(i / kColumns) * cell.height(),
                                  cell.width(), cell.height());
                // The stage leaves out the label strip at the bottom of the cell and a margin of 2
                // that separates neighbours.
                const QRectF stage = area.adjusted(2, 2, -2, -kLabelHeight);
                paintCheckerboard(painter, stage);
                if (const auto& picture = entry.source.picture) {
                    const QRectF bounds(stage.center().x() - picture->width / 2, stage.center().y() - picture->height / 2,
                                        picture->width, picture->height);
                    // The image is scaled into its size in points, whatever its pixel count.
                    painter.drawImage(bounds, picture->image);
                    // Width 0 is a cosmetic pen, one pixel wide at any scale. The outline shows
                    // the picture's full bounds, including transparent edges.
                    painter.setPen(QPen(QColor(0x40, 0x80, 0xff, 0x80), 0));
                    painter.drawRect(bounds);
                }
                painter.setPen(entry.source.picture ? Qt::black : Qt::gray);
                painter.drawText(QRectF(area.left(), area.bottom() - kLabelHeight, area.width(), kLabelHeight), Qt::AlignCenter,
                                 QString::fromStdString(std::string(toString(entry.item)) + " (" + entry.source.origin + ")"));
            }
            top += cell.height() * rows;
        }
    }
    return sheet.save(QString::fromStdString(out.string()), "PNG");
}

bool writePropPicture(PropArt::Item item, const std::string& style, double base, const std::filesystem::path& folder,
                      const std::filesystem::path& out, std::ostream& report) {
    const PropSource source = renderProp(item, style, base, folder);
    // Reported before the check, so an item without a picture still gets its line.
    report << propLine(item, base, source) << '\n';
    if (!source.picture) return false;
    return source.picture->image.save(QString::fromStdString(out.string()), "PNG");
}

}  // namespace pelto::render_sheet
