/*
 * Allocates, scales, recolours and crops pixel buffers. The methods find a pixel through the width
 * and pixel count, so `bgra` must keep the length the constructor gave it. Scaling and cropping
 * build new bitmaps and leave their source alone, while recolouring writes in place.
 */
#include "core/packs/bitmap.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pelto {

Bitmap::Bitmap(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {
    bgra.assign(pixelCount() * 4, 0);
}

Bitmap Bitmap::drawn(const Bitmap& image, std::optional<int> width, std::optional<int> height) {
    Bitmap result(width.value_or(image.width()), height.value_or(image.height()));
    // An empty source has no pixel to sample, and the clamps in `at` would get an upper bound of
    // -1; the result then stays transparent.
    if (result.pixelCount() == 0 || image.pixelCount() == 0) return result;
    if (result.width() == image.width() && result.height() == image.height()) {
        result.bgra = image.bgra;
        return result;
    }
    // Bilinear over premultiplied components, sampling at pixel centres.
    const double sx = static_cast<double>(image.width()) / result.width();
    const double sy = static_cast<double>(image.height()) / result.height();
    // Clamping repeats the edge pixels, because samples near a border ask for neighbours at -1 or
    // one past the end.
    const auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, image.width() - 1);
        y = std::clamp(y, 0, image.height() - 1);
        return static_cast<double>(image.bgra[(static_cast<std::size_t>(y) * image.width() + x) * 4 + c]);
    };
    for (int y = 0; y < result.height(); ++y) {
        // Halving 4 rows gives sy = 2, so row 0 samples at 0.5, an even mix of rows 0 and 1.
        // Doubling 2 rows starts at -0.25, where floor gives y0 = -1 and ty = 0.75; truncation
        // would give 0 and a negative weight.
        const double fy = (y + 0.5) * sy - 0.5;
        const int y0 = static_cast<int>(std::floor(fy));
        const double ty = fy - y0;
        for (int x = 0; x < result.width(); ++x) {
            const double fx = (x + 0.5) * sx - 0.5;
            const int x0 = static_cast<int>(std::floor(fx));
            const double tx = fx - x0;
            for (int c = 0; c < 4; ++c) {
                const double top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
                const double bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
                const double value = top * (1 - ty) + bottom * ty;
                result.bgra[(static_cast<std::size_t>(y) * result.width() + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
        }
    }
    return result;
}

// Copies the pixels, so later changes to this bitmap do not reach the image.
std::shared_ptr<const Bitmap> Bitmap::makeImage() const { return std::make_shared<const Bitmap>(*this); }

std::optional<RGB> Bitmap::opaqueColor(std::size_t index) const {
    if (index >= pixelCount()) return std::nullopt;
    const std::uint8_t* pixel = bgra.data() + index * 4;
    if (pixel[alpha] != 255) return std::nullopt;
    return RGB{pixel[red], pixel[green], pixel[blue]};
}

void Bitmap::mapOpaqueColors(const std::function<RGB(RGB)>& mapping) {
    // Keyed by the colour before mapping. Each pixel is read before it is overwritten and visited
    // once, so a mapped colour is not mapped again in the same pass.
    std::unordered_map<RGB, RGB, RGBHash> mapped;
    for (std::size_t i = 0; i < pixelCount(); ++i) {
        std::uint8_t* pixel = bgra.data() + i * 4;
        if (pixel[alpha] != 255) continue;
        const RGB source{pixel[red], pixel[green], pixel[blue]};
        auto found = mapped.find(source);
        if (found == mapped.end()) found = mapped.emplace(source, mapping(source)).first;
        pixel[red] = found->second.r;
        pixel[green] = found->second.g;
        pixel[blue] = found->second.b;
    }
}

std::optional<Bitmap> Bitmap::cropped(int x, int y, int width, int height) const {
    if (x < 0 || y < 0 || width <= 0 || height <= 0) return std::nullopt;
    // The sums are widened because x + width could overflow an int, as with x = 1 and the largest
    // int as width.
    if (static_cast<long long>(x) + width > width_ || static_cast<long long>(y) + height > height_) return std::nullopt;
    Bitmap result(width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        const auto* source = bgra.data() + ((static_cast<std::size_t>(y) + row) * width_ + x) * 4;
        std::copy(source, source + rowBytes, result.bgra.data() + static_cast<std::size_t>(row) * rowBytes);
    }
    return result;
}

}  // namespace pelto
