#include "core/packs/frame_sheet.hpp"

#include <algorithm>
#include <cstdio>

#include "core/packs/image_format.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace {

// No image within the pixel caps needs more than its raw pixels and some room
// for chunks; a bigger file is refused rather than pulled into memory.
constexpr std::size_t kMaxEncodedBytes = static_cast<std::size_t>(kMaxImagePixels) * 4 + (std::size_t{1} << 20);

}  // namespace

PixelSize EncodedImage::pixelSize() const {
    if (!bytes) throw PackError::unreadableImage(origin);
    return imagePixelSize(*bytes, origin);
}

EncodedImage readEncodedImage(const std::filesystem::path& file) {
    const auto handle = image_format::openRegularFile(file);
    if (!handle) throw PackError::unreadableImage(file);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::uint8_t buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, handle.get());
        if (bytes->size() + got > kMaxEncodedBytes) throw PackError::unreadableImage(file);
        bytes->insert(bytes->end(), buffer, buffer + got);
        if (got < sizeof buffer) break;
    }
    if (std::ferror(handle.get())) throw PackError::unreadableImage(file);
    bytes->shrink_to_fit();
    return {file, std::move(bytes)};
}

std::size_t SheetCut::pixelBytes() const {
    return frameCount() * static_cast<std::size_t>(std::max(0, frameWidth)) *
           static_cast<std::size_t>(std::max(0, frameHeight)) * 4;
}

Bitmap decodeRecolored(const EncodedImage& image, const Recolor* recolor) {
    if (!image.bytes) throw PackError::unreadableImage(image.origin);
    Bitmap bitmap = decodeImage(*image.bytes, image.origin);
    if (recolor) bitmap.mapOpaqueColors(*recolor);
    return bitmap;
}

std::vector<Image> cutSheet(Bitmap image, const SheetCut& cut, const std::filesystem::path& origin) {
    if (cut.kind == SheetCut::Kind::whole) {
        if (image.width() != cut.frameWidth || image.height() != cut.frameHeight) {
            throw PackError::wrongFrameSize(origin);
        }
        return {std::make_shared<const Bitmap>(std::move(image))};
    }
    auto frames = sliceStrip(image, cut.frameWidth, cut.frameHeight, cut.count);
    if (!frames) throw PackError::stripTooSmall(origin);
    return std::move(*frames);
}

std::vector<Image> decodeSheet(const EncodedImage& image, const SheetCut& cut, const Recolor* recolor) {
    return cutSheet(decodeRecolored(image, recolor), cut, image.origin);
}

std::optional<std::vector<Image>> sliceStrip(const Bitmap& strip, int frameWidth, int frameHeight, int count) {
    if (count <= 0 || frameWidth <= 0 || frameHeight <= 0) return std::nullopt;
    if (static_cast<long long>(count) * frameWidth > strip.width() || frameHeight > strip.height()) return std::nullopt;
    std::vector<Image> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto frame = strip.cropped(i * frameWidth, 0, frameWidth, frameHeight);
        if (!frame) return std::nullopt;
        frames.push_back(std::make_shared<const Bitmap>(std::move(*frame)));
    }
    return frames;
}

}  // namespace pelto
