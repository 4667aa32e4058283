// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include "app/platform/platform_events.hpp"

#include "app/platform/x11/x_desktop.hpp"

#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>

#include "app/platform/desktop_geometry.hpp"
#include "app/platform/toolkit_screens.hpp"
#include "app/platform/x11/x_monitors.hpp"
#include "app/platform/x11/x_properties.hpp"

namespace pelto::platform::x11 {
namespace {

// The window an event maps, unmaps or destroys; None for any other event.
::Window mappingChangeOf(const XEvent& event) {
    switch (event.type) {
        case MapNotify: return event.xmap.window;
        case UnmapNotify: return event.xunmap.window;
        case DestroyNotify: return event.xdestroywindow.window;
        default: return None;
    }
}

double secondsSince(std::chrono::steady_clock::time_point then) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
}

}  // namespace

XDesktop::XDesktop(XConnection& connection, PlatformEvents& events)
    : connection_(connection), events_(events), tracker_(connection), listeningSince_(std::chrono::steady_clock::now()) {
    Display* display = connection_.display();
    int errorBase = 0;
    if (XRRQueryExtension(display, &randrEventBase_, &errorBase)) {
        XRRSelectInput(display, connection_.root(),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    } else {
        randrEventBase_ = -1;
    }
    // Monitors defined by hand (`xrandr --setmonitor`, `--delmonitor`) raise no
    // RandR event at all, only a ConfigureNotify of the root window.
    connection_.selectRootEvents(StructureNotifyMask);
    int eventBase = 0;
    hasScreenSaver_ = XScreenSaverQueryExtension(display, &eventBase, &errorBase);
    connection_.selectRootInputEvent(XI_RawKeyPress, true);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    hookId_ = connection_.addAfterDrain([this] { afterDrain(); });
    lastStruts_ = strutSignature();
    readScreens();
    // The toolkit learns of monitors on a connection of its own, so a new
    // monitor's pixel ratio may come a little after the monitor itself.
    watchToolkitScreens(&toolkitWatch_, [this] { readScreens(); });
    // No key can have come later than the last input of any kind.
    listeningSince_ -= std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(userIdleSeconds()));
}

XDesktop::~XDesktop() {
    connection_.selectRootInputEvent(XI_RawKeyPress, false);
    connection_.removeListener(listenerId_);
    connection_.removeAfterDrain(hookId_);
}

void XDesktop::onEvent(XEvent& event) {
    if (connection_.isInputEvent(event, XI_RawKeyPress)) {
        lastKey_ = std::chrono::steady_clock::now();
        return;
    }
    if (randrEventBase_ >= 0 && event.type >= randrEventBase_ && event.type <= randrEventBase_ + RRNotify) {
        XRRUpdateConfiguration(&event);
        screensDirty_ = true;
        // Another monitor may now be plugged into a known connector.
        productNames_.clear();
    } else if (event.type == ConfigureNotify && event.xconfigure.window == connection_.root()) {
        screensDirty_ = true;
    } else if (event.type == PropertyNotify && event.xproperty.window == connection_.root() &&
               event.xproperty.atom == connection_.atoms()._NET_WORKAREA) {
        // The manager's answer to any strut, listed client or not.
        screensDirty_ = true;
    } else if (const ::Window shown = mappingChangeOf(event);
               shown != None && std::find(unlistedHolders_.begin(), unlistedHolders_.end(), shown) !=
                                    unlistedHolders_.end()) {
        screensDirty_ = true;
    }
}

void XDesktop::takeInEvents() {
    connection_.processPendingEvents();
    tracker_.refresh();
}

void XDesktop::afterDrain() {
    // Whatever stood on a window that just went must fall now, not at the
    // next look at the window list.
    if (tracker_.takeWindowGone()) connection_.post([events = &events_] { emit events->windowGone(); });
    // A dock that appears, moves or changes its strut changes visible frames;
    // not followed meanwhile, they are all read again when followed.
    if (tracker_.isListening()) {
        if (tracker_.strutsMayHaveChanged()) tracker_.refresh();
        std::vector<long> struts = strutSignature();
        if (struts != lastStruts_) {
            lastStruts_ = std::move(struts);
            screensDirty_ = true;
        }
    }
    if (screensDirty_) readScreens();
}

