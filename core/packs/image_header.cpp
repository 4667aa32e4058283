/*
 * Reads an image's pixel size from its header and holds sizes against the per-image and per-pack
 * limits; no pixels are decoded here.
 */
#include <array>
#include <cstdio>
#include <memory>

#include "core/packs/image_format.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/pack_error.hpp"

namespace pelto {

// The sides are checked before the product, so pixels() cannot overflow: 16384 x 4096 just passes,
// 16384 x 4097 does not.
bool withinImageCaps(PixelSize size) {
    return size.width > 0 && size.height > 0 && size.width <= kMaxImageSide && size.height <= kMaxImageSide &&
           size.pixels() <= kMaxImagePixels;
}

PixelSize imagePixelSize(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) throw PackError::missingFile(file);
    const auto handle = image_format::openRegularFile(file, status);
    if (!handle) throw PackError::unreadableImage(file);
    const auto size = image_format::readHeader(handle.get());
    if (!size) throw PackError::unreadableImage(file);
    return *size;
}

// Comparing with what is left avoids summing first, and a refused image leaves spent_ unchanged.
void PixelBudget::spend(PixelSize size, const std::filesystem::path& location) {
    if (!withinImageCaps(size) || size.pixels() > kMaxPackPixels - spent_) throw PackError::unreadableImage(location);
    spent_ += size.pixels();
}

}  // namespace pelto
