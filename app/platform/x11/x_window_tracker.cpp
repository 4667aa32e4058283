/*
 * Keeps a cached picture of the windows on the screen, so that only what changed is read again
 * from the server. X events set dirty and moved flags or drop destroyed clients; refresh() later
 * does the reading. It goes from root state to window list to single clients, because the root
 * state decides where the list comes from and the list decides which clients exist. With a live
 * EWMH manager the list is the manager's own; without one it is the root's children. Turning
 * listening off forgets the clients, and turning it on marks the root state and the list for a
 * fresh read.
 */
#include "app/platform/x11/x_window_tracker.hpp"

#include <X11/Xatom.h>

#include <algorithm>
#include <utility>

#include "app/platform/x11/x_properties.hpp"

namespace pelto::platform::x11 {
namespace {

constexpr long kClientEvents = PropertyChangeMask | StructureNotifyMask;
// Substructure events cover every child of the root, including a manager's frames, which are not
// clients themselves.
constexpr long kRootEvents = PropertyChangeMask | SubstructureNotifyMask;

// A missing or short property counts as no extents. The values keep the property's order: left,
// right, top, bottom.
Extents extentsFrom(const std::optional<std::vector<long>>& values) {
    if (!values || values->size() < 4) return {};
    const auto& v = *values;
    return Extents{static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]),
                   static_cast<double>(v[3])};
}

}  // namespace

XWindowTracker::XWindowTracker(XConnection& connection) : connection_(connection) {
    // Selected before the first read, so that a change made in between arrives as an event instead
    // of being missed.
    connection_.selectRootEvents(kRootEvents);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    refresh();
}

XWindowTracker::~XWindowTracker() {
    connection_.removeListener(listenerId_);
}

// Null for an unknown window. Don't hold the pointer across events or a refresh: either can erase
// the entry, and readList() moves entries into a new map.
const ClientFacts* XWindowTracker::facts(::Window window) const {
    auto found = clients_.find(window);
    return found == clients_.end() ? nullptr : &found->second.facts;
}

// A reparenting manager moves its frame, and the event then names the frame, not the client. With
// client 20 inside frame 10, an event for 10 marks 20 as moved.
void XWindowTracker::markMoved(::Window topLevel) {
    for (auto& [window, entry] : clients_) {
        if (entry.topLevel == topLevel || window == topLevel) entry.moved = true;
    }
}

// Goes by the facts of the last read, so a window that was not viewable then doesn't count. It
// must run before the client is erased.
void XWindowTracker::noteGone(::Window window) {
    for (const auto& [client, entry] : clients_) {
        if ((client == window || entry.topLevel == window) && entry.facts.viewable) {
            windowGone_ = true;
            return;
        }
    }
}

void XWindowTracker::setListening(bool listening) {
    if (listening == listening_) return;
    listening_ = listening;
    Display* display = connection_.display();
    if (listening) {
        connection_.selectRootEvents(kRootEvents);
        // Nothing is read here; the next refresh() does it.
        rootDirty_ = true;
        listDirty_ = true;
        return;
    }
    connection_.deselectRootEvents(kRootEvents);
    // Some clients may already be destroyed, and deselecting on those raises an error.
    ErrorTrap trap(display);
    for (const auto& [window, entry] : clients_) XSelectInput(display, window, NoEventMask);
    // Forgotten, so that listening again selects and reads every client anew.
    clients_.clear();
    order_.clear();
    windowGone_ = false;
    XFlush(display);
}

// Reading clears the flag, so several windows gone since the last call are reported once.
bool XWindowTracker::takeWindowGone() { return std::exchange(windowGone_, false); }

bool XWindowTracker::isWatchedProperty(Atom atom) const {
    // Programs touch other properties often (_NET_WM_USER_TIME at every key
    // press); only these change what the layer reports.
    const XAtoms& atoms = connection_.atoms();
    for (Atom watched : {atoms._NET_WM_WINDOW_TYPE, atoms._NET_WM_STATE, atoms._NET_WM_DESKTOP,
                         atoms._NET_FRAME_EXTENTS, atoms._GTK_FRAME_EXTENTS, atoms._NET_WM_PID,
                         atoms._NET_WM_WINDOW_OPACITY, atoms._NET_WM_STRUT_PARTIAL, atoms._NET_WM_STRUT,
                         atoms._NET_WM_NAME, atoms.WM_NAME}) {
        if (atom == watched) return true;
    }
    return false;
}

