// pelto-test-drag-source: an item to drag a file or link from with the XDND
// protocol, as a file manager offers one.
//   pelto-test-drag-source [--at X,Y] [--uri URI] [--types T1,T2,...] [--type-list]
//                          [--seconds N]
// It shows a 60x60 item centred on the root point X,Y (default 50,50) and prints
// "ready 0x<id>". Pressing the left button on it and moving starts the drag: it
// takes XdndSelection, keeps the pointer, prints "dragging", tells the
// drop-aware window under the pointer (XdndEnter, XdndPosition), prints
// "accepted" each time that target starts to accept, drops there on release
// when the target accepted, and serves the data to whoever asks. The
// protocol asks for XdndTypeList only with more than three types; --type-list
// sets it anyway. It gives up after N whole seconds (default 5) or on SIGTERM,
// and prints "dropped" or "cancelled" at the end.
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

constexpr long kXdndVersion = 5;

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

class DragSource {
public:
    DragSource(Display* display, int x, int y, std::string uri, std::vector<Atom> types, bool typeList)
        : display_(display), root_(DefaultRootWindow(display)), uri_(std::move(uri)), types_(std::move(types)) {
        // Override-redirect: the item sits exactly where asked and no window
        // manager lists it as an application window.
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0x3070c0;
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | StructureNotifyMask;
        window_ = XCreateWindow(display_, root_, x - 30, y - 30, 60, 60, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        if (typeList || types_.size() > 3) setAtoms(display_, window_, "XdndTypeList", types_);
        XMapRaised(display_, window_);
    }

    Window window() const { return window_; }
    bool dropped() const { return dropped_; }

    // False once the drag is over.
    bool handle(XEvent& event) {
        switch (event.type) {
            case MapNotify:
                if (event.xmap.window == window_) {
                    std::printf("ready 0x%lx\n", window_);
                    std::fflush(stdout);
                }
                return true;
            case ButtonPress:
                pressed_ = event.xbutton.button == Button1;
                return true;
            case MotionNotify:
                if (!dragging_) return !pressed_ || start(event.xmotion.time);
                moveTo(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.time);
                return true;
            case ButtonRelease:
                if (event.xbutton.button != Button1) return true;
                if (!dragging_) {
                    pressed_ = false;
                    return true;
                }
                return release(event.xbutton.time);
            case SelectionRequest:
                serve(event.xselectionrequest);
                return true;
            case ClientMessage:
                return message(event.xclient);
            default:
                return true;
        }
    }

    void finish(const char* how) {
        if (!dragging_) return;
        if (target_ != None && !dropped_) send(target_, "XdndLeave", {static_cast<long>(window_), 0, 0, 0, 0});
        XUngrabPointer(display_, CurrentTime);
        XSetSelectionOwner(display_, atom(display_, "XdndSelection"), None, CurrentTime);
        XSync(display_, False);
        std::printf("%s\n", how);
        std::fflush(stdout);
    }

private:
    // The press on the item already holds the pointer for us; the explicit grab
    // keeps it, with the events a drag needs, wherever the pointer goes.
    bool start(Time time) {
        XSetSelectionOwner(display_, atom(display_, "XdndSelection"), window_, time);
        const int grab = XGrabPointer(display_, window_, False, ButtonMotionMask | ButtonReleaseMask, GrabModeAsync,
                                      GrabModeAsync, None, None, time);
        XSync(display_, False);
        if (grab != GrabSuccess || XGetSelectionOwner(display_, atom(display_, "XdndSelection")) != window_) {
            std::fputs("pelto-test-drag-source: could not start the drag\n", stderr);
            return false;
        }
        dragging_ = true;
        std::printf("dragging 0x%lx\n", window_);
        std::fflush(stdout);
        return true;
    }

    // The drop-aware window under a root point: the first window with XdndAware
    // on the way down from the root (a client inside its manager's frame).
    Window awareWindowAt(int x, int y) {
        Window current = root_;
        for (int depth = 0; depth < 32; ++depth) {
            Window child = None;
            int cx = 0, cy = 0;
            if (!XTranslateCoordinates(display_, root_, current, x, y, &cx, &cy, &child) || child == None) {
                return None;
            }
            if (isAware(child)) return child;
            current = child;
        }
        return None;
    }

    bool isAware(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool aware = XGetWindowProperty(display_, window, atom(display_, "XdndAware"), 0, 1, False, XA_ATOM,
                                              &type, &format, &count, &after, &data) == Success &&
                           type == XA_ATOM && count == 1;
        if (data) XFree(data);
        return aware;
    }

    void send(Window to, const char* name, const std::vector<long>& values) {
        XClientMessageEvent message{};
        message.type = ClientMessage;
        message.window = to;
        message.message_type = atom(display_, name);
        message.format = 32;
        for (std::size_t i = 0; i < 5 && i < values.size(); ++i) message.data.l[i] = values[i];
        XSendEvent(display_, to, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
        XFlush(display_);
    }

    void moveTo(int x, int y, Time time) {
        const Window target = awareWindowAt(x, y);
        if (target != target_) {
            if (target_ != None) send(target_, "XdndLeave", {static_cast<long>(window_), 0, 0, 0, 0});
            target_ = target;
            accepted_ = false;
            if (target_ != None) {
                std::vector<long> enter{static_cast<long>(window_), kXdndVersion << 24 | (types_.size() > 3 ? 1 : 0)};
                for (std::size_t i = 0; i < 3; ++i) enter.push_back(i < types_.size() ? static_cast<long>(types_[i]) : 0);
                send(target_, "XdndEnter", enter);
            }
        }
        if (target_ != None) {
            send(target_, "XdndPosition", {static_cast<long>(window_), 0, static_cast<long>(x) << 16 | y,
                                           static_cast<long>(time), static_cast<long>(atom(display_, "XdndActionCopy"))});
        }
    }

    bool release(Time time) {
        if (target_ == None || !accepted_) return false;
        send(target_, "XdndDrop", {static_cast<long>(window_), 0, static_cast<long>(time), 0, 0});
        dropped_ = true;
        return true;  // until XdndFinished
    }

    bool message(const XClientMessageEvent& message) {
        if (message.message_type == atom(display_, "XdndStatus")) {
            const bool accepted = (message.data.l[1] & 1) != 0;
            // Said once this program knows: a release from now on drops.
            if (accepted && !accepted_) {
                std::puts("accepted");
                std::fflush(stdout);
            }
            accepted_ = accepted;
            return true;
        }
        return message.message_type != atom(display_, "XdndFinished");
    }

    void serve(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        if (request.target == atom(display_, "TARGETS")) {
            std::vector<Atom> offered = types_;
            offered.push_back(atom(display_, "TARGETS"));
            XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
            reply.property = request.property;
        } else {
            for (Atom type : types_) {
                if (type != request.target) continue;
                const std::string data = uri_ + "\r\n";
                XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
                reply.property = request.property;
            }
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    Display* display_;
    Window root_;
    Window window_ = None;
    std::string uri_;
    std::vector<Atom> types_;
    Window target_ = None;
    bool pressed_ = false;
    bool dragging_ = false;
    bool accepted_ = false;
    bool dropped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string uri = "file:///tmp/pelto-drag.txt", typeText = "text/uri-list,text/plain";
    int x = 50, y = 50;
    bool typeList = false;
    double seconds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--uri") { uri = value; ++i; }
        else if (arg == "--types") { typeText = value; ++i; }
        else if (arg == "--seconds") { seconds = std::atof(value); ++i; }
        else if (arg == "--type-list") { typeList = true; }
        else if (arg == "--at") { std::sscanf(value, "%d,%d", &x, &y); ++i; }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("pelto-test-drag-source: no display\n", stderr);
        return 1;
    }
    stopOnSignals();
    std::vector<Atom> types;
    for (const std::string& name : split(typeText)) types.push_back(atom(display, name.c_str()));
    DragSource source(display, x, y, uri, types, typeList);
    std::signal(SIGALRM, [](int) { stopRequested = 1; });
    alarm(static_cast<unsigned>(seconds < 1 ? 1 : seconds));
    runEventLoop(display, [&](XEvent& event) { return source.handle(event); });
    source.finish(source.dropped() ? "dropped" : "cancelled");
    XCloseDisplay(display);
    return 0;
}
