// pelto-test-dock: a dock window with a strut, as a desktop panel would make.
//   pelto-test-dock [--geometry WxH+X+Y] [--edge bottom|top]
// Without a geometry it spans the bottom 40 pixels of the root window's left
// half, where the test stack puts its primary monitor.
// Prints "ready 0x<id>" once mapped and stays until SIGTERM.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/e2e/helpers/helper_window.hpp"

using namespace pelto::testing::xhelpers;

// Turns the arguments into one rectangle that feeds the window, its strut and its size hints
// alike, then idles in the shared event loop. The type, state, desktop and strut properties are
// all written before the window is mapped, so a window manager finds them complete when it starts
// to manage it. Exit code 1 means no display and 2 an unusable geometry.
int main(int argc, char** argv) {
    std::string geometry, edge = "bottom";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--geometry") == 0) geometry = argv[i + 1];
        if (std::strcmp(argv[i], "--edge") == 0) edge = argv[i + 1];
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("pelto-test-dock: no display\n", stderr);
        return 1;
    }
    stopOnSignals();
    const int screen = DefaultScreen(display);
    const int rootWidth = DisplayWidth(display, screen);
    const int rootHeight = DisplayHeight(display, screen);
    int x = 0, y = rootHeight - 40;
    unsigned width = static_cast<unsigned>(rootWidth / 2), height = 40;
    if (!geometry.empty() && !parseGeometry(geometry, x, y, width, height)) {
        std::fputs("pelto-test-dock: bad --geometry\n", stderr);
        return 2;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0,
                                              0x404858);
    XStoreName(display, window, "pelto-test-dock");
    setAtoms(display, window, "_NET_WM_WINDOW_TYPE", {atom(display, "_NET_WM_WINDOW_TYPE_DOCK")});
    setAtoms(display, window, "_NET_WM_STATE", {atom(display, "_NET_WM_STATE_STICKY"), atom(display, "_NET_WM_STATE_ABOVE")});
    setCardinals(display, window, "_NET_WM_DESKTOP", {0xFFFFFFFFL});
    // The strut's range is inclusive: x 0 with width 960 ends at 959.
    const long last = static_cast<long>(x + static_cast<int>(width) - 1);
    if (edge == "top") {
        const long reserve = y + static_cast<long>(height);
        setCardinals(display, window, "_NET_WM_STRUT_PARTIAL", {0, 0, reserve, 0, 0, 0, 0, 0, x, last, 0, 0});
        setCardinals(display, window, "_NET_WM_STRUT", {0, 0, reserve, 0});
    } else {
        // Struts count from the root window's edge, not from the dock's own height. With a root
        // 1080 high and y 1000, a dock 40 high reserves 80, the gap below it included.
        const long reserve = rootHeight - y;
        // The order is left, right, top, bottom, then a start and end pair for each in the same
        // order, so the bottom range comes last.
        setCardinals(display, window, "_NET_WM_STRUT_PARTIAL", {0, 0, 0, reserve, 0, 0, 0, 0, 0, 0, x, last});
        setCardinals(display, window, "_NET_WM_STRUT", {0, 0, 0, reserve});
    }
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    // Equal minimum and maximum sizes make the window fixed in size.
    hints.width = hints.min_width = hints.max_width = static_cast<int>(width);
    hints.height = hints.min_height = hints.max_height = static_cast<int>(height);
    XSetWMNormalHints(display, window, &hints);
    // Selected before mapping, or the MapNotify that triggers "ready" could be missed.
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    runEventLoop(display, [&](XEvent& event) {
        if (event.type == MapNotify && event.xmap.window == window) {
            std::printf("ready 0x%lx\n", window);
            std::fflush(stdout);
        }
        return true;
    });
    XCloseDisplay(display);
    return 0;
}
