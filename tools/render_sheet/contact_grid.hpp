#pragma once

#include <vector>

#include <QImage>
#include <QSize>

namespace pelto::sheet {

// Pictures of one size laid out in rows on a checkerboard, so transparent
// pixels show as such, each cell numbered in its corner.
class ContactGrid {
public:
    explicit ContactGrid(QSize cellSize) : cellSize_(cellSize) {}

    QSize cellSize() const { return cellSize_; }
    // A transparent picture of the cell size.
    QImage blankCell() const;
    void add(QImage cell) { cells_.push_back(std::move(cell)); }
    std::size_t count() const { return cells_.size(); }

    QImage compose(int columns) const;

private:
    QSize cellSize_;
    std::vector<QImage> cells_;
};

}  // namespace pelto::sheet
