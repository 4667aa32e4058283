/*
 * Tests whether an X server accepts a connection; a null name means the DISPLAY variable.
 */
#include "app/platform/x11/x_display_probe.hpp"

#include <X11/Xlib.h>

namespace pelto::platform::x11 {

bool canOpenDisplay(const char* name) {
    Display* display = XOpenDisplay(name);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace pelto::platform::x11
