#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform::x11 {

struct XMonitor {
    std::string name;
    Rect root;  // root coordinates
    // The RandR outputs (connectors) that show it; none for a monitor defined
    // by hand without one.
    std::vector<unsigned long> outputs;
};

// The RandR monitors in screen-list order (primary first), or the whole root
// window as one monitor when RandR has none. One round trip.
std::vector<XMonitor> readMonitors(XConnection& connection);

// The product name in the EDID of a RandR output; none without an EDID or a
// name in it. One round trip.
std::optional<std::string> readProductName(XConnection& connection, unsigned long output);

// The root window's size.
Size rootSize(XConnection& connection);

}  // namespace pelto::platform::x11
