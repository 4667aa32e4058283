#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pelto {

// A fresh UUID in its standard upper-case text form.
std::string freshUUID();

// Where installs stage their packs: "Downloads" beside the packs folder.
std::filesystem::path downloadsFolder(const std::filesystem::path& packsFolder);

// The private folder in which one install assembles its pack: "Downloads" beside
// the packs folder, then "<id>-<UUID>". It is created with any missing parents
// and removed, with everything in it, when the value ends; after a successful
// install it has been moved away and that removal finds nothing. While the
// value lives it holds a lock on the folder, which tells any Pelto cleaning up
// that this install is still running.
class StagingFolder {
public:
    // Throws the file system's error when the folder cannot be made.
    StagingFolder(const std::filesystem::path& packsFolder, std::string_view id);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Where an installed copy waits while the new one moves in: beside the
    // staging folder, so on the same file system as the packs folder's parent.
    std::filesystem::path asidePath() const;
    // The template for mkstemp of one partly received file, kept beside the
    // staging folder so nothing unverified is ever inside it.
    std::string partTemplate() const;

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

// Removes what killed installs left in the Downloads folder: staging folders
// that no running install holds, their part files, and the installed copies
// they had set aside; a set-aside copy whose pack folder is missing (the
// install died between its two renames) goes back in place instead, or stays
// where it is when it cannot. Does nothing while another Pelto is creating a
// staging folder or swapping a pack in. Never throws: what cannot be removed
// or put back now is tried at the next start.
void removeAbandonedStaging(const std::filesystem::path& packsFolder);

// Holds an exclusive lock on a folder while it lives, so installs (in any
// process) take turns at replacing installed copies.
class FolderLock {
public:
    // Throws the file system's error when the folder cannot be opened or locked.
    explicit FolderLock(const std::filesystem::path& folder);
    // None, without waiting, when another holder has the folder.
    [[nodiscard]] static std::optional<FolderLock> tryLock(const std::filesystem::path& folder);
    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock() = default;
    int fd_ = -1;
};

// Puts `staged` in place of `destination` so that a failure at any step leaves
// what was there before exactly as it was: the old copy is renamed to `aside`,
// the new one renamed in and `accept` run on it; only when accept returns is the
// old copy deleted. On any failure the new folder goes back to `staged`, the
// old one back to `destination`, and the failure is rethrown.
void replaceFolder(const std::filesystem::path& staged, const std::filesystem::path& destination,
                   const std::filesystem::path& aside, const std::function<void()>& accept);

}  // namespace pelto
