#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/packs/bitmap.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/rgb.hpp"

namespace pelto {

// A colour mapping applied to the opaque pixels of every frame of a variant.
using Recolor = std::function<RGB(RGB)>;

// One image file's bytes exactly as read, kept so that its frames can be
// decoded again later without the file, which an update may have replaced.
struct EncodedImage {
    std::filesystem::path origin;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;

    // The header's pixel size. Throws PackError::unreadableImage.
    PixelSize pixelSize() const;
};

// Reads a whole image file. Throws PackError::unreadableImage naming the file
// when it is missing, no regular file, unreadable or larger than any image a
// pack may hold.
EncodedImage readEncodedImage(const std::filesystem::path& file);

// How one decoded image becomes frames: `count` frames of the given size cut
// side by side from its top-left corner (a strip), or the image itself as one
// frame that must have exactly that size (one image of a sequence).
struct SheetCut {
    enum class Kind { strip, whole };
    Kind kind = Kind::strip;
    int frameWidth = 0;
    int frameHeight = 0;
    int count = 1;

    std::size_t frameCount() const { return kind == Kind::whole ? 1 : static_cast<std::size_t>(count); }
    // The bytes of the frames once decoded.
    std::size_t pixelBytes() const;

    friend auto operator<=>(const SheetCut&, const SheetCut&) = default;
};

// The image decoded to premultiplied BGRA, its opaque colours mapped where a
// recolouring is given. Throws PackError::unreadableImage.
Bitmap decodeRecolored(const EncodedImage& image, const Recolor* recolor);

// The frames cut from an image decoded that way. Throws
// PackError::stripTooSmall for a strip that cannot hold its frames and
// PackError::wrongFrameSize for a whole image of another size, naming `origin`.
std::vector<Image> cutSheet(Bitmap image, const SheetCut& cut, const std::filesystem::path& origin);

// decodeRecolored, then cutSheet: the one way a clip's frames are made, both
// when a set is built and whenever its frames are decoded again.
std::vector<Image> decodeSheet(const EncodedImage& image, const SheetCut& cut, const Recolor* recolor);

// The frames of the file cut that way, each at 1/factor of its size (rounded
// up): every pixel the average of a factor x factor block of its own frame, so
// no frame takes colour from its neighbour. The file is decoded a row at a
// time and the whole image is never held. A factor of 1 or less decodes as
// decodeSheet does; factors above 4096 count as 4096. Throws as decodeSheet.
std::vector<Image> decodeSheetReduced(const std::filesystem::path& file, const SheetCut& cut, int factor);

// Cuts a strip into `count` frames of the given size from its top-left corner;
// none when a size or the count is 0 or less or the strip is too small.
std::optional<std::vector<Image>> sliceStrip(const Bitmap& strip, int frameWidth, int frameHeight, int count);

}  // namespace pelto
