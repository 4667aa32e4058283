/*
 * Converts 8-bit colours to and from hex text, measures their brightness and distance, and blends
 * them. Mixing and scaling both go through mixChannel, which does the rounding and clamping for
 * each channel.
 */
#include "core/packs/rgb.hpp"

#include <cmath>
#include <cstdio>

namespace pelto {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<RGB> RGB::fromHex(std::string_view text) {
    // Only one # is dropped; a second fails the length test or the digit test.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up four bits, so FF8000 ends as 255, 128, 0.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return RGB{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>((value >> 8) & 0xFF),
               static_cast<std::uint8_t>(value & 0xFF)};
}

std::string RGB::hex() const {
    // Seven characters and the terminating null fill this exactly.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", r, g, b);
    return buffer;
}

double RGB::luminance() const { return (0.299 * r + 0.587 * g) + 0.114 * b; }

double RGB::distance(const RGB& other) const {
    const double m = static_cast<double>(int{r} + int{other.r}) / 2.0;
    const double dr = static_cast<double>(r) - static_cast<double>(other.r);
    const double dg = static_cast<double>(g) - static_cast<double>(other.g);
    const double db = static_cast<double>(b) - static_cast<double>(other.b);
    // The mean red m shifts weight between red and blue: at m = 0 they weigh 2 and about 3, at m =
    // 255 the reverse.
    return std::sqrt((2 + m * 0.00390625) * dr * dr + 4 * dg * dg +
                     (2 + (255 - m) * 0.00390625) * db * db);
}

std::uint8_t mixChannel(double a, double b, double t) {
    const double rounded = std::round(a + (b - a) * t);  // halves away from zero
    // Written as a negation so that NaN also gives 0; converting it to an integer would be
    // undefined.
    if (!(rounded > 0)) return 0;
    if (rounded > 255) return 255;
    return static_cast<std::uint8_t>(rounded);
}

RGB RGB::mixed(const RGB& other, double t) const {
    return {mixChannel(r, other.r, t), mixChannel(g, other.g, t), mixChannel(b, other.b, t)};
}

RGB RGB::scaled(double factor) const {
    // Mixing from 0 makes this a clamped product: 200 scaled by 1.5 gives 255.
    return {mixChannel(0, r, factor), mixChannel(0, g, factor), mixChannel(0, b, factor)};
}

}  // namespace pelto
