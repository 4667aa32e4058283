#pragma once

namespace pelto::platform {

// Whether the login session is locked (or not the active one) and whether the
// displays sleep. Without a way to know, the session is unlocked and awake.
// Changes of either raise PlatformEvents::sessionChanged.
class SessionState {
public:
    virtual ~SessionState() = default;
    virtual bool isLocked() = 0;
    virtual bool isAsleep() = 0;
};

}  // namespace pelto::platform
