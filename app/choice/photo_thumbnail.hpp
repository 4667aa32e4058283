#pragma once

#include <filesystem>

#include "core/packs/bitmap.hpp"

namespace pelto::choice {

// The longer side of the picture a photo is analysed at.
inline constexpr int kThumbnailLongSide = 768;

// Any file the user picks, read as a photo: upright by its orientation tag, its
// longer side at most kThumbnailLongSide. Only PNG and JPEG are read; the size
// is probed first and a photo beyond the image caps is refused before anything
// is allocated. A file that is no such image, or whose data is cut short or
// damaged, throws PhotoError::unreadable: never a half-grey picture.
Bitmap photoThumbnail(const std::filesystem::path& file);

}  // namespace pelto::choice
