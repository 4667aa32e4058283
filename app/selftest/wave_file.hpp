#pragma once

#include <filesystem>

namespace pelto::selftest {

// Whether the file opens as a sound the player can take: a RIFF container of
// type WAVE with a format chunk. Reads the chunk headers only; needs no audio
// device.
bool isWaveFile(const std::filesystem::path& path);

}  // namespace pelto::selftest
