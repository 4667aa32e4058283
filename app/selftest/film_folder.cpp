/*
 * Settles where films are written: a base folder that belongs to the user alone, and an emptied
 * folder for one film inside it. Trouble with the base is thrown and so stops its use, while
 * trouble with a film's folder comes back as text that the caller can log before going on.
 */
#include "app/selftest/film_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <QDir>

namespace pelto::selftest {

namespace {

std::runtime_error refusal(const std::filesystem::path& base, const std::string& why) {
    return std::runtime_error(base.string() + ": " + why);
}

void ensurePrivateFolder(const std::filesystem::path& base) {
    // An entry that already exists is no failure yet; the tests below decide whether it can be
    // used.
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) throw refusal(base, std::strerror(errno));
    struct stat info {};
    // lstat describes the entry itself. With stat a link would be followed and its target
    // described, and the link test below could not succeed.
    if (::lstat(base.c_str(), &info) != 0) throw refusal(base, std::strerror(errno));
    if (S_ISLNK(info.st_mode)) throw refusal(base, "is a symbolic link");
    if (!S_ISDIR(info.st_mode)) throw refusal(base, "is not a folder");
    if (info.st_uid != ::geteuid()) throw refusal(base, "belongs to another user");
    // Ours, but perhaps left open by an earlier umask: close it before use.
    if ((info.st_mode & 077) != 0 && ::chmod(base.c_str(), 0700) != 0) throw refusal(base, std::strerror(errno));
}

}  // namespace

std::filesystem::path filmBase() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path base;
    // An unset, empty or relative value falls through to the temporary folder. The null test must
    // come first, since a path cannot be built from a null pointer.
    if (runtime && *runtime && std::filesystem::path(runtime).is_absolute()) {
        base = std::filesystem::path(runtime) / "pelto-films";
    } else {
        base = std::filesystem::path(QDir::tempPath().toStdString()) /
               ("pelto-films-" + std::to_string(::geteuid()));
    }
    ensurePrivateFolder(base);
    return base;
}

std::optional<std::string> prepareFilmFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that does not exist is no error here, so a first film goes straight on to creation;
    // a failed removal skips it.
    std::filesystem::remove_all(folder, error);
    if (!error) std::filesystem::create_directories(folder, error);
    if (error) return folder.string() + ": " + error.message();
    return std::nullopt;
}

}  // namespace pelto::selftest
