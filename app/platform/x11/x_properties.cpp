/*
 * Reads window properties from the X server and copies them into standard containers. The public
 * readers share one raw read and then check the type and format themselves, and a small owner
 * frees Xlib's buffer once the copy is made. A property that is missing or of the wrong shape
 * gives an empty optional or, for a title, an empty string.
 */
#include "app/platform/x11/x_properties.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace pelto::platform::x11 {
namespace {

// Upper bound on the items read at once: a client list or a type list is far
// shorter, and a hostile client cannot make us allocate without end.
constexpr long kMaxItems = 1 << 16;

struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~Property() {
        if (data) XFree(data);
    }
};

// True means only that the property exists: on a type mismatch Xlib still reports the real type,
// with no items, so callers compare it themselves. Anything past kMaxItems 32-bit units is cut off
// silently.
bool read(Display* display, ::Window window, Atom property, Atom type, Property& out) {
    unsigned long after = 0;
    const int status = XGetWindowProperty(display, window, property, 0, kMaxItems, False, type, &out.type,
                                          &out.format, &out.count, &after, &out.data);
    return status == Success && out.type != None;
}

}  // namespace

std::optional<std::vector<long>> readLongs(Display* display, ::Window window, Atom property, Atom type) {
    Property p;
    if (!read(display, window, property, type, p) || p.type != type || p.format != 32) return std::nullopt;
    const long* items = reinterpret_cast<const long*>(p.data);
    return std::vector<long>(items, items + p.count);
}

std::optional<std::string> readBytes(Display* display, ::Window window, Atom property) {
    Property p;
    if (!read(display, window, property, AnyPropertyType, p) || p.format != 8) return std::nullopt;
    // Built from the count, so zero bytes inside the value are kept.
    return std::string(reinterpret_cast<const char*>(p.data), p.count);
}

std::string readTitle(Display* display, ::Window window, Atom netWmName, Atom utf8String) {
    {
        Property p;
        if (read(display, window, netWmName, utf8String, p) && p.type == utf8String && p.format == 8) {
            // An empty _NET_WM_NAME is returned as it is, without trying WM_NAME.
            return std::string(reinterpret_cast<const char*>(p.data), p.count);
        }
    }
    Property p;
    if (read(display, window, XA_WM_NAME, AnyPropertyType, p) && p.format == 8) {
        return std::string(reinterpret_cast<const char*>(p.data), p.count);
    }
    return {};
}

}  // namespace pelto::platform::x11
