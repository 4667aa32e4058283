// pelto-test-window: an ordinary application window for the end-to-end tests.
//   pelto-test-window [--geometry WxH+X+Y] [--title T] [--type T1,T2,...]
//                     [--opacity 0..1] [--undecorated] [--shadow L,R,T,B]
// --shadow marks invisible client-side shadow margins (_GTK_FRAME_EXTENTS), as
// client-decorated toolkits do. Prints "ready 0x<id>" once mapped and stays
// until SIGTERM or until the window manager closes it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cctype>
#include <cstring>
#include <string>

#include "tests/e2e/helpers/helper_window.hpp"

using namespace pelto::testing::xhelpers;

// Creates one top-level X window and describes it to the window manager through properties taken
// from the options, then waits in the shared event loop. Options are parsed and the geometry
// checked before the display is opened, so a bad geometry exits with 2 even without an X server,
// while a missing display exits with 1. Title, type, opacity, shadow, decorations and close
// protocol are all set before mapping, because a window manager reads them when it takes the
// window on. A close request ends the loop, after which the display is closed.
int main(int argc, char** argv) {
    std::string geometry = "400x300+100+100", title = "pelto test window", type = "normal", shadow;
    // Negative means not given, which keeps 0, fully transparent, usable as a value.
    double opacity = -1;
    bool undecorated = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last gets an empty value instead of a read past the arguments.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--geometry") { geometry = value; ++i; }
        else if (arg == "--title") { title = value; ++i; }
        else if (arg == "--type") { type = value; ++i; }
        else if (arg == "--opacity") { opacity = std::atof(value); ++i; }
        else if (arg == "--shadow") { shadow = value; ++i; }
        else if (arg == "--undecorated") { undecorated = true; }
    }
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    if (!parseGeometry(geometry, x, y, width, height)) {
        std::fputs("pelto-test-window: bad --geometry\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("pelto-test-window: no display\n", stderr);
        return 1;
    }
    stopOnSignals();
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0,
                                              0xd0d8e0);
    XStoreName(display, window, title.c_str());
    // XStoreName sets the older WM_NAME; this one declares the title as UTF-8. Format 8 counts
    // bytes, without the terminating zero.
    XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    setCardinals(display, window, "_NET_WM_PID", {static_cast<long>(getpid())});
    // A comma-separated list in order of preference: normal, dialog, utility or
    // a full atom name.
    std::vector<Atom> types;
    // With "utility,normal" the first pass takes "utility" and moves start to 8; the second finds
    // no comma, takes the rest and breaks. The order is kept, since it expresses preference.
    for (std::size_t start = 0; start <= type.size();) {
        const std::size_t comma = type.find(',', start);
        std::string name = type.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name == "normal" || name == "dialog" || name == "utility") {
            // The cast to unsigned char matters because toupper is undefined for negative char
            // values.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            name = "_NET_WM_WINDOW_TYPE_" + name;
        }
        types.push_back(atom(display, name.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    setAtoms(display, window, "_NET_WM_WINDOW_TYPE", types);
    if (opacity >= 0) {
        // Scales to the full 32-bit range: 1 gives 0xFFFFFFFF, and 0.5 gives 2147483647 after
        // truncation.
        setCardinals(display, window, "_NET_WM_WINDOW_OPACITY",
                     {static_cast<long>(opacity * static_cast<double>(0xFFFFFFFFu))});
    }
    if (!shadow.empty()) {
        long l = 0, r = 0, t = 0, b = 0;
        // All four margins must parse; with fewer the property stays unset and the window still
        // opens.
        if (std::sscanf(shadow.c_str(), "%ld,%ld,%ld,%ld", &l, &r, &t, &b) == 4) {
            setCardinals(display, window, "_GTK_FRAME_EXTENTS", {l, r, t, b});
        }
    }
    if (undecorated) {
        // Motif hints: flags = decorations, decorations = none.
        const long motif[5] = {2, 0, 0, 0, 0};
        const Atom hints = atom(display, "_MOTIF_WM_HINTS");
        // Xlib takes format 32 data as an array of long, even where long has 64 bits, hence the
        // element type of motif.
        XChangeProperty(display, window, hints, hints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
    }
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = y;
    size.width = static_cast<int>(width);
    size.height = static_cast<int>(height);
    XSetWMNormalHints(display, window, &size);
    Atom deleteWindow = atom(display, "WM_DELETE_WINDOW");
    // Announcing this protocol makes the window manager send a message on close, which the loop
    // below turns into a normal exit.
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    runEventLoop(display, [&](XEvent& event) {
        if (event.type == MapNotify && event.xmap.window == window) {
            // Keeps "ready" to a single line, even if the window is unmapped and mapped again.
            static bool told = false;
            if (!told) {
                told = true;
                std::printf("ready 0x%lx\n", window);
                std::fflush(stdout);
            }
        }
        // The protocol's atom travels in the first data field. Returning false ends the loop.
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) return false;
        return true;
    });
    XCloseDisplay(display);
    return 0;
}
