/*
 * Walks a WAV's chunk headers without reading the samples. The size reported by the file system is
 * the yardstick for each length the file states about itself. The offset hops from chunk to chunk
 * until "data" decides the result, and a failed status, seek or read gives false.
 */
#include "app/platform/sound/wav_header.hpp"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace pelto::platform {

namespace {

// A WAV has a handful of chunks before its samples; a file of thousands of
// empty chunks is not a sound.
constexpr int kMostChunksBeforeData = 64;

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool isSoundFileWithinBounds(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxSoundBytes || size < 12) return false;

    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return false;
    // The RIFF size leaves out its own first 8 bytes. Widening before the addition keeps a size
    // near 4 GiB from wrapping to a small one.
    if (std::uintmax_t{littleEndian32(riff.data() + 4)} + 8 > size) return false;

    bool sawFormat = false;
    std::uintmax_t at = 12;
    for (int chunk = 0; chunk < kMostChunksBeforeData; ++chunk) {
        std::array<unsigned char, 8> header{};
        if (at + header.size() > size || !in.seekg(static_cast<std::streamoff>(at)) ||
            !in.read(reinterpret_cast<char*>(header.data()), header.size())) {
            return false;
        }
        const std::uintmax_t length = littleEndian32(header.data() + 4);
        // A "fmt " chunk at 12 with length 16 ends at 12 + 8 + 16 = 36, where the next header
        // starts; an odd length moves that start one byte further.
        const std::uintmax_t end = at + header.size() + length;
        if (end > size) return false;
        if (std::memcmp(header.data(), "fmt ", 4) == 0) sawFormat = true;
        // Samples that come before any "fmt " chunk are refused.
        if (std::memcmp(header.data(), "data", 4) == 0) return sawFormat;
        // Chunks are padded to an even length.
        at = end + (length & 1);
    }
    return false;
}

}  // namespace pelto::platform
