#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pelto {
class Bitmap;
}

namespace pelto::testing {

// A bitmap's bytes in red, green, blue, alpha order, as tests write them.
std::vector<std::uint8_t> rgbaBytes(const Bitmap& bitmap);

// Straight (not premultiplied) RGBA pixels, top row first: what an art tool
// saves. Tests paint these and write them as real PNG or JPEG files.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    RgbaImage() = default;
    RgbaImage(int width, int height, std::array<std::uint8_t, 4> fill = {0, 0, 0, 0});

    void set(int x, int y, std::array<std::uint8_t, 4> pixel);
    std::array<std::uint8_t, 4> at(int x, int y) const;
    // Paints the rectangle [x, x + w) x [y, y + h), clipped to the image.
    void fill(int x, int y, int w, int h, std::array<std::uint8_t, 4> pixel);
};

// Writes an 8-bit RGBA PNG, Adam7-interlaced when asked; creates missing
// parent folders.
void writePng(const std::filesystem::path& file, const RgbaImage& image, bool interlaced = false);
// Writes an 8-bit RGBA PNG whose one compressed stream carries `padding` zero
// bytes after the image's rows: valid to every decoder, but costly to inflate.
void writePaddedPng(const std::filesystem::path& file, const RgbaImage& image, std::size_t padding);
// Writes a baseline RGB JPEG (alpha is dropped); creates missing parent folders.
void writeJpeg(const std::filesystem::path& file, const RgbaImage& image, int quality = 100);
// Writes a baseline RGB JPEG whose Exif block tags it with an orientation
// (1 to 8; 6 asks viewers to turn it a quarter clockwise).
void writeOrientedJpeg(const std::filesystem::path& file, const RgbaImage& image, std::uint16_t orientation);
// Writes a valid progressive greyscale JPEG of the image's luminance in at
// least `scans` scans: every coefficient gets its own band, refined bit by bit.
void writeProgressiveJpeg(const std::filesystem::path& file, const RgbaImage& image, int scans);
// Writes a PNG that is only a signature, a header claiming the given size, a few
// bytes of data and an end chunk: enough to probe, nothing to decode.
void writeClaimedPng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height);
// Writes bytes as they are; creates missing parent folders.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void writeText(const std::filesystem::path& file, std::string_view text);

}  // namespace pelto::testing
