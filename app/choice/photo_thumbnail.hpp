#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include <QImage>

#include "core/packs/bitmap.hpp"

namespace pelto::choice {

// The longer side of the picture a photo is analysed at.
inline constexpr int kThumbnailLongSide = 768;

// No photo a person takes comes near this; a file beyond it is refused unread.
inline constexpr std::size_t kMaxPhotoFileBytes = std::size_t{64} << 20;

// The whole of a regular file no larger than kMaxPhotoFileBytes, read once, so
// that what is checked is what is decoded; none for anything else.
std::optional<std::vector<std::uint8_t>> readPhotoBytes(const std::filesystem::path& file);

// A photo's bytes decoded through the core's guarded reader (the caps and the
// compressed-to-pixels rule of frames), a JPEG at no more than about twice
// `longSide`, and turned upright by its orientation tag. None when refused.
std::optional<QImage> decodePhotoImage(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin,
                                       int longSide);

// Any file the user picks, read as a photo: upright by its orientation tag, its
// longer side at most kThumbnailLongSide. Only PNG and JPEG are read; the size
// is probed first and a photo beyond the image caps is refused before anything
// is allocated. A file that is no such image, or whose data is cut short or
// damaged, throws PhotoError::unreadable: never a half-grey picture.
Bitmap photoThumbnail(const std::filesystem::path& file);

}  // namespace pelto::choice
