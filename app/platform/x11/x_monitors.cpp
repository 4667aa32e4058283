/*
 * Turns what RandR reports into an ordered list of monitors and reads a monitor's product name
 * from its EDID. readMonitors gathers raw entries, falls back to the root window's size when there
 * are none, and lets screenOrder decide the final order. The outputs stored with each monitor are
 * the values readProductName takes. No state is kept here between calls.
 */
#include "app/platform/x11/x_monitors.hpp"

#include <X11/extensions/Xrandr.h>

#include <cstdint>
#include <span>

#include "app/platform/desktop_geometry.hpp"
#include "app/platform/edid.hpp"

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
        std::vector<unsigned long> outputs;
    };
    std::vector<Raw> raw;
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(connection.display(), &eventBase, &errorBase)) {
        int count = 0;
        // True asks for active monitors only.
        if (XRRMonitorInfo* infos = XRRGetMonitors(connection.display(), connection.root(), True, &count)) {
            for (int i = 0; i < count; ++i) {
                // The outputs are copied into a vector because XRRFreeMonitors releases the array
                // they point into.
                raw.push_back({connection.atomName(infos[i].name),
                               Rect{static_cast<double>(infos[i].x), static_cast<double>(infos[i].y),
                                    static_cast<double>(infos[i].width), static_cast<double>(infos[i].height)},
                               infos[i].primary != 0,
                               std::vector<unsigned long>(infos[i].outputs, infos[i].outputs + infos[i].noutput)});
            }
            XRRFreeMonitors(infos);
        }
    }
    // Also covers a server that has RandR but lists no monitors.
    if (raw.empty()) {
        const Size size = rootSize(connection);
        raw.push_back({"screen", Rect{0, 0, size.width, size.height}, true, {}});
    }
    std::vector<MonitorFacts> facts;
    for (const Raw& r : raw) facts.push_back({r.name, r.rect, r.primary});
    std::vector<XMonitor> out;
    // facts was filled in raw's order, so the indices fit both: with two monitors and the result
    // {1, 0}, raw[1] becomes the first screen.
    for (std::size_t index : screenOrder(facts)) out.push_back({raw[index].name, raw[index].rect, raw[index].outputs});
    return out;
}

std::optional<std::string> readProductName(XConnection& connection, unsigned long output) {
    Display* display = connection.display();
    // True looks the atom up without creating it; None means no client has named it yet, so no
    // output can carry the property.
    const Atom edid = XInternAtom(display, RR_PROPERTY_RANDR_EDID, True);
    if (edid == None) return std::nullopt;
    // An output can vanish between listing and reading.
    ErrorTrap trap(display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The base block is all the name needs.
    const int status = XRRGetOutputProperty(display, static_cast<RROutput>(output), edid, 0, 128 / 4, False, False,
                                            AnyPropertyType, &type, &format, &count, &remaining, &data);
    std::optional<std::string> name;
    // The request asked for at most 128 / 4 = 32 four-byte units; with format 8, count is in
    // bytes, up to 128, as the span needs.
    if (status == Success && data && format == 8) {
        name = edidProductName(std::span<const std::uint8_t>(data, count));
    }
    if (data) XFree(data);
    trap.sync();
    return name;
}

}  // namespace pelto::platform::x11
