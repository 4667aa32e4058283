#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelto::shell {

// What a second Pelto prints before it leaves with status 0.
inline constexpr std::string_view kAlreadyRunning = "Pelto is already running";

// One Pelto per user and display: an advisory lock on a file in the user's
// runtime folder, held for the life of the process and let go by the kernel
// even when the process dies.
class SingleInstance {
public:
    enum class Outcome { acquired, alreadyRunning, unavailable };

    // $XDG_RUNTIME_DIR/pelto-<display>.lock, the display taken from DISPLAY.
    static std::filesystem::path defaultLockFile(std::string_view display);

    explicit SingleInstance(const std::filesystem::path& lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome outcome() const { return outcome_; }
    // Why the lock could not be had, when it is unavailable.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::unavailable;
    std::string error_;
};

}  // namespace pelto::shell
