#include "app/platform/x11/x_monitors.hpp"

#include <X11/extensions/Xrandr.h>

#include "app/platform/desktop_geometry.hpp"

namespace pelto::platform::x11 {

Size rootSize(XConnection& connection) {
    ::Window rootReturn = None;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(connection.display(), connection.root(), &rootReturn, &x, &y, &width, &height, &border, &depth);
    return Size{static_cast<double>(width), static_cast<double>(height)};
}

std::vector<XMonitor> readMonitors(XConnection& connection) {
    struct Raw {
        std::string name;
        Rect rect;
        bool primary;
    };
    std::vector<Raw> raw;
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(connection.display(), &eventBase, &errorBase)) {
        int count = 0;
        if (XRRMonitorInfo* infos = XRRGetMonitors(connection.display(), connection.root(), True, &count)) {
            for (int i = 0; i < count; ++i) {
                raw.push_back({connection.atomName(infos[i].name),
                               Rect{static_cast<double>(infos[i].x), static_cast<double>(infos[i].y),
                                    static_cast<double>(infos[i].width), static_cast<double>(infos[i].height)},
                               infos[i].primary != 0});
            }
            XRRFreeMonitors(infos);
        }
    }
    if (raw.empty()) {
        const Size size = rootSize(connection);
        raw.push_back({"screen", Rect{0, 0, size.width, size.height}, true});
    }
    std::vector<MonitorFacts> facts;
    for (const Raw& r : raw) facts.push_back({r.name, r.rect, r.primary});
    std::vector<XMonitor> out;
    for (std::size_t index : screenOrder(facts)) out.push_back({raw[index].name, raw[index].rect});
    return out;
}

}  // namespace pelto::platform::x11
