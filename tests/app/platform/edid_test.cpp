#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "app/platform/edid.hpp"

namespace pelto::platform {
namespace {

// The base block of a 24-inch monitor: maker "PLT", 1920x1200 at 60 Hz first,
// then its serial number, its name "Kestrel 24Q" and its range limits, with
// one extension block announced and the checksum in the last byte.
constexpr std::array<std::uint8_t, 128> kMonitor{
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x41, 0x94, 0xBA, 0xA0, 0x41, 0x32, 0x4D, 0x4C,
    0x14, 0x19, 0x01, 0x04, 0xA5, 0x34, 0x20, 0x78, 0x3A, 0xE6, 0x95, 0xA3, 0x54, 0x4F, 0x9F, 0x27,
    0x12, 0x50, 0x54, 0xA5, 0x4B, 0x00, 0x71, 0x4F, 0x81, 0x80, 0xA9, 0x40, 0xD1, 0x00, 0xD1, 0x40,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x28, 0x3C, 0x80, 0xA0, 0x70, 0xB0, 0x23, 0x40, 0x30, 0x20,
    0x36, 0x00, 0x06, 0x44, 0x21, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x43, 0x46, 0x56,
    0x39, 0x4E, 0x35, 0x42, 0x31, 0x41, 0x42, 0x4D, 0x4C, 0x0A, 0x00, 0x00, 0x00, 0xFC, 0x00, 0x4B,
    0x65, 0x73, 0x74, 0x72, 0x65, 0x6C, 0x20, 0x32, 0x34, 0x51, 0x0A, 0x20, 0x00, 0x00, 0x00, 0xFD,
    0x00, 0x38, 0x4C, 0x1E, 0x51, 0x11, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x01, 0x47,
};
constexpr std::size_t kNameDescriptor = 90;

// The block with some bytes changed and its checksum made right again.
std::vector<std::uint8_t> edited(std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> block(kMonitor.begin(), kMonitor.end());
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
    const unsigned sum = std::accumulate(block.begin(), block.end() - 1, 0u);
    block.back() = static_cast<std::uint8_t>((256 - sum % 256) % 256);
    return block;
}

TEST(Edid, TheMonitorsNameComesFromItsProductNameDescriptor) {
    const std::vector<std::uint8_t> whole(kMonitor.begin(), kMonitor.end());
    std::vector<std::uint8_t> withExtension = whole;
    withExtension.resize(256, 0x00);
    std::vector<std::uint8_t> badChecksum = whole;
    badChecksum[100] ^= 0x01;
    std::vector<std::uint8_t> badHeader = edited(0, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});

    struct Case {
        const char* name;
        std::vector<std::uint8_t> edid;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"a monitor's block", whole, "Kestrel 24Q"},
        {"with its extension block after it", withExtension, "Kestrel 24Q"},
        // The name descriptor turned into a dummy one (tag 0x10).
        {"no name", edited(kNameDescriptor + 3, {0x10}), std::nullopt},
        {"truncated", std::vector<std::uint8_t>(kMonitor.begin(), kMonitor.begin() + 100), std::nullopt},
        {"empty", {}, std::nullopt},
        {"bad checksum", badChecksum, std::nullopt},
        {"bad header", badHeader, std::nullopt},
        // All thirteen bytes used, no line feed.
        {"a full name", edited(kNameDescriptor + 5, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M'}),
         "ABCDEFGHIJKLM"},
        {"control bytes left out", edited(kNameDescriptor + 5, {'K', 0x01, 'e', 0x7F, 'y', '\n'}), "Key"},
        {"only padding", edited(kNameDescriptor + 5, {' ', ' ', '\n'}), std::nullopt},
        // A timing descriptor whose bytes happen to hold the tag is no name.
        {"a timing, not a descriptor", edited(kNameDescriptor, {0x28, 0x3C}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(edidProductName(c.edid), c.expected) << c.name;
}

}  // namespace
}  // namespace pelto::platform
