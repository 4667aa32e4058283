// pelto-test-drag-source: starts an XDND drag the way a file manager does and
// serves its data to whoever asks.
//   pelto-test-drag-source --uri file:///path [--types text/uri-list,text/plain]
//                          [--type-list] [--seconds N]
// It takes XdndSelection and keeps it for N whole seconds (default 5), or until
// SIGTERM. The protocol asks for XdndTypeList only with more than three types;
// --type-list sets it anyway. Prints "dragging 0x<id>" once it owns the selection.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/helpers/helper_window.hpp"

using namespace pelto::testing::xhelpers;

namespace {

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) parts.push_back(text.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    std::string uri = "file:///tmp/pelto-drag.txt", typeText = "text/uri-list,text/plain";
    bool typeList = false;
    double seconds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--uri") { uri = value; ++i; }
        else if (arg == "--types") { typeText = value; ++i; }
        else if (arg == "--seconds") { seconds = std::atof(value); ++i; }
        else if (arg == "--type-list") { typeList = true; }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("pelto-test-drag-source: no display\n", stderr);
        return 1;
    }
    stopOnSignals();
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    std::vector<Atom> types;
    for (const std::string& name : split(typeText)) types.push_back(atom(display, name.c_str()));
    if (typeList || types.size() > 3) setAtoms(display, window, "XdndTypeList", types);

    const Atom selection = atom(display, "XdndSelection");
    XSetSelectionOwner(display, selection, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, selection) != window) {
        std::fputs("pelto-test-drag-source: could not take XdndSelection\n", stderr);
        return 1;
    }
    std::printf("dragging 0x%lx\n", window);
    std::fflush(stdout);

    const Atom targets = atom(display, "TARGETS");
    std::signal(SIGALRM, [](int) { stopRequested = 1; });
    alarm(static_cast<unsigned>(seconds < 1 ? 1 : seconds));
    runEventLoop(display, [&](XEvent& event) {
        if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = None;
            if (request.target == targets) {
                std::vector<Atom> offered = types;
                offered.push_back(targets);
                XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered.data()),
                                static_cast<int>(offered.size()));
                reply.property = request.property;
            } else {
                for (Atom type : types) {
                    if (type != request.target) continue;
                    const std::string data = uri + "\r\n";
                    XChangeProperty(display, request.requestor, request.property, request.target, 8,
                                    PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                                    static_cast<int>(data.size()));
                    reply.property = request.property;
                }
            }
            XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
            XFlush(display);
        }
        return true;
    });
    // A drag that ends leaves the selection with nobody.
    XSetSelectionOwner(display, selection, None, CurrentTime);
    XCloseDisplay(display);
    return 0;
}