// Answers from the flags and the last facts alone, without asking the server, so it may say yes
// when nothing changed. A dirty or moved client matters if it is a dock or had a strut.
bool XWindowTracker::strutsMayHaveChanged() const {
    if (rootDirty_ || listDirty_) return true;
    for (const auto& [window, entry] : clients_) {
        if ((entry.dirty || entry.moved) && (entry.facts.kind == WindowKind::dock || !entry.facts.strut.empty())) {
            return true;
        }
        // Never read yet: it may be a dock.
        if (entry.dirty && entry.topLevel == None) return true;
    }
    return false;
}

// Makes no requests: a burst of events about one window only sets the same flag again and costs
// one read at refresh().
void XWindowTracker::onEvent(XEvent& event) {
    const ::Window root = connection_.root();
    const XAtoms& atoms = connection_.atoms();
    switch (event.type) {
        case PropertyNotify: {
            const XPropertyEvent& e = event.xproperty;
            if (e.window == root) {
                if (e.atom == atoms._NET_CLIENT_LIST_STACKING ||
                    e.atom == atoms._NET_CLIENT_LIST) {
                    listDirty_ = true;
                } else if (e.atom == atoms._NET_CURRENT_DESKTOP ||
                           e.atom == atoms._NET_ACTIVE_WINDOW ||
                           e.atom == atoms._NET_SUPPORTING_WM_CHECK) {
                    rootDirty_ = true;
                }
            } else if (auto found = clients_.find(e.window); found != clients_.end() && isWatchedProperty(e.atom)) {
                found->second.dirty = true;
            }
            break;
        }
        case ConfigureNotify:
            markMoved(event.xconfigure.window);
            // A client's own StructureNotifyMask brings a second copy of the event, so only the
            // root's copy counts. It can mean a new stacking order, which without a manager is
            // known only from the window tree.
            if (!ewmh_ && event.xconfigure.event == root) listDirty_ = true;
            break;
        case MapNotify:
            markMoved(event.xmap.window);
            if (!ewmh_) listDirty_ = true;
            break;
        case UnmapNotify:
            noteGone(event.xunmap.window);
            markMoved(event.xunmap.window);
            if (!ewmh_) listDirty_ = true;
            break;
        case ReparentNotify:
            // A new frame: its top-level window changes, so read it all again.
            if (auto found = clients_.find(event.xreparent.window); found != clients_.end()) found->second.dirty = true;
            if (!ewmh_) listDirty_ = true;
            break;
        case DestroyNotify:
            // The manager's check window is gone, so the manager probably is too; the root state
            // is read again to find out.
            if (event.xdestroywindow.window == wmCheck_ && wmCheck_ != None) {
                wmCheck_ = None;
                rootDirty_ = true;
            }
            // Has to come before the erase below, which removes the facts it looks at.
            noteGone(event.xdestroywindow.window);
            if (clients_.erase(event.xdestroywindow.window) > 0) {
                order_.erase(std::remove(order_.begin(), order_.end(), event.xdestroywindow.window), order_.end());
            }
            if (!ewmh_) listDirty_ = true;
            break;
        case CreateNotify:
        case CirculateNotify:
            if (!ewmh_) listDirty_ = true;
            break;
        default:
            break;
    }
}

