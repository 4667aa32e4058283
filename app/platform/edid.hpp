#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pelto::platform {

// The monitor's own name ("Dell U2415") from the display product name
// descriptor (tag 0xFC) of an EDID base block, as the monitor reports it over
// its cable. None when the block is shorter than 128 bytes, its header or
// checksum is wrong, or it names no product. Unprintable characters are left
// out and the padding is trimmed.
std::optional<std::string> edidProductName(std::span<const std::uint8_t> edid);

}  // namespace pelto::platform
