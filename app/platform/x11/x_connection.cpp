#include "app/platform/x11/x_connection.hpp"

#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <vector>

#include "app/base/guarded_call.hpp"
#include "app/platform/x11/x_monitors.hpp"

namespace pelto::platform::x11 {
namespace {

// Xlib's error handler is one for the whole process, and Qt's own connection
// to the display shares it: only errors of our displays are ours to swallow.
std::vector<Display*> ourDisplays;
XErrorHandler previousHandler = nullptr;
ErrorTrap* currentTrap = nullptr;

bool isOurs(Display* display) {
    return std::find(ourDisplays.begin(), ourDisplays.end(), display) != ourDisplays.end();
}

// Upper bound on the cached atom names: drag sources name their own types, and
// a misbehaving one must not make the cache grow without end.
constexpr std::size_t kMaxCachedAtomNames = 4096;

// Frees an XInput2 event's data on every path out of its handling.
struct CookieData {
    Display* display;
    XGenericEventCookie* cookie;
    ~CookieData() {
        if (cookie) XFreeEventData(display, cookie);
    }
};

}  // namespace

int handleXError(Display* display, XErrorEvent* event);

// Whoever handled X errors before us: the handler found when our first display
// opened, or one a trap displaced because it was set after ours (Qt sets its
// own when its connection opens).
XErrorHandler foreignHandler() {
    for (ErrorTrap* trap = currentTrap; trap; trap = trap->outer_) {
        if (trap->displaced_ != handleXError) return trap->displaced_;
    }
    return previousHandler;
}

// Errors of our displays outside a trap come from requests whose outcome nobody
// waits for (selecting events on a window that just closed); they are dropped
// rather than ending the process, which is Xlib's default.
int handleXError(Display* display, XErrorEvent* event) {
    if (!isOurs(display)) {
        const XErrorHandler foreign = foreignHandler();
        return foreign ? foreign(display, event) : 0;
    }
    if (currentTrap && currentTrap->display_ == display && currentTrap->error_ == 0) {
        currentTrap->error_ = event->error_code;
    }
    return 0;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(currentTrap) {
    XSync(display_, False);
    // Ours may have been replaced since the display opened; a trap needs it.
    displaced_ = XSetErrorHandler(handleXError);
    currentTrap = this;
}

ErrorTrap::~ErrorTrap() {
    XSync(display_, False);
    currentTrap = outer_;
    XSetErrorHandler(displaced_);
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

XConnection::XConnection(Display* display)
    : display_(display), root_(DefaultRootWindow(display)), atoms_(XAtoms::intern(display)) {
    if (ourDisplays.empty()) previousHandler = XSetErrorHandler(handleXError);
    ourDisplays.push_back(display_);
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display_, "XInputExtension", &opcode, &event, &error)) {
        int major = 2, minor = 2;
        if (XIQueryVersion(display_, &major, &minor) == Success) xinputOpcode_ = opcode;
    }
}

XConnection::~XConnection() {
    XCloseDisplay(display_);
    ourDisplays.erase(std::find(ourDisplays.begin(), ourDisplays.end(), display_));
    if (ourDisplays.empty()) {
        const XErrorHandler current = XSetErrorHandler(previousHandler);
        // Someone installed a handler after ours; it stays.
        if (current != handleXError) XSetErrorHandler(current);
        previousHandler = nullptr;
    }
}

int XConnection::fd() const { return ConnectionNumber(display_); }

std::string XConnection::atomName(Atom atom) {
    if (atom == None) return {};
    if (auto found = atomNames_.find(atom); found != atomNames_.end()) return found->second;
    std::string out;
    {
        ErrorTrap trap(display_);
        char* name = XGetAtomName(display_, atom);
        if (name) {
            out = name;
            XFree(name);
        }
        if (trap.sync() != 0) return {};
    }
    if (atomNames_.size() >= kMaxCachedAtomNames) atomNames_.clear();
    atomNames_.emplace(atom, out);
    return out;
}

Point XConnection::pointerPosition() { return pointerState().position; }

XConnection::PointerState XConnection::pointerState() {
    ::Window rootReturn = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    return {coordinates_.toGlobal(Point{static_cast<double>(rootX), static_cast<double>(rootY)}),
            (mask & Button1Mask) != 0};
}

void XConnection::selectRootEvents(long mask) {
    rootMask_ |= mask;
    XSelectInput(display_, root_, rootMask_);
}

void XConnection::deselectRootEvents(long mask) {
    rootMask_ &= ~mask;
    XSelectInput(display_, root_, rootMask_);
}

void XConnection::selectRootInputEvent(int xiEventType, bool on) {
    if (!xinputOpcode_) return;
    int& users = xiSelections_[xiEventType];
    const bool wasSelected = users > 0;
    users = on ? users + 1 : std::max(0, users - 1);
    if ((users > 0) == wasSelected) return;
    std::vector<unsigned char> bits(XIMaskLen(XI_LASTEVENT), 0);
    for (const auto& [type, count] : xiSelections_) {
        if (count > 0) XISetMask(bits.data(), type);
    }
    // Master devices only: selecting every device would deliver each event twice.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(display_, root_, &mask, 1);
    XFlush(display_);
}

bool XConnection::isInputEvent(const XEvent& event, int xiEventType) const {
    return event.type == GenericEvent && xinputOpcode_ && event.xcookie.extension == *xinputOpcode_ &&
           event.xcookie.evtype == xiEventType;
}

bool XConnection::hasPendingEvents() {
    // Not XQLength: a round trip can leave events read off the socket but not
    // yet in Xlib's queue, where only this looks. It also sends what waits in
    // the output buffer, which must go out before the loop sleeps.
    return XPending(display_) > 0;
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
    // then queued without the socket becoming readable again: keep going until
    // nothing waits, or a socket watcher would miss them.
    do {
        drainOnce();
    } while (XPending(display_) > 0);
}

void XConnection::drainOnce() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        CookieData data{display_, nullptr};
        if (event.type == GenericEvent && XGetEventData(display_, &event.xcookie)) data.cookie = &event.xcookie;
        dispatch(event);
    }
    std::vector<std::function<void()>> hooks;
    for (const auto& [id, hook] : afterDrain_) hooks.push_back(hook);
    for (auto& hook : hooks) callGuarded(hook);
}

void XConnection::dispatch(XEvent& event) {
    // A listener may add or remove listeners; iterate over a snapshot of ids.
    std::vector<int> ids;
    for (const auto& [id, listener] : listeners_) ids.push_back(id);
    for (int id : ids) {
        auto found = listeners_.find(id);
        if (found == listeners_.end()) continue;
        auto listener = found->second;
        callGuarded([&] { listener(event); });
    }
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

void XConnection::post(std::function<void()> notification) {
    notifications_.push_back(std::move(notification));
    if (notificationHook_) notificationHook_();
}

void XConnection::deliverNotifications() {
    while (!notifications_.empty()) {
        auto notification = std::move(notifications_.front());
        notifications_.pop_front();
        callGuarded(notification);
    }
}



}  // namespace pelto::platform::x11