void XWindowTracker::readRootState() {
    Display* display = connection_.display();
    const XAtoms& atoms = connection_.atoms();
    const ::Window root = connection_.root();
    const bool hadEwmh = ewmh_;
    // The check window named by the root may no longer exist, and reading from it then raises an
    // error.
    ErrorTrap trap(display);
    // A live EWMH manager points _NET_SUPPORTING_WM_CHECK at a window that points
    // back at itself; a stale property left by a manager that died does not.
    ewmh_ = false;
    if (auto check = readLongs(display, root, atoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
        check && !check->empty()) {
        const ::Window child = static_cast<::Window>((*check)[0]);
        auto back = readLongs(display, child, atoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
        ewmh_ = back && !back->empty() && static_cast<::Window>((*back)[0]) == child;
        // A manager that quits leaves the root property behind; the end of
        // its check window is what tells.
        if (ewmh_ && child != wmCheck_) {
            wmCheck_ = child;
            // Brings the DestroyNotify that onEvent() waits for. It is selected once for each new
            // check window.
            XSelectInput(display, wmCheck_, StructureNotifyMask);
        }
    }
    // Cleared first, so that a property that has been removed doesn't leave its old value behind.
    currentDesktop_.reset();
    if (auto desktop = readLongs(display, root, atoms._NET_CURRENT_DESKTOP, XA_CARDINAL);
        desktop && !desktop->empty()) {
        currentDesktop_ = static_cast<std::uint32_t>((*desktop)[0]);
    }
    active_ = None;
    if (auto active = readLongs(display, root, atoms._NET_ACTIVE_WINDOW, XA_WINDOW);
        active && !active->empty()) {
        active_ = static_cast<::Window>((*active)[0]);
    }
    // Waits for the server to answer everything above; after any error the manager is treated as
    // absent.
    if (trap.sync() != 0) ewmh_ = false;
    // The list now comes from another source, so the old one can't be kept.
    if (ewmh_ != hadEwmh) listDirty_ = true;
    rootDirty_ = false;
}

void XWindowTracker::readList() {
    Display* display = connection_.display();
    const XAtoms& atoms = connection_.atoms();
    const ::Window root = connection_.root();
    std::vector<::Window> bottomToTop;
    if (ewmh_) {
        auto list = readLongs(display, root, atoms._NET_CLIENT_LIST_STACKING, XA_WINDOW);
        // The fallback lists windows in the order they were first mapped, so stacking is only
        // approximate with it.
        if (!list) list = readLongs(display, root, atoms._NET_CLIENT_LIST, XA_WINDOW);
        if (list) {
            for (long w : *list) bottomToTop.push_back(static_cast<::Window>(w));
        }
    } else {
        ::Window rootReturn = None, parent = None;
        ::Window* children = nullptr;
        unsigned int count = 0;
        // Children come bottom to top, the same order as the stacking list.
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
            bottomToTop.assign(children, children + count);
            if (children) XFree(children);
        }
    }
    std::map<::Window, Entry> kept;
    for (::Window window : bottomToTop) {
        auto found = clients_.find(window);
        if (found != clients_.end()) {
            // A known client keeps its facts and flags, so a change of the list alone doesn't make
            // it be read again. Its key stays in the old map, which the loop below needs.
            kept.emplace(window, std::move(found->second));
        } else {
            // Selected before the client's first read, so that no later change is missed.
            XSelectInput(display, window, kClientEvents);
            kept.emplace(window, Entry{});
        }
    }
    // Windows that left the list but still exist need not tell us more.
    for (const auto& [window, entry] : clients_) {
        if (!kept.count(window)) XSelectInput(display, window, NoEventMask);
    }
    clients_ = std::move(kept);
    // Stored top first: a list of 3, 5, 9 from the bottom becomes 9, 5, 3.
    order_.assign(bottomToTop.rbegin(), bottomToTop.rend());
    listDirty_ = false;
}

::Window XWindowTracker::topLevelOf(::Window window) {
    Display* display = connection_.display();
    const ::Window root = connection_.root();
    ::Window current = window;
    // Climbs until the parent is the root. For a client in a frame, the first step moves to the
    // frame and the second finds the root above it, so the frame is returned. A failed query or a
    // chain of more than 64 levels gives back the window itself.
    for (int depth = 0; depth < 64; ++depth) {
        ::Window rootReturn = None, parent = None;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == None) return current;
        current = parent;
    }
    return window;
}

bool XWindowTracker::readPlacement(::Window window, ClientFacts& facts, XWindowAttributes& attributes) {
    Display* display = connection_.display();
    // Counts attempts, full and geometry reads alike, including those that fail.
    ++clientReads_;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    ::Window child = None;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, often a frame, so the window's origin
    // is translated to root coordinates.
    if (!XTranslateCoordinates(display, window, connection_.root(), 0, 0, &x, &y, &child)) return false;
    facts.viewable = attributes.map_state == IsViewable;
    facts.geometry = Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(attributes.width),
                          static_cast<double>(attributes.height)};
    return true;
}

