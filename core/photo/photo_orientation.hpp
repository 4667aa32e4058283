#pragma once

#include <cstdint>
#include <span>

namespace pelto {

// The orientation tag (1 to 8, as the camera wrote it) of a JPEG's bytes, read
// from the Exif segment before the image data; 1 (upright) when there is none
// or it cannot be read. Only the segment headers and the first directory are
// looked at.
int jpegOrientation(std::span<const std::uint8_t> bytes);

}  // namespace pelto
