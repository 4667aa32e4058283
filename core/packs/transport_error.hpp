#pragma once

#include <stdexcept>
#include <string>

namespace pelto {

// A request that never produced a usable answer: no connection, a time-out, a
// cancelled install or an address the downloader will not use. It passes
// through the downloader unchanged, as file errors do.
class TransportError : public std::runtime_error {
public:
    enum class Reason {
        failed,     // the transfer library reported an error
        timedOut,   // no connection in time, or the server stalled
        cancelled,  // the caller asked the install to stop
        refused,    // a scheme or host the downloader does not trust
    };

    TransportError(Reason reason, const std::string& detail) : std::runtime_error(detail), reason_(reason) {}
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

}  // namespace pelto
