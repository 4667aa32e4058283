#include "app/platform/x11/x_connection.hpp"

#include <X11/extensions/XInput2.h>

#include "app/platform/x11/x_monitors.hpp"

namespace pelto::platform::x11 {
namespace {

ErrorTrap* currentTrap = nullptr;

}  // namespace

// Errors outside a trap come from requests whose outcome nobody waits for
// (selecting events on a window that just closed); they are dropped rather than
// ending the process, which is Xlib's default.
int handleXError(Display*, XErrorEvent* event) {
    if (currentTrap && currentTrap->error_ == 0) currentTrap->error_ = event->error_code;
    return 0;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(currentTrap) {
    XSync(display_, False);
    currentTrap = this;
}

ErrorTrap::~ErrorTrap() {
    XSync(display_, False);
    currentTrap = outer_;
}

int ErrorTrap::sync() {
    XSync(display_, False);
    return error_;
}

std::unique_ptr<XConnection> XConnection::open(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (!display) return nullptr;
    std::unique_ptr<XConnection> connection(new XConnection(display));
    // Pointer positions need the primary monitor even before anyone reads screens.
    connection->setCoordinates(CoordinateSpace(readMonitors(*connection).front().root));
    return connection;
}

XConnection::XConnection(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    XSetErrorHandler(handleXError);
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display_, "XInputExtension", &opcode, &event, &error)) {
        int major = 2, minor = 2;
        if (XIQueryVersion(display_, &major, &minor) == Success) xinputOpcode_ = opcode;
    }
}

XConnection::~XConnection() { XCloseDisplay(display_); }

int XConnection::fd() const { return ConnectionNumber(display_); }

Atom XConnection::atom(const char* name) {
    auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    const Atom value = XInternAtom(display_, name, False);
    atoms_.emplace(name, value);
    return value;
}

Point XConnection::pointerPosition() {
    ::Window rootReturn = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    return coordinates_.toGlobal(Point{static_cast<double>(rootX), static_cast<double>(rootY)});
}

void XConnection::selectRootEvents(long mask) {
    rootMask_ |= mask;
    XSelectInput(display_, root_, rootMask_);
}

void XConnection::selectRootInputEvent(int xiEventType, bool on) {
    if (!xinputOpcode_) return;
    xiMask_.resize(XIMaskLen(XI_LASTEVENT), 0);
    if (on) {
        XISetMask(xiMask_.data(), xiEventType);
    } else {
        XIClearMask(xiMask_.data(), xiEventType);
    }
    // Master devices only: selecting every device would deliver each event twice.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(xiMask_.size()), xiMask_.data()};
    XISelectEvents(display_, root_, &mask, 1);
    XFlush(display_);
}

std::string XConnection::atomName(Atom atom) {
    if (atom == None) return {};
    char* name = XGetAtomName(display_, atom);
    if (!name) return {};
    std::string out(name);
    XFree(name);
    return out;
}

void XConnection::processPendingEvents() {
    // A handler that asks the desktop something lands here again; the events
    // behind the one it handles wait for the outer drain, in their order.
    if (draining_) return;
    struct Draining {
        bool& flag;
        explicit Draining(bool& f) : flag(f) { flag = true; }
        ~Draining() { flag = false; }
    } draining(draining_);
    // Hooks may talk to the server, and its answers can bring events that are
    // then queued inside Xlib without the socket becoming readable again: keep
    // going until the queue is really empty, or a socket watcher would miss them.
    do {
        drainOnce();
    } while (XQLength(display_) > 0);
}

void XConnection::drainOnce() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        const bool cookie = event.type == GenericEvent && XGetEventData(display_, &event.xcookie);
        // A listener may add or remove listeners; iterate over a snapshot of ids.
        std::vector<int> ids;
        for (const auto& [id, listener] : listeners_) ids.push_back(id);
        for (int id : ids) {
            auto found = listeners_.find(id);
            if (found != listeners_.end()) {
                auto listener = found->second;
                listener(event);
            }
        }
        if (cookie) XFreeEventData(display_, &event.xcookie);
    }
    std::vector<std::function<void()>> hooks;
    for (const auto& [id, hook] : afterDrain_) hooks.push_back(hook);
    for (auto& hook : hooks) hook();
}

int XConnection::addListener(Listener listener) {
    listeners_.emplace(nextId_, std::move(listener));
    return nextId_++;
}

void XConnection::removeListener(int id) { listeners_.erase(id); }

int XConnection::addAfterDrain(std::function<void()> hook) {
    afterDrain_.emplace(nextId_, std::move(hook));
    return nextId_++;
}

void XConnection::removeAfterDrain(int id) { afterDrain_.erase(id); }

}  // namespace pelto::platform::x11
