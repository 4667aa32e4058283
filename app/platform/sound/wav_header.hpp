#pragma once

#include <cstdint>
#include <filesystem>

namespace pelto::platform {

// A react sound is a second or two; nothing a pack ships needs more.
inline constexpr std::uintmax_t kMaxSoundBytes = std::uintmax_t{8} << 20;

// Whether the file is a WAV whose header the sound system may be handed: a
// regular file of at most kMaxSoundBytes, "RIFF"/"WAVE", and every chunk up to
// and including its "data" (after a "fmt ") lying within the file. A header
// that claims more than the file holds would have the sound system reserve
// what it claims.
bool isSoundFileWithinBounds(const std::filesystem::path& file);

}  // namespace pelto::platform
