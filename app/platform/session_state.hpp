#pragma once

#include <functional>

namespace pelto::platform {

// Whether the login session is locked (or not the active one) and whether the
// displays sleep. Without a way to know, the session is unlocked and awake.
class SessionState {
public:
    virtual ~SessionState() = default;
    virtual bool isLocked() = 0;
    virtual bool isAsleep() = 0;
    // Called when either may have changed.
    std::function<void()> onChange;
};

}  // namespace pelto::platform
