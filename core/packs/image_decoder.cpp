#include <cstdio>

#include "core/packs/image_format.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

namespace {

void premultiply(Bitmap& bitmap) {
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        const unsigned alpha = bitmap.rgba[i + 3];
        if (alpha == 255) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            bitmap.rgba[i + c] = static_cast<std::uint8_t>((bitmap.rgba[i + c] * alpha + 127) / 255);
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
    if (!image_format::decodeStraightRGBA(handle.get(), *size, bitmap.rgba.data())) {
        throw PackError::unreadableImage(file);
    }
    premultiply(bitmap);
    return bitmap;
}

bool jpegDataIntact(const std::filesystem::path& file) {
    const auto handle = image_format::openRegularFile(file);
    return handle && image_format::jpegDataIntact(handle.get());
}

}  // namespace pelto
