/*
 * Decodes PNG and JPEG data, from a file or from memory, into premultiplied BGRA bitmaps. The
 * header's size is checked against the caps before any pixels are allocated, then image_format
 * fills the bitmap with straight RGBA, which is converted in place. Failed decodes become
 * PackError::unreadableImage. Photos take their own path, which scales a JPEG while decoding it.
 */
#include <cstdio>
#include <new>
#include <optional>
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

namespace {

Bitmap decodeFrom(std::FILE* handle, const std::filesystem::path& origin) {
    if (!handle) throw PackError::unreadableImage(origin);
    const auto size = image_format::readHeader(handle);
    if (!size || !withinImageCaps(*size)) throw PackError::unreadableImage(origin);
    Bitmap bitmap(static_cast<int>(size->width), static_cast<int>(size->height));
    if (!image_format::decodeStraightRGBA(handle, *size, bitmap.bgra.data())) {
        throw PackError::unreadableImage(origin);
    }
    toPremultipliedBGRA(bitmap);
    return bitmap;
}

}  // namespace

Bitmap decodeImage(const std::filesystem::path& file) {
    // The temporary handle lives until the full expression ends, so the raw pointer stays valid
    // throughout decodeFrom.
    return decodeFrom(image_format::openRegularFile(file).get(), file);
}

Bitmap decodeImage(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin) {
    return decodeFrom(image_format::openBytes(bytes.data(), bytes.size()).get(), origin);
}

Bitmap decodePhoto(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin, int longSide) {
    const auto size = imagePixelSize(bytes, origin);
    if (!withinImageCaps(size)) throw PackError::unreadableImage(origin);
    const auto handle = image_format::openBytes(bytes.data(), bytes.size());
    if (!handle) throw PackError::unreadableImage(origin);
    std::optional<Bitmap> scaled;
    // Called during the JPEG decode once the output size is known. Having no captures, it converts
    // to a plain function pointer. It catches bad_alloc because an exception would skip the
    // decoder's cleanup; null makes the decode fail instead.
    const auto allocate = [](void* context, PixelSize chosen) -> std::uint8_t* {
        try {
            auto& bitmap = *static_cast<std::optional<Bitmap>*>(context);
            bitmap.emplace(static_cast<int>(chosen.width), static_cast<int>(chosen.height));
            return bitmap->bgra.data();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    };
    const bool isJpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    // Other formats ignore longSide and come out at full size. A JPEG is scaled in eighths: 4000
    // pixels with a longSide of 1200 gives 3/8, or 1500, so the result can be larger than asked.
    if (!isJpeg) return decodeFrom(handle.get(), origin);
    if (!image_format::decodeScaledJpeg(handle.get(), longSide, kMaxPhotoDecoderMemory, allocate, &scaled)) {
        throw PackError::unreadableImage(origin);
    }
    toPremultipliedBGRA(*scaled);
    return std::move(*scaled);
}

// Does not check the caps; a caller that allocates from this size has to do so itself.
PixelSize imagePixelSize(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin) {
    const auto handle = image_format::openBytes(bytes.data(), bytes.size());
    const auto size = handle ? image_format::readHeader(handle.get()) : std::nullopt;
    if (!size) throw PackError::unreadableImage(origin);
    return *size;
}

bool jpegDataIntact(const std::filesystem::path& file) {
    const auto handle = image_format::openRegularFile(file);
    // Data that is not JPEG counts as intact, while a file that cannot be opened does not.
    return handle && image_format::jpegDataIntact(handle.get());
}

}  // namespace pelto
