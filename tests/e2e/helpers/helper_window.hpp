#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

// Bits the small X programs used by the end-to-end tests share.
namespace pelto::testing::xhelpers {

inline volatile std::sig_atomic_t stopRequested = 0;

inline void stopOnSignals() {
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    std::signal(SIGINT, [](int) { stopRequested = 1; });
}

inline Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

inline void setCardinals(Display* display, Window window, const char* property, const std::vector<long>& values) {
    XChangeProperty(display, window, atom(display, property), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

inline void setAtoms(Display* display, Window window, const char* property, const std::vector<Atom>& values) {
    XChangeProperty(display, window, atom(display, property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

// Parses "WxH+X+Y".
inline bool parseGeometry(const std::string& text, int& x, int& y, unsigned& width, unsigned& height) {
    return std::sscanf(text.c_str(), "%ux%u+%d+%d", &width, &height, &x, &y) == 4;
}

// Waits for events until the predicate holds or a stop is asked for; sleeps in
// select() so the helper costs nothing while idle.
template <typename Handle>
void runEventLoop(Display* display, Handle handle) {
    const int fd = ConnectionNumber(display);
    while (!stopRequested) {
        while (XPending(display) > 0 && !stopRequested) {
            XEvent event;
            XNextEvent(display, &event);
            if (!handle(event)) return;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval timeout{0, 100000};
        select(fd + 1, &fds, nullptr, nullptr, &timeout);
    }
}

}  // namespace pelto::testing::xhelpers
