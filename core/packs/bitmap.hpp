#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/packs/rgb.hpp"

namespace pelto {

// A pixel buffer: 8 bits per component in the byte order blue, green, red,
// alpha (a 32-bit ARGB word as a little-endian machine stores it, which the
// app's painter draws without converting); alpha premultiplied; sRGB; rows of
// width x 4 bytes, top row first. Pixel index i (row x width + column) occupies
// bytes 4i to 4i + 3.
class Bitmap {
public:
    // A transparent black bitmap; negative sizes count as 0.
    explicit Bitmap(int width = 0, int height = 0);

    // `image` drawn into a new bitmap of the given size (its own size where a
    // value is absent), scaled to fill it with bilinear filtering.
    static Bitmap drawn(const Bitmap& image, std::optional<int> width = std::nullopt,
                        std::optional<int> height = std::nullopt);

    int width() const { return width_; }
    int height() const { return height_; }

    std::vector<std::uint8_t> bgra;

    // Byte offsets of the components within a pixel.
    static constexpr std::size_t blue = 0, green = 1, red = 2, alpha = 3;

    // An immutable image of the current pixels.
    std::shared_ptr<const Bitmap> makeImage() const;

    // The pixel's colour when its alpha is 255; none for a less opaque pixel or
    // an index outside the bitmap.
    std::optional<RGB> opaqueColor(std::size_t index) const;

    // Replaces the colour of every fully opaque pixel by its mapping; other pixels
    // stay exactly as they are. The mapping is asked once per distinct colour.
    void mapOpaqueColors(const std::function<RGB(RGB)>& mapping);

    std::size_t pixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

    // The sub-rectangle at (x, y) of size width x height, or none when it does not
    // lie inside the bitmap.
    std::optional<Bitmap> cropped(int x, int y, int width, int height) const;

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
};

// Frames are shared, immutable bitmaps: one frame may stand at several places of
// a clip, and clips of several states share their frames.
using Image = std::shared_ptr<const Bitmap>;

}  // namespace pelto
