#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/packs/rgb.hpp"

namespace pelto {

// The two fur colours of one pet. In a pack's reference palette and in one found
// in a photo, the secondary is as a rule the darker shade.
struct FurPalette {
    RGB primary;
    RGB secondary;

    // A palette from a photo's dominant colours, most frequent first; none for
    // an empty list. A dark coat keeps its dark colour as the shade and takes a
    // somewhat lighter colour as its main colour; a lighter coat keeps its most
    // frequent colour and takes the first clearly darker one as the shade.
    static std::optional<FurPalette> fromDominant(const std::vector<RGB>& dominant);

    // This photo palette with its light/dark order brought in line with a
    // variant's reference palette.
    FurPalette aligned(const FurPalette& reference) const;

    // Maps a pixel painted in this reference palette onto the target palette by
    // luminance alone. Allocates nothing.
    RGB remap(RGB pixel, const FurPalette& target) const;

    friend constexpr bool operator==(const FurPalette&, const FurPalette&) = default;
};

struct FurPaletteHash {
    std::size_t operator()(const FurPalette& palette) const noexcept {
        return (RGBHash{}(palette.primary) << 24) ^ RGBHash{}(palette.secondary);
    }
};

// K-means in RGB: at most `count` colours, the most populous cluster first.
// Seeds lie in the middle of `count` equal luminance bands; exactly
// `iterations` passes run.
std::vector<RGB> dominantColors(const std::vector<RGB>& pixels, int count, int iterations);

}  // namespace pelto
