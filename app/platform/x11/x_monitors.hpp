#pragma once

#include <string>
#include <vector>

#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform::x11 {

struct XMonitor {
    std::string name;
    Rect root;  // root coordinates
};

// The RandR monitors in screen-list order (primary first), or the whole root
// window as one monitor when RandR has none. One round trip.
std::vector<XMonitor> readMonitors(XConnection& connection);

// The root window's size.
Size rootSize(XConnection& connection);

}  // namespace pelto::platform::x11
