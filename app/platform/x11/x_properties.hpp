#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace pelto::platform::x11 {

// A 32-bit property (CARDINAL, ATOM, WINDOW) of the given type, or none when it
// is missing or of another type. Xlib hands 32-bit items back as longs.
std::optional<std::vector<long>> readLongs(Display* display, ::Window window, Atom property, Atom type);

// A text property: _NET_WM_NAME (UTF8_STRING) with WM_NAME as the fallback.
std::string readTitle(Display* display, ::Window window, Atom netWmName, Atom utf8String);

// Raw bytes of a property of any 8-bit type.
std::optional<std::string> readBytes(Display* display, ::Window window, Atom property);

}  // namespace pelto::platform::x11
