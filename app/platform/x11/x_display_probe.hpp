#pragma once

namespace pelto::platform::x11 {

// Opens the named X display and closes it again at once.
bool canOpenDisplay(const char* name);

}  // namespace pelto::platform::x11
