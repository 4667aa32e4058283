#include "core/packs/pack_staging.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cerrno>

#include <system_error>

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

}  // namespace

StagingFolder::StagingFolder(const fs::path& packsFolder, std::string_view id)
    : path_(parentOf(packsFolder) / "Downloads" / (std::string(id) + "-" + freshUUID())) {
    fs::create_directories(path_.parent_path());
    // A fresh name, so an existing folder here is not ours to fill.
    if (!fs::create_directory(path_))
        throw fs::filesystem_error("staging folder exists", path_, std::make_error_code(std::errc::file_exists));
}

StagingFolder::~StagingFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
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

FolderLock::~FolderLock() { ::close(fd_); }

void replaceFolder(const fs::path& staged, const fs::path& destination, const fs::path& aside,
                   const std::function<void()>& accept) {
    // symlink_status: a link standing at the destination is moved, never followed.
    const bool hadCopy = fs::exists(fs::symlink_status(destination));
    if (hadCopy) fs::rename(destination, aside);
    try {
        fs::rename(staged, destination);
    } catch (...) {
        std::error_code ignored;
        if (hadCopy) fs::rename(aside, destination, ignored);
        throw;
    }
    try {
        accept();
    } catch (...) {
        std::error_code ignored;
        fs::rename(destination, staged, ignored);
        if (ignored) fs::remove_all(destination, ignored);
        if (hadCopy) fs::rename(aside, destination, ignored);
        throw;
    }
    std::error_code ignored;
    if (hadCopy) fs::remove_all(aside, ignored);
}

}  // namespace pelto