void XDesktop::followWindows(bool follow) {
    if (follow == tracker_.isListening()) return;
    tracker_.setListening(follow);
    if (!follow) return;
    // Whatever changed meanwhile: the tracker reads every client afresh, and
    // the struts and work area with it.
    takeInEvents();
    lastStruts_ = strutSignature();
    readScreens();
}

std::vector<long> XDesktop::strutSignature() const {
    std::vector<long> signature;
    for (::Window window : tracker_.frontToBack()) {
        const ClientFacts* facts = tracker_.facts(window);
        if (!facts || (facts->strut.empty() && facts->kind != WindowKind::dock)) continue;
        const Rect frame = visibleFrame(*facts);
        signature.insert(signature.end(), {static_cast<long>(window), facts->viewable ? 1L : 0L,
                                           static_cast<long>(frame.minX()), static_cast<long>(frame.minY()),
                                           static_cast<long>(frame.width()), static_cast<long>(frame.height())});
        signature.insert(signature.end(), facts->strut.begin(), facts->strut.end());
    }
    return signature;
}

std::vector<Rect> XDesktop::dockRectsInRoot() const {
    std::vector<Rect> docks;
    for (::Window window : tracker_.frontToBack()) {
        const ClientFacts* facts = tracker_.facts(window);
        if (facts && facts->kind == WindowKind::dock && facts->viewable) docks.push_back(visibleFrame(*facts));
    }
    return docks;
}

std::vector<StrutArea> XDesktop::unlistedStruts(Size root) {
    Display* display = connection_.display();
    const XAtoms& atoms = connection_.atoms();
    unlistedHolders_.clear();
    std::vector<StrutArea> struts;
    ErrorTrap trap(display);
    ::Window rootReturn = None, parent = None;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, connection_.root(), &rootReturn, &parent, &children, &count)) return struts;
    const std::vector<::Window> topLevels(children, children + count);
    if (children) XFree(children);
    for (const ::Window window : topLevels) {
        // A listed client's struts are the tracker's; its frame carries none.
        if (tracker_.facts(window)) continue;
        auto values = readLongs(display, window, atoms._NET_WM_STRUT_PARTIAL, XA_CARDINAL);
        if (!values) values = readLongs(display, window, atoms._NET_WM_STRUT, XA_CARDINAL);
        if (!values) continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) continue;
        unlistedHolders_.push_back(window);
        if (attributes.map_state != IsViewable) continue;
        for (const StrutArea& area : strutAreas(*values, root)) struts.push_back(area);
    }
    // A window gone between the list and the reads just holds no strut.
    trap.sync();
    return struts;
}

std::optional<Rect> XDesktop::workArea() {
    Display* display = connection_.display();
    ErrorTrap trap(display);
    const auto values = readLongs(display, connection_.root(), connection_.atoms()._NET_WORKAREA, XA_CARDINAL);
    if (trap.sync() != 0 || !values) return std::nullopt;
    // Four values per desktop.
    const std::size_t at = 4 * static_cast<std::size_t>(tracker_.currentDesktop().value_or(0));
    if (values->size() < at + 4) return std::nullopt;
    const Rect area{static_cast<double>((*values)[at]), static_cast<double>((*values)[at + 1]),
                    static_cast<double>((*values)[at + 2]), static_cast<double>((*values)[at + 3])};
    if (area.isEmpty()) return std::nullopt;
    return area;
}

