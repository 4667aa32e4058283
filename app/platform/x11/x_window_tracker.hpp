#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "app/platform/window_rules.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform::x11 {

// Keeps a picture of the managed client windows current from X events, so that
// reading it costs no round trip per window: a client is read again only after
// an event said it changed. With an EWMH window manager the clients and their
// stacking come from _NET_CLIENT_LIST_STACKING; without one, from the root
// window's children (XQueryTree).
class XWindowTracker {
public:
    explicit XWindowTracker(XConnection& connection);
    ~XWindowTracker();
    XWindowTracker(const XWindowTracker&) = delete;
    XWindowTracker& operator=(const XWindowTracker&) = delete;

    // Re-reads what the events taken in so far marked as changed. Called by the
    // queries, not after every event: a window dragged across the screen moves
    // sixty times a second, and nobody needs each of those positions.
    void refresh();
    // Something that can move a dock or a strut changed since the last refresh.
    bool strutsMayHaveChanged() const;

    // Client windows front to back, docks and other kinds included.
    const std::vector<::Window>& frontToBack() const { return order_; }
    const ClientFacts* facts(::Window window) const;
    std::optional<std::uint32_t> currentDesktop() const { return currentDesktop_; }
    ::Window activeWindow() const { return active_; }
    bool hasEwmhManager() const { return ewmh_; }

    // How many clients were read from the server since the tracker started.
    std::uint64_t clientReads() const { return clientReads_; }

    // Off, no event of the root's children or of any client is selected, and
    // the picture goes stale; on again, everything is read afresh at the next
    // refresh. On at first.
    void setListening(bool listening);
    bool isListening() const { return listening_; }

    // Whether a client that was on screen has been unmapped or destroyed since
    // the last call; the call clears it.
    bool takeWindowGone();

private:
    struct Entry {
        ClientFacts facts;
        ::Window topLevel = None;
        bool dirty = true;   // read everything again
        bool moved = false;  // only its position, size or mapping changed
    };

    void onEvent(XEvent& event);
    void markMoved(::Window topLevel);
    // Notes a window leaving the screen when it is, or frames, a shown client.
    void noteGone(::Window window);
    bool isWatchedProperty(Atom atom) const;
    void readRootState();
    void readList();
    bool readClient(::Window window, Entry& entry);
    bool readGeometry(::Window window, Entry& entry);
    // Mapping, position and size: the part of a read that moves change.
    bool readPlacement(::Window window, ClientFacts& facts, XWindowAttributes& attributes);
    ::Window topLevelOf(::Window window);

    XConnection& connection_;
    int listenerId_ = 0;
    std::map<::Window, Entry> clients_;
    std::vector<::Window> order_;
    bool rootDirty_ = true;
    bool listDirty_ = true;
    bool ewmh_ = false;
    std::optional<std::uint32_t> currentDesktop_;
    ::Window active_ = None;
    ::Window wmCheck_ = None;
    std::uint64_t clientReads_ = 0;
    bool windowGone_ = false;
    bool listening_ = true;
};

}  // namespace pelto::platform::x11
