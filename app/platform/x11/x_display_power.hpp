#pragma once

#include <X11/Xlib.h>

namespace pelto::platform::x11 {

// True when DPMS has put the monitors in standby, suspend or off. A server
// without DPMS (a virtual one, for instance) never sleeps.
bool displayAsleep(Display* display);

}  // namespace pelto::platform::x11
