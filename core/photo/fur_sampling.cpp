/*
 * Collects opaque photo colours inside a box, optionally limited to the subject's mask.
 * sampleFurPixels clips the box, picks a grid step and asks photoMaskCovers about each grid point;
 * hasData decides beforehand whether the mask is used at all.
 */
#include "core/photo/fur_sampling.hpp"

#include <cmath>
#include <cstring>

namespace pelto {

bool ForegroundMask::hasData() const {
    if (width <= 0 || height <= 0 || data.empty()) return false;
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(float);
    if (bytesPerRow < rowBytes) return false;
    // The last row needs no padding: 10 x 3 floats with 64 bytes per row need 2 * 64 + 40 = 168
    // bytes.
    return (static_cast<std::size_t>(height) - 1) * bytesPerRow + rowBytes <= data.size();
}

bool photoMaskCovers(int x, int y, int width, int height, const ForegroundMask& mask) {
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return false;
    // Widened to 64 bits so the product cannot overflow. Pixel 3999 of 4000 falls on 999 of a
    // 1000-wide mask.
    const auto mx = static_cast<std::size_t>(std::int64_t{x} * mask.width / width);
    const auto my = static_cast<std::size_t>(std::int64_t{y} * mask.height / height);
    const std::size_t offset = my * mask.bytesPerRow + mx * sizeof(float);
    if (offset + sizeof(float) > mask.data.size()) return false;
    float value = 0;
    // Copied out because the bytes need not be aligned for a float.
    std::memcpy(&value, mask.data.data() + offset, sizeof value);
    return value > 0.5F;
}

std::vector<RGB> sampleFurPixels(const Bitmap& photo, const std::optional<ForegroundMask>& mask, const Rect& box) {
    const int width = photo.width();
    const int height = photo.height();
    if (box.isNull() || !std::isfinite(box.size.width) || !std::isfinite(box.size.height)) return {};
    const Rect clipped = box.intersection(Rect(0, 0, width, height));
    if (clipped.isNull()) return {};
    const int minX = static_cast<int>(std::floor(clipped.minX()));
    const int minY = static_cast<int>(std::floor(clipped.minY()));
    const int maxX = static_cast<int>(std::ceil(clipped.maxX()));
    const int maxY = static_cast<int>(std::ceil(clipped.maxY()));
    if (maxX - minX < 1 || maxY - minY < 1) return {};

    const double area = static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY);
    // An 800 x 600 box gives sqrt(120), cut to a step of 10, so 80 x 60 = 4800 points. The step
    // must stay at least 1 or the loops below would not advance.
    int step = static_cast<int>(std::sqrt(area / 4000));
    if (step < 2) step = 1;

    const bool masked = mask && mask->hasData();
    std::vector<RGB> samples;
    for (int y = minY; y < maxY; y += step) {
        for (int x = minX; x < maxX; x += step) {
            if (masked && !photoMaskCovers(x, y, width, height, *mask)) continue;
            const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (const auto color = photo.opaqueColor(index)) samples.push_back(*color);
        }
    }
    return samples;
}

}  // namespace pelto
