#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/packs/bitmap.hpp"

// Reading PNG and JPEG files. Only these two formats are read; the format is
// told by the file's first bytes, not by its name.
namespace pelto {

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t pixels() const { return width * height; }
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A header may claim any size; nothing larger than these is ever decoded.
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{64} << 20;
// Total decoded pixels of one variant of one pack (about 1 GiB of RGBA).
inline constexpr std::int64_t kMaxPackPixels = std::int64_t{256} << 20;

bool withinImageCaps(PixelSize size);

// The pixel size from the file's header, without decoding pixels. Throws
// PackError::missingFile when nothing exists at the location and
// PackError::unreadableImage when it is no readable PNG or JPEG.
PixelSize imagePixelSize(const std::filesystem::path& file);

// Decodes the file into premultiplied RGBA. The size is taken from the header
// first, and an image beyond the caps is refused before any pixel is decoded.
// Throws PackError::unreadableImage for a missing, damaged or oversized file.
Bitmap decodeImage(const std::filesystem::path& file);
// The same for a file's bytes held in memory; errors name `origin`.
Bitmap decodeImage(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin);
// A photo's bytes decoded for looking at no larger than about `longSide` pixels
// on its longer side: a JPEG at the smallest of its eighth steps that is still
// at least that large (the decoder's memory capped at kMaxPhotoDecoderMemory),
// a PNG whole under the frames' rules. The caps apply as for frames; an
// orientation tag is not applied. Throws PackError::unreadableImage naming
// `origin` for anything damaged, cut short, oversized or of another format.
inline constexpr long kMaxPhotoDecoderMemory = 160L << 20;
Bitmap decodePhoto(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin, int longSide);

// The pixel size from the header of a file's bytes held in memory. Throws
// PackError::unreadableImage naming `origin` when it is no readable PNG or JPEG.
PixelSize imagePixelSize(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin);

// False for a JPEG file whose data is cut short or damaged anywhere, which
// lenient decoders paint grey where pixels were lost; true for an intact JPEG
// and for every other file. Reads the whole file, decoding at a reduced size.
bool jpegDataIntact(const std::filesystem::path& file);

// Counts the pixels one variant of a pack will decode against kMaxPackPixels.
class PixelBudget {
public:
    // Throws PackError::unreadableImage with the location when the image passes
    // the per-image caps or the running total passes the pack's.
    void spend(PixelSize size, const std::filesystem::path& location);

private:
    std::int64_t spent_ = 0;
};

}  // namespace pelto
