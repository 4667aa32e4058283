#include "app/choice/photo_blur.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace pelto::choice {
namespace {

constexpr int kPasses = 3;

// The widths of three boxes whose run approaches a Gaussian of `sigma`: the odd
// widths either side of the ideal one, so many of the smaller that the
// variances add up to sigma squared.
std::array<int, kPasses> boxWidths(double sigma) {
    const double variance = sigma * sigma;
    const double ideal = std::sqrt(12 * variance / kPasses + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    const double smaller =
        (12 * variance - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) / (-4.0 * lower - 4);
    const int count = std::clamp(static_cast<int>(std::lround(smaller)), 0, kPasses);
    std::array<int, kPasses> widths{};
    for (int i = 0; i < kPasses; ++i) widths[i] = i < count ? lower : lower + 2;
    return widths;
}

// One box along a line of `count` pixels of four bytes, `step` bytes apart,
// with a running sum; positions beyond either end repeat the end pixel.
void boxLine(const std::uint8_t* from, std::uint8_t* to, int count, std::ptrdiff_t step, int reach) {
    const auto at = [&](int i) { return from + static_cast<std::ptrdiff_t>(std::clamp(i, 0, count - 1)) * step; };
    const int width = 2 * reach + 1;
    std::array<int, 4> sum{};
    for (int i = -reach; i <= reach; ++i) {
        for (int c = 0; c < 4; ++c) sum[c] += at(i)[c];
    }
    for (int i = 0; i < count; ++i) {
        std::uint8_t* out = to + static_cast<std::ptrdiff_t>(i) * step;
        for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + width / 2) / width);
        const std::uint8_t* entering = at(i + reach + 1);
        const std::uint8_t* leaving = at(i - reach);
        for (int c = 0; c < 4; ++c) sum[c] += entering[c] - leaving[c];
    }
}

void boxPass(QImage& image, QImage& scratch, int reach) {
    const int w = image.width();
    const int h = image.height();
    const std::ptrdiff_t line = image.bytesPerLine();
    for (int y = 0; y < h; ++y) boxLine(image.constScanLine(y), scratch.scanLine(y), w, 4, reach);
    for (int x = 0; x < w; ++x) boxLine(scratch.constBits() + 4 * x, image.bits() + 4 * x, h, line, reach);
}

}  // namespace

QImage blurredPhoto(const QImage& image, double sigma) {
    if (image.isNull()) return {};
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0) return work;
    // Shrinking by s blurs as a box of s pixels does, which the wide blur
    // that follows hides; at least eight pixels are kept each way.
    const int shrink = std::max(1, std::min({static_cast<int>(sigma / 8), image.width() / 8, image.height() / 8}));
    if (shrink > 1) {
        work = work.scaled((image.width() + shrink - 1) / shrink, (image.height() + shrink - 1) / shrink,
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage scratch(work.size(), work.format());
    for (const int width : boxWidths(sigma / shrink)) boxPass(work, scratch, (width - 1) / 2);
    return work;
}

}  // namespace pelto::choice
