#include <cstdio>
#include <utility>

#include "core/packs/image_format.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace {

// Decoders give straight RGBA; frames keep premultiplied BGRA, so both steps
// happen in one pass over the pixels.
void toPremultipliedBGRA(Bitmap& bitmap) {
    std::vector<std::uint8_t>& pixels = bitmap.bgra;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        std::swap(pixels[i], pixels[i + 2]);
        const unsigned alpha = pixels[i + 3];
        if (alpha == 255) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
        }
    }
}

}  // namespace

Bitmap decodeImage(const std::filesystem::path& file) {
    const auto handle = image_format::openRegularFile(file);
    if (!handle) throw PackError::unreadableImage(file);
    const auto size = image_format::readHeader(handle.get());
    if (!size || !withinImageCaps(*size)) throw PackError::unreadableImage(file);
    Bitmap bitmap(static_cast<int>(size->width), static_cast<int>(size->height));
    if (!image_format::decodeStraightRGBA(handle.get(), *size, bitmap.bgra.data())) {
        throw PackError::unreadableImage(file);
    }
    toPremultipliedBGRA(bitmap);
    return bitmap;
}

bool jpegDataIntact(const std::filesystem::path& file) {
    const auto handle = image_format::openRegularFile(file);
    return handle && image_format::jpegDataIntact(handle.get());
}

}  // namespace pelto
