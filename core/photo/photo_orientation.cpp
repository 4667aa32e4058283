/*
 * Finds the Exif orientation, 1 to 8, in the bytes of a JPEG. jpegOrientation walks the segments
 * up to the image data and hands the first Exif one to orientationIn, which searches the first
 * TIFF directory for the tag. Missing, malformed or out-of-range data yields 1, the upright
 * orientation, so callers need no error path.
 */
#include "core/photo/photo_orientation.hpp"

#include <cstring>

namespace pelto {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// The TIFF structure inside an Exif segment, in its own byte order.
struct Tiff {
    std::span<const std::uint8_t> bytes;
    bool bigEndian = false;

    // Must hold before u16 or u32 reads, which do no checks themselves. Comparing count with the
    // bytes left, rather than adding it to offset, keeps a huge offset from wrapping round.
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= bytes.size() && count <= bytes.size() - offset;
    }
    std::uint16_t u16(std::size_t at) const {
        return bigEndian ? static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1])
                         : static_cast<std::uint16_t>(bytes[at + 1] << 8 | bytes[at]);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::uint32_t high = u16(bigEndian ? at : at + 2);
        const std::uint32_t low = u16(bigEndian ? at + 2 : at);
        return high << 16 | low;
    }
};

int orientationIn(std::span<const std::uint8_t> exif) {
    Tiff tiff{exif};
    if (!tiff.has(0, 8)) return 1;
    if (std::memcmp(exif.data(), "MM\0*", 4) == 0) {
        tiff.bigEndian = true;
    } else if (std::memcmp(exif.data(), "II*\0", 4) != 0) {
        return 1;
    }
    const std::size_t directory = tiff.u32(4);
    if (!tiff.has(directory, 2)) return 1;
    const std::size_t entries = tiff.u16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        if (!tiff.has(entry, 12)) return 1;
        if (tiff.u16(entry) != kOrientationTag) continue;
        if (tiff.u16(entry + 2) != kShortType) return 1;
        // A 16-bit value sits in the first two bytes of the entry's four-byte value field in
        // either byte order, so u32 would misread big-endian files.
        const int value = tiff.u16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace

int jpegOrientation(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return 1;
        const std::uint8_t marker = bytes[at + 1];
        // Fill bytes before a marker.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The image data starts: no tag came before it.
        if (marker == 0xDA || marker == 0xD9) return 1;
        // The length counts its own two bytes but not the marker: a length of 16 means 14 bytes of
        // body and the next marker at + 18.
        const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) return 1;
        const auto body = bytes.subspan(at + 4, length - 2);
        // Segments with marker 0xE1 also carry other data, such as XMP, so the signature decides.
        if (marker == 0xE1 && body.size() >= 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0) {
            return orientationIn(body.subspan(6));
        }
        at += 2 + length;
    }
    return 1;
}

}  // namespace pelto
