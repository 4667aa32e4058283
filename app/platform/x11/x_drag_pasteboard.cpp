// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include "app/platform/platform_events.hpp"

#include "app/platform/x11/x_drag_pasteboard.hpp"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include "app/platform/x11/x_properties.hpp"

namespace pelto::platform::x11 {

XDragPasteboard::XDragPasteboard(XConnection& connection, PlatformEvents& events)
    : connection_(connection), events_(events) {
    Display* display = connection_.display();
    int errorBase = 0;
    if (XFixesQueryExtension(display, &fixesEventBase_, &errorBase)) {
        // Only explicit ownership changes are selected, not the loss of the selection when its
        // owner's window or client goes away.
        XFixesSelectSelectionInput(display, connection_.root(), connection_.atoms().XdndSelection,
                                   XFixesSetSelectionOwnerNotifyMask);
    } else {
        fixesEventBase_ = -1;
    }
    // An unmapped window of our own to receive the answers to TARGETS requests.
    requestor_ = XCreateSimpleWindow(display, connection_.root(), -10, -10, 1, 1, 0, 0, 0);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    // Nothing after the selection request waits for a reply, so it is pushed out now; left in
    // Xlib's buffer, it would let a drag begin unnoticed.
    XFlush(display);
}

XDragPasteboard::~XDragPasteboard() {
    connection_.removeListener(listenerId_);
    XDestroyWindow(connection_.display(), requestor_);
    XFlush(connection_.display());
}

long XDragPasteboard::changeCount() {
    // Takes in waiting events first, so a drag that has just begun can be counted without a turn
    // of the event loop.
    connection_.processPendingEvents();
    return changeCount_;
}

std::vector<std::string> XDragPasteboard::types() {
    connection_.processPendingEvents();
    return types_;
}

std::vector<std::string> XDragPasteboard::namesOf(const std::vector<long>& atoms) {
    const XAtoms& known = connection_.atoms();
    std::vector<std::string> names;
    for (long value : atoms) {
        const Atom atom = static_cast<Atom>(value);
        // Selection housekeeping targets say nothing about the content.
        if (atom == known.TARGETS || atom == known.TIMESTAMP || atom == known.MULTIPLE || atom == known.DELETE ||
            atom == known.SAVE_TARGETS) {
            continue;
        }
        std::string name = connection_.atomName(atom);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

void XDragPasteboard::ownerChanged(::Window owner, Time time) {
    // The selection was given up, not taken: the last drag's count and types stay as they are.
    if (owner == None) return;
    Display* display = connection_.display();
    std::optional<std::vector<long>> list;
    {
        // The owner's window belongs to another client and may vanish before it is read; an error
        // then discards the list and the TARGETS request follows.
        ErrorTrap trap(display);
        list = readLongs(display, owner, connection_.atoms().XdndTypeList, XA_ATOM);
        if (trap.sync() != 0) list.reset();
    }
    if (list && !list->empty()) {
        typesKnown(namesOf(*list));
        return;
    }
    // The answer comes later as a SelectionNotify to requestor_, where onEvent finishes the work;
    // until then the count stands still. The time passed is that of the ownership change, which
    // ties the request to this drag.
    XConvertSelection(display, connection_.atoms().XdndSelection, connection_.atoms().TARGETS,
                      connection_.atoms().PELTO_DRAG_TARGETS, requestor_, time);
    XFlush(display);
}

void XDragPasteboard::typesKnown(std::vector<std::string> types) {
    // The count moves only now: whoever sees a new count must find its types
    // beside it, or a drag judged on an empty list would be missed for good.
    ++changeCount_;
    types_ = std::move(types);
    // Count and types are copied into the closure, so the signal carries this drag's values even
    // if another drag begins before it runs.
    connection_.post([events = &events_, count = changeCount_, types = types_] {
        emit events->dragStarted(count, types);
    });
}

void XDragPasteboard::onEvent(XEvent& event) {
    if (fixesEventBase_ >= 0 && event.type == fixesEventBase_ + XFixesSelectionNotify) {
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notify.selection == connection_.atoms().XdndSelection) ownerChanged(notify.owner, notify.selection_timestamp);
        return;
    }
    if (event.type == SelectionNotify && event.xselection.requestor == requestor_) {
        std::vector<std::string> names;
        // None means the request for TARGETS was refused. The drag is still counted, with an empty
        // type list.
        if (event.xselection.property != None) {
            Display* display = connection_.display();
            ErrorTrap trap(display);
            if (auto atoms = readLongs(display, requestor_, event.xselection.property, XA_ATOM)) {
                names = namesOf(*atoms);
            }
            // The selection protocol leaves it to the requestor to delete the property once read,
            // which frees it for the next answer.
            XDeleteProperty(display, requestor_, event.xselection.property);
        }
        typesKnown(std::move(names));
    }
}

}  // namespace pelto::platform::x11
