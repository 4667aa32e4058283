#include "app/platform/edid.hpp"

#include <algorithm>
#include <array>
#include <numeric>

namespace pelto::platform {
namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::array<std::uint8_t, 8> kHeader{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// The four 18-byte descriptors of the base block.
constexpr std::array<std::size_t, 4> kDescriptors{54, 72, 90, 108};
constexpr std::size_t kDescriptorSize = 18;
constexpr std::uint8_t kProductNameTag = 0xFC;
// The text of a display descriptor: 13 bytes after a five-byte head.
constexpr std::size_t kTextStart = 5;

}  // namespace

std::optional<std::string> edidProductName(std::span<const std::uint8_t> edid) {
    if (edid.size() < kBlockSize) return std::nullopt;
    const auto block = edid.first(kBlockSize);
    if (!std::equal(kHeader.begin(), kHeader.end(), block.begin())) return std::nullopt;
    // Every byte of the block, the checksum byte included, adds up to 0.
    const unsigned sum = std::accumulate(block.begin(), block.end(), 0u);
    if (sum % 256 != 0) return std::nullopt;

    for (const std::size_t offset : kDescriptors) {
        const auto descriptor = block.subspan(offset, kDescriptorSize);
        // A zero pixel clock marks a display descriptor instead of a timing.
        const bool isDisplayDescriptor = descriptor[0] == 0 && descriptor[1] == 0 && descriptor[2] == 0;
        if (!isDisplayDescriptor || descriptor[3] != kProductNameTag) continue;
        std::string name;
        for (const std::uint8_t byte : descriptor.subspan(kTextStart)) {
            if (byte == '\n') break;
            if (byte >= 0x20 && byte < 0x7F) name += static_cast<char>(byte);
        }
        const auto end = name.find_last_not_of(' ');
        const auto begin = name.find_first_not_of(' ');
        if (end == std::string::npos) return std::nullopt;
        return name.substr(begin, end - begin + 1);
    }
    return std::nullopt;
}

}  // namespace pelto::platform
