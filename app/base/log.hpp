#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "pelto_app_export.hpp"

namespace pelto {

// The application's one logger. Every line goes out at error level to syslog,
// under the application id with the process id (so journald keeps it), and to
// standard error. Lines are plain text; callers put the values in themselves.
// Safe to use from any thread.
class PELTO_APP_EXPORT AppLogger {
public:
    void error(std::string_view line);
    void error(const char* line) { error(std::string_view(line)); }
    void error(const QString& line);
};

PELTO_APP_EXPORT AppLogger& appLogger();

// While one is alive, lines go to it instead of syslog and standard error, so
// tests can read what was logged. Captures nest: the newest one alive gets them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;

private:
    friend class AppLogger;

    std::vector<std::string> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace pelto
