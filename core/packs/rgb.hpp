#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelto {

// An 8-bit colour. Fur and fixed colours of a pack's variants, recolouring and
// fur palettes all speak in it; its text form is "#RRGGBB".
struct RGB {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    // Six hexadecimal digits (either case), optionally after exactly one "#".
    static std::optional<RGB> fromHex(std::string_view text);
    // "#" and six upper-case hexadecimal digits.
    std::string hex() const;

    // 0.299 r + 0.587 g + 0.114 b, from 0 to 255.
    double luminance() const;
    // The redmean distance; symmetric, 0 for equal colours.
    double distance(const RGB& other) const;
    // Per channel mixChannel(self, other, t): t = 0 gives self, t = 1 the other.
    RGB mixed(const RGB& other, double t) const;
    // Per channel mixChannel(0, channel, f).
    RGB scaled(double factor) const;

    friend constexpr bool operator==(const RGB&, const RGB&) = default;
};

// a + (b - a) t, rounded half away from zero and clamped into 0...255. A t
// outside 0...1 extrapolates and the clamp catches the overshoot.
std::uint8_t mixChannel(double a, double b, double t);

struct RGBHash {
    std::size_t operator()(const RGB& c) const noexcept {
        return (std::size_t{c.r} << 16) | (std::size_t{c.g} << 8) | std::size_t{c.b};
    }
};

}  // namespace pelto
