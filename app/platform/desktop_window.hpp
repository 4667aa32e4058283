#pragma once

#include <string>

#include "core/base/geometry.hpp"
#include "core/base/window_record.hpp"

namespace pelto::platform {

// Another application's window as the layer lists it: the plain record the
// world geometry reads, plus what a person needs to recognise it in diagnostics.
struct DesktopWindow {
    unsigned long id = 0;   // the client window's X id
    std::string title;
    Rect frame;             // global space, the visible frame without shadows
    WindowRecord record;    // bounds in window-server coordinates

    friend bool operator==(const DesktopWindow&, const DesktopWindow&) = default;
};

}  // namespace pelto::platform
