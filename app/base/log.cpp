/*
 * Sends each error line to the innermost live capture or, without one, to syslog and standard
 * error. One mutex guards the capture pointer, the captured lines and the output. Captures are
 * linked through previous_, so they must be destroyed in the reverse order of their creation.
 */
#include "app/base/log.hpp"

#include <cstdio>
#include <mutex>

#include <syslog.h>

#include "app/base/build_config.hpp"

namespace pelto {

namespace {

std::mutex logMutex;
LogCapture* activeCapture = nullptr;

void openSystemLog() {
    // openlog keeps the pointer, so the identity must live for the whole process.
    static const std::string identity(build_config::applicationID);
    openlog(identity.c_str(), LOG_PID, LOG_USER);
}

}  // namespace

void AppLogger::error(std::string_view line) {
    const std::string text(line);
    std::lock_guard lock(logMutex);
    if (activeCapture != nullptr) {
        activeCapture->lines_.push_back(text);
        return;
    }
    static std::once_flag opened;
    // Only the first uncaptured line opens the system log.
    std::call_once(opened, openSystemLog);
    // The fixed format keeps percent signs in the line from being read as conversions.
    syslog(LOG_ERR, "%s", text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void AppLogger::error(const QString& line) { error(line.toStdString()); }

AppLogger& appLogger() {
    static AppLogger logger;
    return logger;
}

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex);
    previous_ = activeCapture;
    activeCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    activeCapture = previous_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(logMutex);
    return lines_;
}

}  // namespace pelto
