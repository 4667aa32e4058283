#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/platform/coordinate_space.hpp"
#include "app/platform/x11/x_atoms.hpp"

namespace pelto::platform::x11 {

// One Xlib connection with an event pump that any main loop can drive: watch
// fd() for input and call processPendingEvents(), then deliverNotifications().
// Services register listeners that take in the events they need; what the
// application must hear of is posted as a notification, delivered only by the
// pump, never from inside a query that happened to take the event in.
class XConnection {
public:
    // Null when the display cannot be opened.
    static std::unique_ptr<XConnection> open(const char* displayName = nullptr);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return display_; }
    ::Window root() const { return root_; }
    int fd() const;
    const XAtoms& atoms() const { return atoms_; }

    // Adds to the events this connection selects on the root window; every
    // service shares that one selection, so none may replace it.
    void selectRootEvents(long mask);
    // Takes back what selectRootEvents added: for a service that listens only
    // for a while. The caller knows no other service shares those bits.
    void deselectRootEvents(long mask);
    // The same for XInput2 events on the master devices of the root window.
    // Counted: an event stays selected until every service that asked for it
    // has let it go.
    void selectRootInputEvent(int xiEventType, bool on);
    // Names are cached: an atom means the same for the server's whole life.
    std::string atomName(Atom atom);

    // Reads every event that has already arrived, including those a round trip
    // left inside Xlib, and hands each to the listeners, then runs the
    // after-drain hooks. Never blocks. Called from inside a listener or hook,
    // it does nothing: events keep their order.
    void processPendingEvents();
    // Events are waiting to be read (a cheap check, no round trip).
    bool hasPendingEvents();

    using Listener = std::function<void(XEvent&)>;
    int addListener(Listener listener);
    void removeListener(int id);
    int addAfterDrain(std::function<void()> hook);
    void removeAfterDrain(int id);

    // Queues something the application must hear of, in event order.
    void post(std::function<void()> notification);
    // Runs the queued notifications, oldest first, including any posted while
    // they run. A notification that throws is logged and the rest still run.
    void deliverNotifications();
    bool hasNotifications() const { return !notifications_.empty(); }
    // Told when a notification is queued, so the pump can come back for it.
    void setNotificationHook(std::function<void()> hook) { notificationHook_ = std::move(hook); }

    // The primary monitor's rectangle in root coordinates: the conversion every
    // value passes through. Recomputed by the screen reader.
    const CoordinateSpace& coordinates() const { return coordinates_; }
    void setCoordinates(const CoordinateSpace& space) { coordinates_ = space; }

    // The pointer in the global space (one round trip).
    Point pointerPosition();
    struct PointerState {
        Point position;
        bool leftButtonDown = false;
    };
    // The pointer and its left button (one round trip).
    PointerState pointerState();

    // XInput2's major opcode, or none without XInput 2.2.
    std::optional<int> xinputOpcode() const { return xinputOpcode_; }
    bool isInputEvent(const XEvent& event, int xiEventType) const;

private:
    explicit XConnection(Display* display);
    void drainOnce();
    void dispatch(XEvent& event);

    Display* display_;
    ::Window root_;
    XAtoms atoms_;
    std::unordered_map<Atom, std::string> atomNames_;
    std::map<int, Listener> listeners_;
    std::map<int, std::function<void()>> afterDrain_;
    int nextId_ = 1;
    long rootMask_ = 0;
    bool draining_ = false;
    std::map<int, int> xiSelections_;
    std::deque<std::function<void()>> notifications_;
    std::function<void()> notificationHook_;
    CoordinateSpace coordinates_;
    std::optional<int> xinputOpcode_;
};

// Catches X protocol errors raised by requests made while it lives, instead of
// letting Xlib end the process; errors of other connections still reach the
// handler that was there before. Windows of other programs can vanish at any
// moment, so every read of a foreign window runs inside one.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to answer everything sent so far; the first error
    // code seen, 0 when none.
    int sync();

private:
    friend int handleXError(Display*, XErrorEvent*);
    friend XErrorHandler foreignHandler();
    Display* display_;
    ErrorTrap* outer_;
    XErrorHandler displaced_ = nullptr;
    int error_ = 0;
};

}  // namespace pelto::platform::x11