bool XWindowTracker::readClient(::Window window, Entry& entry) {
    Display* display = connection_.display();
    const XAtoms& atoms = connection_.atoms();
    ErrorTrap trap(display);
    // Filled apart from the entry, so that a read that fails halfway leaves the old facts whole
    // and a property that is gone falls back to its default.
    ClientFacts facts;
    XWindowAttributes attributes;
    if (!readPlacement(window, facts, attributes)) return false;
    const Atom atomType = XA_ATOM;
    // These bypass the manager or show nothing, so whatever type they claim is ignored.
    if (attributes.override_redirect || attributes.c_class == InputOnly) {
        facts.kind = WindowKind::other;
    } else if (auto types = readLongs(display, window, atoms._NET_WM_WINDOW_TYPE, atomType);
               types && !types->empty()) {
        // The first standard type decides; private ones before it are skipped.
        for (long type : *types) {
            const auto& known = atoms.windowTypes;
            const auto found = std::find(known.begin(), known.end(), static_cast<Atom>(type));
            if (found != known.end()) {
                // The position among the atoms is used as the index into kWindowTypes, so both
                // tables must keep the same order.
                facts.kind = kindOfType(kWindowTypes[found - known.begin()]);
                break;
            }
        }
    }
    if (auto states = readLongs(display, window, atoms._NET_WM_STATE, atomType)) {
        for (long state : *states) {
            const Atom a = static_cast<Atom>(state);
            if (a == atoms._NET_WM_STATE_HIDDEN) facts.hidden = true;
            if (a == atoms._NET_WM_STATE_FULLSCREEN) facts.fullscreen = true;
        }
    }
    if (auto desktop = readLongs(display, window, atoms._NET_WM_DESKTOP, XA_CARDINAL);
        desktop && !desktop->empty()) {
        // The cast keeps the low 32 bits: 0xFFFFFFFF, meaning all desktops, can arrive as -1 in a
        // 64-bit long and becomes 0xFFFFFFFF again.
        facts.desktop = static_cast<std::uint32_t>((*desktop)[0]);
    }
    facts.frameExtents = extentsFrom(readLongs(display, window, atoms._NET_FRAME_EXTENTS, XA_CARDINAL));
    facts.shadowExtents = extentsFrom(readLongs(display, window, atoms._GTK_FRAME_EXTENTS, XA_CARDINAL));
    if (auto pid = readLongs(display, window, atoms._NET_WM_PID, XA_CARDINAL); pid && !pid->empty()) {
        facts.pid = (*pid)[0];
    }
    if (auto opacity = readLongs(display, window, atoms._NET_WM_WINDOW_OPACITY, XA_CARDINAL);
        opacity && !opacity->empty()) {
        // Masked for the same reason: full opacity may arrive as -1 and must come out as
        // 4294967295.
        facts.opacity = static_cast<std::uint32_t>(static_cast<unsigned long>((*opacity)[0]) & 0xFFFFFFFFul);
    }
    // The partial strut wins where both are set. The length is not checked here: it is normally
    // twelve values for this one and four for the plain one.
    if (auto strut = readLongs(display, window, atoms._NET_WM_STRUT_PARTIAL, XA_CARDINAL)) {
        facts.strut = *strut;
    } else if (auto plain = readLongs(display, window, atoms._NET_WM_STRUT, XA_CARDINAL)) {
        facts.strut = *plain;
    }
    facts.title = readTitle(display, window, atoms._NET_WM_NAME, atoms.UTF8_STRING);
    const ::Window topLevel = topLevelOf(window);
    // Errors arrive late, so this waits for them. If the window died during any of the reads,
    // including the walk to its top level, the whole result is dropped.
    if (trap.sync() != 0) return false;
    entry.facts = std::move(facts);
    entry.topLevel = topLevel;
    entry.dirty = false;
    // A full read includes the placement, so a pending move is settled too.
    entry.moved = false;
    return true;
}

bool XWindowTracker::readGeometry(::Window window, Entry& entry) {
    ErrorTrap trap(connection_.display());
    // Starts from the known facts, as only visibility and geometry are replaced. The top level
    // stays as it was: a reparented client is marked dirty and gets the full read instead.
    ClientFacts facts = entry.facts;
    XWindowAttributes attributes;
    if (!readPlacement(window, facts, attributes) || trap.sync() != 0) return false;
    entry.facts = std::move(facts);
    entry.moved = false;
    return true;
}

void XWindowTracker::refresh() {
    if (!listening_) return;
    // Must come before the list check, since it can set listDirty_ when a manager appears or goes.
    if (rootDirty_) readRootState();
    if (listDirty_) readList();
    for (auto it = clients_.begin(); it != clients_.end();) {
        Entry& entry = it->second;
        // Dirty outranks moved; a client with neither flag costs no request.
        const bool ok = entry.dirty ? readClient(it->first, entry) : entry.moved ? readGeometry(it->first, entry) : true;
        if (!ok) {
            // Gone between the event and the read.
            order_.erase(std::remove(order_.begin(), order_.end(), it->first), order_.end());
            it = clients_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pelto::platform::x11
