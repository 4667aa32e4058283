#pragma once

#include <filesystem>
#include <string>

namespace pelto {

// What reading the settings file found.
struct SettingsFileRead {
    enum class Kind {
        missing,  // nothing there yet: the first run
        read,     // `bytes` holds the whole file
        refused,  // not a regular file, unreadable or too large: a corrupt file
    };
    Kind kind = Kind::missing;
    std::string bytes;
};

// Reads the settings file whole, but only a regular file (a link to one is
// followed) of at most kMaxSettingsBytes: a FIFO never blocks the start and a
// device never fills memory.
SettingsFileRead readSettingsFile(const std::filesystem::path& file);

// How many corrupt copies are kept beside the settings file; older ones go.
inline constexpr int kKeptCorruptCopies = 5;

// Moves a corrupt settings file aside under a name of its own,
// "<file>.corrupt" for the first and "<file>.corrupt.<n>" after it, each one
// numbered above every copy already there, then removes the oldest copies
// beyond kKeptCorruptCopies. The new copy's path; throws
// std::filesystem::filesystem_error when the file cannot be moved.
std::filesystem::path moveCorruptCopyAside(const std::filesystem::path& file);

}  // namespace pelto
