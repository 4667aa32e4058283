#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelto {

// The list of files of one pack version, as the pack server publishes it in
// "<id>/index.json". The order of `files` is the download order.
struct PackIndex {
    struct File {
        std::string path;  // relative, "/" between folders
        std::int64_t size = 0;
        std::string sha256;  // 64 hexadecimal digits, either case; also the name on the server

        friend bool operator==(const File&, const File&) = default;
    };

    std::string id;
    std::vector<File> files;

    // The sum of the file sizes; saturates instead of overflowing, which only an
    // index that fails isValidIndex can reach.
    std::int64_t size() const;

    // Strict reading: the five keys must be present with their JSON types (an
    // integer size, not a fraction); other keys are ignored. Anything else
    // throws PackDownloadError::invalidIndex(), dropping the decoder's error.
    static PackIndex fromJSON(std::string_view text);
    std::string toJSON() const;

    friend bool operator==(const PackIndex&, const PackIndex&) = default;
};

// Caps that keep a hostile server from filling the disk or the memory: a file
// or a pack beyond them is refused before any file is requested. A whole pack
// must also arrive within an install's longest time (ten minutes), which this
// size allows on any line of about half a megabyte a second.
inline constexpr std::int64_t kMaxPackFileBytes = std::int64_t{64} << 20;
inline constexpr std::int64_t kMaxPackBytes = std::int64_t{256} << 20;
// The index is read into memory whole.
inline constexpr std::int64_t kMaxPackIndexBytes = std::int64_t{4} << 20;

// Every path is one relative, clean path (no empty, "." or ".." piece, no
// backslash, no NUL or other control character), no path repeats, each size
// lies within the cap, the sum within the pack cap, and each digest text is 64
// characters long.
bool isValidIndex(const PackIndex& index);

// A pack id names a folder in the packs folder and in the staging area, so it
// must be exactly one harmless path component.
bool isSafePackId(std::string_view id);

}  // namespace pelto