void XDesktop::readScreens() {
    screensDirty_ = false;
    const std::vector<XMonitor> raw = readMonitors(connection_);
    const Size root = rootSize(connection_);
    std::vector<StrutArea> struts = unlistedStruts(root);
    for (::Window window : tracker_.frontToBack()) {
        const ClientFacts* client = tracker_.facts(window);
        if (!client || !client->viewable || client->strut.empty()) continue;
        for (const StrutArea& area : strutAreas(client->strut, root)) struts.push_back(area);
    }
    const std::optional<Rect> area = workArea();

    const CoordinateSpace space(raw.front().root);
    connection_.setCoordinates(space);
    std::vector<Monitor> monitors;
    for (const XMonitor& m : raw) {
        ScreenInfo info{m.name, displayNumberFor(m.name), space.toGlobal(m.root),
                        space.toGlobal(visibleFrameIn(m.root, struts, area, root)), productNameOf(m),
                        toolkitPixelRatio(m.name)};
        monitors.push_back({std::move(info), m.root});
    }
    const bool changed = monitors.size() != monitors_.size() ||
                         !std::equal(monitors.begin(), monitors.end(), monitors_.begin(),
                                     [](const Monitor& a, const Monitor& b) { return a.info == b.info; });
    const bool first = monitors_.empty();
    monitors_ = std::move(monitors);
    if (changed && !first) connection_.post([events = &events_] { emit events->screensChanged(); });
}

std::string XDesktop::productNameOf(const XMonitor& monitor) {
    // Names are read once per connector: the screens are read every second
    // while the pets show, and a monitor's name changes only with the monitor.
    for (const unsigned long output : monitor.outputs) {
        auto known = productNames_.find(output);
        if (known == productNames_.end()) known = productNames_.emplace(output, readProductName(connection_, output)).first;
        if (known->second) return *known->second;
    }
    return {};
}

const XDesktop::Monitor* XDesktop::monitor(std::uint32_t displayNumber) const {
    for (const Monitor& m : monitors_) {
        if (m.info.displayNumber == displayNumber) return &m;
    }
    return nullptr;
}

std::vector<ScreenInfo> XDesktop::screens() {
    // Every change of the monitors, the struts or the toolkit's pixel ratios
    // comes with an event, and the drain reads the screens again on it; the
    // query itself asks the server nothing.
    connection_.processPendingEvents();
    std::vector<ScreenInfo> out;
    for (const Monitor& m : monitors_) out.push_back(m.info);
    return out;
}

std::vector<DesktopWindow> XDesktop::windows() {
    takeInEvents();
    const CoordinateSpace& space = connection_.coordinates();
    std::vector<DesktopWindow> out;
    for (::Window window : tracker_.frontToBack()) {
        const ClientFacts* facts = tracker_.facts(window);
        if (!facts || !isListed(*facts, tracker_.currentDesktop())) continue;
        const Rect frame = space.toGlobal(visibleFrame(*facts));
        DesktopWindow entry;
        entry.id = window;
        entry.title = facts->title;
        entry.frame = frame;
        // Every window we list sits on the ordinary layer: docks, desktops and
        // menus are not listed at all.
        entry.record = WindowRecord{0, facts->pid, alphaFrom(facts->opacity), space.toWindowServer(frame)};
        out.push_back(std::move(entry));
    }
    return out;
}

std::optional<Rect> XDesktop::dock(std::uint32_t displayNumber) {
    takeInEvents();
    const Monitor* m = monitor(displayNumber);
    if (!m) return std::nullopt;
    const std::vector<Rect> docks = dockRectsInRoot();
    const std::optional<Rect> found = bottomDockOf(m->root, docks);
    if (!found) return std::nullopt;
    return connection_.coordinates().toGlobal(*found);
}

double XDesktop::userIdleSeconds() {
    if (!hasScreenSaver_) return 0;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return 0;
    double seconds = 0;
    if (XScreenSaverQueryInfo(connection_.display(), connection_.root(), info)) seconds = info->idle / 1000.0;
    XFree(info);
    return seconds;
}

double XDesktop::keyIdleSeconds() {
    connection_.processPendingEvents();
    // Before the first key we see, the best we know is that none came after the
    // last input before we began listening. Any key is also input, so never
    // less than the idle time.
    const double sinceKey = lastKey_ ? secondsSince(*lastKey_) : secondsSince(listeningSince_);
    return std::max(sinceKey, userIdleSeconds());
}

bool XDesktop::isFullscreen(std::uint32_t displayNumber) {
    takeInEvents();
    const Monitor* m = monitor(displayNumber);
    const ClientFacts* active = tracker_.facts(tracker_.activeWindow());
    if (!m || !active || !active->fullscreen || !isListed(*active, tracker_.currentDesktop())) return false;
    return visibleFrame(*active).intersection(m->root) == m->root;
}

}  // namespace pelto::platform::x11
