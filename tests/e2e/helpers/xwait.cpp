// pelto-test-xwait: waits until the X server shows something, for the test
// stack's start-up. Exits 0 when it does, 1 after the timeout.
//   pelto-test-xwait [--timeout S] selection NAME   (someone owns the selection)
//   pelto-test-xwait [--timeout S] wm               (an EWMH window manager runs)
//   pelto-test-xwait [--timeout S] monitors N       (RandR reports N monitors)
//   pelto-test-xwait [--timeout S] struts N         (N managed windows reserve room)
//   pelto-test-xwait [--timeout S] input-copied W   (the window manager's frame of
//                                                    window W takes the pointer where W does)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int errorHandler(Display*, XErrorEvent*) { return 0; }

// The managed clients that reserve room at the screen's edges.
int clientsWithStruts(Display* display) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int found = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False), 0,
                           1024, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32) {
        const long* windows = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            Atom strutType = None;
            int strutFormat = 0;
            unsigned long strutCount = 0, strutAfter = 0;
            unsigned char* strut = nullptr;
            if (XGetWindowProperty(display, static_cast<Window>(windows[i]),
                                   XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), 0, 12, False, XA_CARDINAL,
                                   &strutType, &strutFormat, &strutCount, &strutAfter, &strut) == Success &&
                strutCount == 12) {
                ++found;
            }
            if (strut) XFree(strut);
        }
    }
    if (data) XFree(data);
    return found;
}

Window windowProperty(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window result = None;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        result = static_cast<Window>(*reinterpret_cast<long*>(data));
    }
    if (data) XFree(data);
    return result;
}

// A window's input region, as rectangles from its own top-left.
std::vector<XRectangle> inputRegion(Display* display, Window window) {
    int count = 0, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeInput, &count, &ordering);
    std::vector<XRectangle> region(rectangles, rectangles + (rectangles ? count : 0));
    if (rectangles) XFree(rectangles);
    return region;
}

// A reparenting window manager copies a client's input region to the frame
// around it, and the server routes the pointer by both: until the copy is
// made, a changed region takes clicks only where the two agree.
bool inputCopied(Display* display, Window window) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root || parent == None) return true;
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(display, window, parent, 0, 0, &x, &y, &child)) return false;
    std::vector<XRectangle> own = inputRegion(display, window), frame = inputRegion(display, parent);
    if (own.size() != frame.size()) return false;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i].x + x != frame[i].x || own[i].y + y != frame[i].y || own[i].width != frame[i].width ||
            own[i].height != frame[i].height) {
            return false;
        }
    }
    return true;
}

bool holds(Display* display, const std::string& what, const std::string& argument) {
    if (what == "selection") return XGetSelectionOwner(display, XInternAtom(display, argument.c_str(), False)) != None;
    if (what == "wm") {
        const Window check = windowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
        return check != None && windowProperty(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
    }
    if (what == "input-copied") return inputCopied(display, static_cast<Window>(std::strtoul(argument.c_str(), nullptr, 0)));
    if (what == "struts") return clientsWithStruts(display) >= std::atoi(argument.c_str());
    if (what == "monitors") {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        if (monitors) XRRFreeMonitors(monitors);
        return count == std::atoi(argument.c_str());
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    double timeout = 10;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--timeout") == 0) {
        timeout = std::atof(argv[i + 1]);
        i += 2;
    }
    if (i >= argc) {
        std::fputs("usage: pelto-test-xwait [--timeout S] selection NAME | wm | monitors N | struts N | input-copied W\n", stderr);
        return 2;
    }
    const std::string what = argv[i];
    const std::string argument = i + 1 < argc ? argv[i + 1] : "";
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSetErrorHandler(errorHandler);
    // Property and window changes on the root wake the wait at once; selection
    // owners and monitors change without telling the root, so the check also
    // runs every 50 ms.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask | SubstructureNotifyMask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds(display, what, argument)) {
            XCloseDisplay(display);
            return 0;
        }
        pollfd changed{ConnectionNumber(display), POLLIN, 0};
        poll(&changed, 1, 50);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    XCloseDisplay(display);
    return 1;
}
