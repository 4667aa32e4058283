#pragma once

#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform {
class PlatformEvents;
}

namespace pelto::platform::x11 {

// Whether the displays sleep: the server's own screen saver has blanked them,
// or power saving (DPMS) has put the monitors in standby, suspend or off. The
// screen saver tells of each change by an event. DPMS tells nothing, so it is
// read again by recheck() (the watch, while the pets are on screen) and, once
// it sleeps, at the first input after, which is what wakes a monitor. Each
// change is posted as sessionChanged. A server with neither never sleeps.
class XDisplayPower {
public:
    XDisplayPower(XConnection& connection, PlatformEvents& events);
    ~XDisplayPower();
    XDisplayPower(const XDisplayPower&) = delete;
    XDisplayPower& operator=(const XDisplayPower&) = delete;

    bool isAsleep() const { return blanked_ || powerSaving_; }
    // Reads the power-saving level again (one round trip).
    void recheck();

private:
    void onEvent(XEvent& event);
    void afterDrain();
    void setPowerSaving(bool on);
    bool readPowerSaving();
    void report(bool wasAsleep);

    XConnection& connection_;
    PlatformEvents& events_;
    int listenerId_ = 0;
    int hookId_ = 0;
    int screenSaverEventBase_ = -1;
    bool hasDpms_ = false;
    bool blanked_ = false;
    bool powerSaving_ = false;
    bool inputSeen_ = false;
};

}  // namespace pelto::platform::x11
