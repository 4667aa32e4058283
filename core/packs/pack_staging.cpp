#include "core/packs/pack_staging.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <system_error>

#include "core/packs/pack_index.hpp"

namespace pelto {

namespace fs = std::filesystem;

std::string freshUUID() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

namespace {

// "/x/Packs/" names the same folder as "/x/Packs", and its parent is "/x" too;
// taken literally, the trailing separator would put the staging area inside the
// packs folder.
fs::path parentOf(const fs::path& folder) {
    const fs::path normal = folder.lexically_normal();
    return normal.has_filename() ? normal.parent_path() : normal.parent_path().parent_path();
}

// "-" and a UUID in its text form end every staging folder's name.
constexpr std::size_t kUUIDSuffixLength = 37;
constexpr std::string_view kPartMark = ".part-";
constexpr std::string_view kAsideSuffix = ".previous";

int openFolder(const fs::path& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW); }

bool lockWithoutWaiting(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// The staging folder's name an entry of the Downloads folder belongs to: its
// own, or the one its part file or set-aside copy was made for.
std::string stagingNameOf(const std::string& entry) {
    if (const auto part = entry.find(kPartMark); part != std::string::npos) return entry.substr(0, part);
    if (entry.ends_with(kAsideSuffix)) return entry.substr(0, entry.size() - kAsideSuffix.size());
    return entry;
}

// Whether an install is still filling the staging folder of that name.
bool isHeld(const fs::path& staging) {
    const int fd = openFolder(staging);
    if (fd < 0) return false;
    const bool held = !lockWithoutWaiting(fd);
    ::close(fd);
    return held;
}

}  // namespace

fs::path downloadsFolder(const fs::path& packsFolder) { return parentOf(packsFolder) / "Downloads"; }

StagingFolder::StagingFolder(const fs::path& packsFolder, std::string_view id)
    : path_(downloadsFolder(packsFolder) / (std::string(id) + "-" + freshUUID())) {
    fs::create_directories(path_.parent_path());
    // Made and locked in one turn, so a cleanup never sees it unlocked.
    const FolderLock turn(path_.parent_path());
    // A fresh name, so an existing folder here is not ours to fill.
    if (!fs::create_directory(path_))
        throw fs::filesystem_error("staging folder exists", path_, std::make_error_code(std::errc::file_exists));
    lock_ = openFolder(path_);
    if (lock_ < 0 || !lockWithoutWaiting(lock_)) {
        const std::error_code error(errno, std::generic_category());
        if (lock_ >= 0) ::close(lock_);
        // The lock's error is the one to tell; an empty folder left here goes at the next start.
        std::error_code ignored;
        fs::remove(path_, ignored);
        throw fs::filesystem_error("cannot lock", path_, error);
    }
}

StagingFolder::~StagingFolder() {
    // Whatever cannot be removed now, the next start's cleanup removes.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    ::close(lock_);
}

void removeAbandonedStaging(const fs::path& packsFolder) {
    const fs::path downloads = downloadsFolder(packsFolder);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(downloads, error))) return;
    const auto turn = [&]() -> std::optional<FolderLock> {
        try {
            return FolderLock::tryLock(downloads);
        } catch (const fs::filesystem_error&) {
            return std::nullopt;
        }
    }();
    if (!turn) return;  // another Pelto is staging or swapping, or no lock now: the next start tries again

    std::vector<fs::path> entries;
    for (fs::directory_iterator entry(downloads, error), end; !error && entry != end; entry.increment(error)) {
        entries.push_back(entry->path());
    }
    for (const fs::path& entry : entries) {
        const std::string name = entry.filename().string();
        const std::string staging = stagingNameOf(name);
        // Only names this file's installs make are touched.
        if (staging.size() <= kUUIDSuffixLength || staging[staging.size() - kUUIDSuffixLength] != '-') continue;
        if (isHeld(downloads / staging)) continue;
        std::error_code ignored;
        const std::string id = staging.substr(0, staging.size() - kUUIDSuffixLength);
        if (name.ends_with(kAsideSuffix) && isSafePackId(id)) {
            const fs::path home = packsFolder / id;
            if (!fs::exists(fs::symlink_status(home, ignored))) {
                fs::create_directories(packsFolder, ignored);
                fs::rename(entry, home, ignored);
                // Back in place, or kept for the next start: it is the pack's only copy.
                continue;
            }
        }
        fs::remove_all(entry, ignored);
    }
}

fs::path StagingFolder::asidePath() const { return fs::path(path_).concat(".previous"); }

std::string StagingFolder::partTemplate() const { return fs::path(path_).concat(".part-XXXXXX").string(); }

FolderLock::FolderLock(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw fs::filesystem_error("cannot open", folder, std::error_code(errno, std::generic_category()));
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd_);
        throw fs::filesystem_error("cannot lock", folder, std::error_code(error, std::generic_category()));
    }
}

std::optional<FolderLock> FolderLock::tryLock(const fs::path& folder) {
    FolderLock lock;
    lock.fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock.fd_ < 0) throw fs::filesystem_error("cannot open", folder, std::error_code(errno, std::generic_category()));
    if (!lockWithoutWaiting(lock.fd_)) return std::nullopt;
    return lock;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void replaceFolder(const fs::path& staged, const fs::path& destination, const fs::path& aside,
                   const std::function<void()>& accept) {
    // symlink_status: a link standing at the destination is moved, never followed.
    const bool hadCopy = fs::exists(fs::symlink_status(destination));
    if (hadCopy) fs::rename(destination, aside);
    try {
        fs::rename(staged, destination);
    } catch (...) {
        // The rename's own error is the one to tell; a copy left aside goes back at the next start.
        std::error_code ignored;
        if (hadCopy) fs::rename(aside, destination, ignored);
        throw;
    }
    try {
        accept();
    } catch (...) {
        // As above: the refusal is what the caller hears, and the next start puts back what stays aside.
        std::error_code ignored;
        fs::rename(destination, staged, ignored);
        if (ignored) fs::remove_all(destination, ignored);
        if (hadCopy) fs::rename(aside, destination, ignored);
        throw;
    }
    // The new copy is in place; an old one that stays aside is removed at the next start.
    std::error_code ignored;
    if (hadCopy) fs::remove_all(aside, ignored);
}

}  // namespace pelto
