#include "app/platform/x11/x_desktop.hpp"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>

#include "app/platform/desktop_geometry.hpp"

namespace pelto::platform::x11 {
namespace {

double secondsSince(std::chrono::steady_clock::time_point then) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
}

}  // namespace

XDesktop::XDesktop(XConnection& connection)
    : connection_(connection), tracker_(connection), listeningSince_(std::chrono::steady_clock::now()) {
    Display* display = connection_.display();
    int errorBase = 0;
    if (XRRQueryExtension(display, &randrEventBase_, &errorBase)) {
        XRRSelectInput(display, connection_.root(),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    } else {
        randrEventBase_ = -1;
    }
    int eventBase = 0;
    hasScreenSaver_ = XScreenSaverQueryExtension(display, &eventBase, &errorBase);
    connection_.selectRootInputEvent(XI_RawKeyPress, true);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    hookId_ = connection_.addAfterDrain([this] { afterDrain(); });
    lastStruts_ = strutSignature();
    readScreens();
}

XDesktop::~XDesktop() {
    connection_.removeListener(listenerId_);
    connection_.removeAfterDrain(hookId_);
}

void XDesktop::onEvent(XEvent& event) {
    if (event.type == GenericEvent && connection_.xinputOpcode() &&
        event.xcookie.extension == *connection_.xinputOpcode() && event.xcookie.evtype == XI_RawKeyPress) {
        lastKey_ = std::chrono::steady_clock::now();
        return;
    }
    if (randrEventBase_ >= 0 && event.type >= randrEventBase_ && event.type <= randrEventBase_ + RRNotify) {
        XRRUpdateConfiguration(&event);
        screensDirty_ = true;
    }
}

void XDesktop::afterDrain() {
    // A dock that appears, moves or changes its strut changes visible frames.
    std::vector<long> struts = strutSignature();
    if (struts != lastStruts_) {
        lastStruts_ = std::move(struts);
        screensDirty_ = true;
    }
    if (screensDirty_) readScreens();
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

void XDesktop::readScreens() {
    screensDirty_ = false;
    Display* display = connection_.display();
    const ::Window root = connection_.root();

    ::Window rootReturn = None;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, root, &rootReturn, &x, &y, &width, &height, &border, &depth);
    const Size rootSize{static_cast<double>(width), static_cast<double>(height)};

    struct Raw {
        std::string name;
        Rect rect;
        bool primary;
    };
    std::vector<Raw> raw;
    int count = 0;
    if (randrEventBase_ >= 0) {
        if (XRRMonitorInfo* infos = XRRGetMonitors(display, root, True, &count)) {
            for (int i = 0; i < count; ++i) {
                raw.push_back({connection_.atomName(infos[i].name),
                               Rect{static_cast<double>(infos[i].x), static_cast<double>(infos[i].y),
                                    static_cast<double>(infos[i].width), static_cast<double>(infos[i].height)},
                               infos[i].primary != 0});
            }
            XRRFreeMonitors(infos);
        }
    }
    if (raw.empty()) raw.push_back({"screen", Rect{0, 0, rootSize.width, rootSize.height}, true});

    std::vector<MonitorFacts> facts;
    for (const Raw& r : raw) facts.push_back({r.name, r.rect, r.primary});
    const std::vector<std::size_t> order = screenOrder(facts);

    std::vector<StrutArea> struts;
    for (::Window window : tracker_.frontToBack()) {
        const ClientFacts* client = tracker_.facts(window);
        if (!client || !client->viewable || client->strut.empty()) continue;
        for (const StrutArea& area : strutAreas(client->strut, rootSize)) struts.push_back(area);
    }

    const CoordinateSpace space(raw[order.front()].rect);
    connection_.setCoordinates(space);
    std::vector<Monitor> monitors;
    for (std::size_t index : order) {
        const Raw& r = raw[index];
        ScreenInfo info{r.name, displayNumberFor(r.name), space.toGlobal(r.rect),
                        space.toGlobal(visibleFrameOf(r.rect, struts))};
        monitors.push_back({std::move(info), r.rect});
    }
    const bool changed = monitors.size() != monitors_.size() ||
                         !std::equal(monitors.begin(), monitors.end(), monitors_.begin(),
                                     [](const Monitor& a, const Monitor& b) { return a.info == b.info; });
    const bool first = monitors_.empty();
    monitors_ = std::move(monitors);
    if (changed && !first && onScreensChanged) onScreensChanged();
}

const XDesktop::Monitor* XDesktop::monitor(std::uint32_t displayNumber) const {
    for (const Monitor& m : monitors_) {
        if (m.info.displayNumber == displayNumber) return &m;
    }
    return nullptr;
}

std::vector<ScreenInfo> XDesktop::screens() {
    connection_.processPendingEvents();
    // Monitors set with `xrandr --setmonitor` come and go without any event, so
    // every query reads them again (one round trip) and reports a difference.
    readScreens();
    std::vector<ScreenInfo> out;
    for (const Monitor& m : monitors_) out.push_back(m.info);
    return out;
}

std::vector<DesktopWindow> XDesktop::windows() {
    connection_.processPendingEvents();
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
    connection_.processPendingEvents();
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
    // Before the first key we have seen, all we know is that none came since we
    // began listening. Any key is also input, so never less than the idle time.
    const double sinceKey = lastKey_ ? secondsSince(*lastKey_) : secondsSince(listeningSince_);
    return std::max(sinceKey, userIdleSeconds());
}

bool XDesktop::isFullscreen(std::uint32_t displayNumber) {
    connection_.processPendingEvents();
    const Monitor* m = monitor(displayNumber);
    const ClientFacts* active = tracker_.facts(tracker_.activeWindow());
    if (!m || !active || !active->fullscreen || !isListed(*active, tracker_.currentDesktop())) return false;
    return visibleFrame(*active).intersection(m->root) == m->root;
}

}  // namespace pelto::platform::x11
