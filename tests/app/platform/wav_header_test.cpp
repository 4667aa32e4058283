/*
 * Builds small WAV files byte by byte and checks which ones the bounds check accepts. The helpers
 * nest: le32 writes a size, chunk puts an id and size before a body, and wav wraps the chunks in
 * the RIFF header. Either size can be overridden, which is how a header comes to claim more than
 * its file holds.
 */
#include "app/platform/sound/wav_header.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace pelto::platform {
namespace {

namespace fs = std::filesystem;

// Lowest byte first, as RIFF stores its numbers: 22050 is 0x5622 and becomes 22 56 00 00.
std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string chunk(const std::string& id, const std::string& body, std::optional<std::uint32_t> claimed = std::nullopt) {
    std::string bytes = id + le32(claimed.value_or(static_cast<std::uint32_t>(body.size()))) + body;
    // RIFF chunks start at even offsets, and the padding byte is not counted in the size:
    // "INFOabc" claims 7 bytes but takes up 8.
    if (body.size() % 2 == 1) bytes += '\0';
    return bytes;
}

// 16-bit mono PCM at 22,050 Hz.
const std::string kFormat = chunk("fmt ", std::string("\x01\x00\x01\x00", 4) + le32(22050) + le32(44100) +
                                              std::string("\x02\x00\x10\x00", 4));

std::string wav(const std::string& chunks, std::optional<std::uint32_t> riffSize = std::nullopt) {
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the first eight bytes
    // of the file. The plain sound has 24 bytes of format and 4008 of data, so it claims 4036 in a
    // file of 4044.
    return "RIFF" + le32(riffSize.value_or(static_cast<std::uint32_t>(4 + chunks.size()))) + "WAVE" + chunks;
}

TEST(SoundFileBounds, OnlyWavsWhoseHeadersFitTheirFilesReachTheSoundSystem) {
    const std::string samples(4000, '\x10');
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"a plain sound", wav(kFormat + chunk("data", samples)), true},
        {"a list chunk and an odd-length chunk first", wav(chunk("LIST", "INFOabc") + kFormat + chunk("data", samples)),
         true},
        {"data claiming 4 GiB in a 4 KB file", wav(kFormat + chunk("data", samples, 0xFFFFFFF0u)), false},
        {"a RIFF size beyond the file", wav(kFormat + chunk("data", samples), 0x7FFFFFFFu), false},
        {"a chunk before the data running past the end", wav(chunk("junk", "x", 1u << 30) + kFormat + chunk("data", samples)),
         false},
        {"no format before the data", wav(chunk("data", samples) + kFormat), false},
        {"no data at all", wav(kFormat), false},
        {"not a WAV", "ID3\x03" + samples, false},
        {"too short for a header", "RIFF", false},
        {"many empty chunks", wav(std::string(100 * 8, '\0') + kFormat + chunk("data", samples)), false},
        {"a sound larger than any react sound", wav(kFormat + chunk("data", std::string(kMaxSoundBytes, '\x10'))), false},
    };
    testing::TempDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / "react.wav";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is checked.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(isSoundFileWithinBounds(file), c.accepted);
    }
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    const fs::path fifo = folder / "fifo.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(isSoundFileWithinBounds(fifo)) << "never opened, so it cannot block";
    EXPECT_FALSE(isSoundFileWithinBounds(folder / "missing.wav"));
}

}  // namespace
}  // namespace pelto::platform
