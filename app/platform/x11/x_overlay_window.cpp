#include "app/platform/x11/x_overlay_window.hpp"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <string>

#include "app/platform/x11/x_monitors.hpp"

namespace pelto::platform {

std::unique_ptr<OverlayWindowSystem> openOverlayWindowSystem() {
    auto connection = x11::XConnection::open();
    if (!connection) return nullptr;
    return std::make_unique<x11::XOverlayWindow>(std::move(connection));
}

}  // namespace pelto::platform

namespace pelto::platform::x11 {

XOverlayWindow::XOverlayWindow(std::unique_ptr<XConnection> connection)
    : owned_(std::move(connection)), connection_(*owned_), pump_(connection_) {
    Display* display = connection_.display();
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const auto intern = [display](const char* name) { return XInternAtom(display, name, False); };
    atoms_ = {intern(selection.c_str()),          intern("_NET_WM_DESKTOP"),
              intern("_NET_WM_STATE"),            intern("_NET_WM_STATE_ABOVE"),
              intern("_NET_WM_STATE_STICKY"),     intern("_NET_WM_STATE_SKIP_TASKBAR"),
              intern("_NET_WM_STATE_SKIP_PAGER")};
    int errorBase = 0;
    if (XFixesQueryExtension(display, &fixesEventBase_, &errorBase)) {
        XFixesSelectSelectionInput(display, connection_.root(), atoms_.compositorSelection,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
    } else {
        fixesEventBase_ = -1;
    }
    int shapeEvent = 0, shapeError = 0;
    hasShape_ = XShapeQueryExtension(display, &shapeEvent, &shapeError);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    XFlush(display);
}

XOverlayWindow::~XOverlayWindow() { connection_.removeListener(listenerId_); }

void XOverlayWindow::onEvent(XEvent& event) {
    if (coversKept(event)) {
        raiseKept();
        return;
    }
    if (fixesEventBase_ < 0 || event.type != fixesEventBase_ + XFixesSelectionNotify) return;
    const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    if (notify.selection != atoms_.compositorSelection) return;
    // Queued, so that receivers never run inside whatever drained the event.
    QMetaObject::invokeMethod(this, &XOverlayWindow::compositorChanged, Qt::QueuedConnection);
}

bool XOverlayWindow::coversKept(const XEvent& event) const {
    const auto ours = [this](::Window window) { return std::find(kept_.begin(), kept_.end(), window) != kept_.end(); };
    // Menus and tooltips bypass the manager too; they may stand above the pets.
    switch (event.type) {
        case MapNotify:
            // A window mapped comes up on top of every sibling.
            return event.xmap.event == connection_.root() && !event.xmap.override_redirect && !ours(event.xmap.window);
        case ConfigureNotify:
            // Only a window right above one of ours can have come up over it:
            // the ones above that were already there when ours were raised.
            return event.xconfigure.event == connection_.root() && !event.xconfigure.override_redirect &&
                   !ours(event.xconfigure.window) && ours(event.xconfigure.above);
        case CirculateNotify:
            return event.xcirculate.event == connection_.root() && event.xcirculate.place == PlaceOnTop &&
                   !ours(event.xcirculate.window);
        default:
            return false;
    }
}

void XOverlayWindow::raiseKept() {
    Display* display = connection_.display();
    // A window that went meanwhile needs no raising; the handler drops its error.
    for (const WindowId window : kept_) XRaiseWindow(display, window);
    XFlush(display);
}

void XOverlayWindow::keepOnTop(WindowId window, bool keep) {
    const bool wasKeeping = !kept_.empty();
    std::erase(kept_, window);
    if (keep) kept_.push_back(window);
    // Structure events of every top-level window only while an overlay shows:
    // a hidden stage has nothing to keep on top and need not wake for them.
    if (kept_.empty() == !wasKeeping) return;
    if (kept_.empty()) {
        connection_.deselectRootEvents(SubstructureNotifyMask);
    } else {
        connection_.selectRootEvents(SubstructureNotifyMask);
        raiseKept();
    }
    XFlush(connection_.display());
}

CoordinateSpace XOverlayWindow::coordinates() {
    const std::vector<XMonitor> monitors = readMonitors(connection_);
    return monitors.empty() ? CoordinateSpace() : CoordinateSpace(monitors.front().root);
}

bool XOverlayWindow::hasCompositor() {
    return XGetSelectionOwner(connection_.display(), atoms_.compositorSelection) != None;
}

void XOverlayWindow::prepare(WindowId window) {
    Display* display = connection_.display();
    ErrorTrap trap(display);
    const long allDesktops = 0xFFFFFFFFL;
    XChangeProperty(display, window, atoms_.desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&allDesktops), 1);
    const Atom states[] = {atoms_.above, atoms_.sticky, atoms_.skipTaskbar, atoms_.skipPager};
    XChangeProperty(display, window, atoms_.state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 4);
}

void XOverlayWindow::placeOnAllDesktops(WindowId window) {
    Display* display = connection_.display();
    ErrorTrap trap(display);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = atoms_.desktop;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 0xFFFFFFFFL;
    message.xclient.data.l[1] = 2;  // a pager-like request: the user asked for it
    XSendEvent(display, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    // Openbox and others keep taskbar and pager hints from before the map, but
    // some window managers reset the state list when they take the window.
    XEvent state{};
    state.xclient.type = ClientMessage;
    state.xclient.window = window;
    state.xclient.message_type = atoms_.state;
    state.xclient.format = 32;
    state.xclient.data.l[0] = 1;  // add
    state.xclient.data.l[1] = static_cast<long>(atoms_.skipTaskbar);
    state.xclient.data.l[2] = static_cast<long>(atoms_.skipPager);
    state.xclient.data.l[3] = 2;
    XSendEvent(display, connection_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &state);
}

void XOverlayWindow::setRegion(WindowId window, int kind, const std::vector<PixelRect>* region) {
    Display* display = connection_.display();
    if (fixesEventBase_ < 0) return;
    // Sent with every paint that changes it, so no round trip waits for the
    // answer: the only error it can meet is a window that just went, which
    // needs no region, and the connection's handler drops it.
    if (!region) {
        XFixesSetWindowShapeRegion(display, window, kind, 0, 0, None);
        XFlush(display);
        return;
    }
    std::vector<XRectangle> rects;
    rects.reserve(region->size());
    for (const PixelRect& r : *region) {
        if (r.width <= 0 || r.height <= 0) continue;
        rects.push_back(XRectangle{static_cast<short>(r.x), static_cast<short>(r.y),
                                   static_cast<unsigned short>(r.width), static_cast<unsigned short>(r.height)});
    }
    const XserverRegion shape = XFixesCreateRegion(display, rects.data(), static_cast<int>(rects.size()));
    XFixesSetWindowShapeRegion(display, window, kind, 0, 0, shape);
    XFixesDestroyRegion(display, shape);
    XFlush(display);
}

void XOverlayWindow::setInputRegion(WindowId window, const std::vector<PixelRect>& region) {
    setRegion(window, ShapeInput, &region);
}

void XOverlayWindow::setBoundingRegion(WindowId window, const std::optional<std::vector<PixelRect>>& region) {
    if (!hasShape_) return;
    setRegion(window, ShapeBounding, region ? &*region : nullptr);
}

}  // namespace pelto::platform::x11
