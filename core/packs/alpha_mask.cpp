/*
 * Turns pixel alphas into a shared table of flags and answers height queries and hit tests from
 * it, converting points with y up into rows stored top first.
 */
#include "core/packs/alpha_mask.hpp"

#include <cmath>
#include <stdexcept>

namespace pelto {

AlphaMask::AlphaMask(int width, int height, std::vector<bool> opaque)
    : width_(width), height_(height), opaque_(std::make_shared<const std::vector<bool>>(std::move(opaque))) {
    // Negative sizes are refused before the casts below, which would turn them into huge unsigned
    // numbers.
    if (width < 0 || height < 0 ||
        opaque_->size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("an alpha mask needs width x height entries");
    }
}

AlphaMask::AlphaMask(const Bitmap& image) : width_(image.width()), height_(image.height()) {
    std::vector<bool> opaque(image.pixelCount());
    for (std::size_t i = 0; i < opaque.size(); ++i) opaque[i] = image.bgra[i * 4 + Bitmap::alpha] != 0;
    opaque_ = std::make_shared<const std::vector<bool>>(std::move(opaque));
}

int AlphaMask::filledHeight() const {
    // Rows run from the top down, so the first opaque pixel settles the result: with 10 rows and
    // the topmost opaque one at row 3, the height is 7.
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            if ((*opaque_)[static_cast<std::size_t>(row) * width_ + column]) return height_ - row;
        }
    }
    return 0;
}

bool AlphaMask::isOpaque(Point point, double scale, bool mirrored) const {
    if (!(scale > 0) || !std::isfinite(scale) || !point.isFinite()) return false;
    // Bounds are tested on the floored values before any conversion, so a huge
    // quotient never reaches an integer.
    const double x = std::floor(point.x / scale);
    const double y = std::floor(point.y / scale);
    if (!(x >= 0 && x < width_ && y >= 0 && y < height_)) return false;
    // In an 8 x 10 mask at scale 2, the point (5, 3) floors to column 2, row 1. Mirroring makes
    // that column 5, and the row as stored is 10 - 1 - 1 = 8.
    int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    if (mirrored) column = width_ - 1 - column;
    return (*opaque_)[static_cast<std::size_t>(height_ - 1 - row) * width_ + column];
}

}  // namespace pelto
