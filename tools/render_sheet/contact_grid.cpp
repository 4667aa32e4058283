/*
 * Lays the collected cells out row by row on a dark grey sheet. compose derives the grid from the
 * cell count, then paints each cell in layers: checkerboard, picture, index number. Cells are
 * drawn unscaled at their corner, so a picture is expected to have the size given to the
 * constructor.
 */
#include "tools/render_sheet/contact_grid.hpp"

#include <algorithm>

#include <QPainter>

namespace pelto::sheet {

namespace {

constexpr int kGap = 2;
constexpr int kSquare = 8;

void paintCheckerboard(QPainter& painter, const QRect& area) {
    painter.fillRect(area, QColor(255, 255, 255));
    for (int y = area.top(); y <= area.bottom(); y += kSquare) {
        for (int x = area.left(); x <= area.right(); x += kSquare) {
            // An even sum of column and row keeps the white base, so the top left square is white.
            if (((x - area.left()) / kSquare + (y - area.top()) / kSquare) % 2 == 0) continue;
            painter.fillRect(QRect(x, y, kSquare, kSquare).intersected(area), QColor(214, 214, 214));
        }
    }
}

}  // namespace

QImage ContactGrid::blankCell() const {
    QImage cell(cellSize_, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    return cell;
}

QImage ContactGrid::compose(int columns) const {
    const int count = static_cast<int>(cells_.size());
    // Never wider than the cells need, and at least one by one, so an empty grid still gives a
    // valid picture. 10 cells in 8 columns make 8 across and 2 down.
    const int across = std::max(1, std::min(columns, count));
    const int down = std::max(1, (count + across - 1) / across);
    QImage sheet(across * (cellSize_.width() + kGap) + kGap, down * (cellSize_.height() + kGap) + kGap,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(90, 90, 90));
    QPainter painter(&sheet);
    for (int i = 0; i < count; ++i) {
        const QPoint corner(kGap + (i % across) * (cellSize_.width() + kGap),
                            kGap + (i / across) * (cellSize_.height() + kGap));
        const QRect area(corner, cellSize_);
        paintCheckerboard(painter, area);
        painter.drawImage(corner, cells_[static_cast<std::size_t>(i)]);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(area.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, QString::number(i));
    }
    return sheet;
}

}  // namespace pelto::sheet
