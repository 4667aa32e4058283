#include "app/selftest/wave_file.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace pelto::selftest {

namespace {

// The format chunk comes early in any sound worth playing; a file that makes
// the search go further than this is not taken.
constexpr int kMostChunksBeforeFormat = 64;
// The smallest format chunk: the PCM fields alone.
constexpr std::uint32_t kFormatChunkSize = 16;

std::uint32_t littleEndian(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

}  // namespace

bool isWaveFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, 12> header{};
    if (!file.read(header.data(), header.size())) return false;
    if (std::memcmp(header.data(), "RIFF", 4) != 0 || std::memcmp(header.data() + 8, "WAVE", 4) != 0) return false;
    for (int chunk = 0; chunk < kMostChunksBeforeFormat; ++chunk) {
        std::array<char, 8> chunkHeader{};
        if (!file.read(chunkHeader.data(), chunkHeader.size())) return false;
        const std::uint32_t size = littleEndian(chunkHeader.data() + 4);
        if (std::memcmp(chunkHeader.data(), "fmt ", 4) == 0) {
            std::array<char, kFormatChunkSize> format{};
            return size >= kFormatChunkSize && file.read(format.data(), format.size());
        }
        // Chunks are padded to an even length.
        if (!file.seekg(static_cast<std::streamoff>(size) + (size & 1U), std::ios::cur)) return false;
    }
    return false;
}

}  // namespace pelto::selftest
