#include "app/shell/single_instance.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <QStandardPaths>

namespace pelto::shell {

std::filesystem::path SingleInstance::defaultLockFile(std::string_view display) {
    // ":0.0" and "localhost:10" become file-name safe; the same display always
    // gives the same name.
    std::string name = "pelto-";
    for (char c : display) name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '_';
    // Qt falls back to a private folder of its own when XDG_RUNTIME_DIR is unset.
    const std::string runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    return std::filesystem::path(runtime) / (name + ".lock");
}

SingleInstance::SingleInstance(const std::filesystem::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error_ = std::string(std::strerror(errno)) + ": " + lockFile.string();
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::acquired;
        return;
    }
    if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::alreadyRunning;
    } else {
        error_ = std::string(std::strerror(errno)) + ": " + lockFile.string();
    }
    ::close(fd_);
    fd_ = -1;
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace pelto::shell
