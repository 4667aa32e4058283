#include "app/platform/x11/x_drag_pasteboard.hpp"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include "app/platform/x11/x_properties.hpp"

namespace pelto::platform::x11 {

XDragPasteboard::XDragPasteboard(XConnection& connection) : connection_(connection) {
    Display* display = connection_.display();
    int errorBase = 0;
    if (XFixesQueryExtension(display, &fixesEventBase_, &errorBase)) {
        XFixesSelectSelectionInput(display, connection_.root(), connection_.atom("XdndSelection"),
                                   XFixesSetSelectionOwnerNotifyMask);
    } else {
        fixesEventBase_ = -1;
    }
    // An unmapped window of our own to receive the answers to TARGETS requests.
    requestor_ = XCreateSimpleWindow(display, connection_.root(), -10, -10, 1, 1, 0, 0, 0);
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    XFlush(display);
}

XDragPasteboard::~XDragPasteboard() {
    connection_.removeListener(listenerId_);
    XDestroyWindow(connection_.display(), requestor_);
    XFlush(connection_.display());
}

long XDragPasteboard::changeCount() {
    connection_.processPendingEvents();
    return changeCount_;
}

std::vector<std::string> XDragPasteboard::types() {
    connection_.processPendingEvents();
    return types_;
}

std::vector<std::string> XDragPasteboard::namesOf(const std::vector<long>& atoms) {
    std::vector<std::string> names;
    for (long atom : atoms) {
        std::string name = connection_.atomName(static_cast<Atom>(atom));
        // Selection housekeeping targets say nothing about the content.
        if (name.empty() || name == "TARGETS" || name == "TIMESTAMP" || name == "MULTIPLE" || name == "DELETE" ||
            name == "SAVE_TARGETS") {
            continue;
        }
        names.push_back(std::move(name));
    }
    return names;
}

void XDragPasteboard::ownerChanged(::Window owner, Time time) {
    if (owner == None) return;
    Display* display = connection_.display();
    std::optional<std::vector<long>> list;
    {
        ErrorTrap trap(display);
        list = readLongs(display, owner, connection_.atom("XdndTypeList"), XA_ATOM);
        if (trap.sync() != 0) list.reset();
    }
    if (list && !list->empty()) {
        typesKnown(namesOf(*list));
        return;
    }
    XConvertSelection(display, connection_.atom("XdndSelection"), connection_.atom("TARGETS"),
                      connection_.atom("PELTO_DRAG_TARGETS"), requestor_, time);
    XFlush(display);
}

void XDragPasteboard::typesKnown(std::vector<std::string> types) {
    // The count moves only now: whoever sees a new count must find its types
    // beside it, or a drag judged on an empty list would be missed for good.
    ++changeCount_;
    types_ = std::move(types);
    if (onDragStart) {
        auto handler = onDragStart;
        handler(changeCount_, types_);
    }
}

void XDragPasteboard::onEvent(XEvent& event) {
    if (fixesEventBase_ >= 0 && event.type == fixesEventBase_ + XFixesSelectionNotify) {
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notify.selection == connection_.atom("XdndSelection")) ownerChanged(notify.owner, notify.selection_timestamp);
        return;
    }
    if (event.type == SelectionNotify && event.xselection.requestor == requestor_) {
        std::vector<std::string> names;
        if (event.xselection.property != None) {
            Display* display = connection_.display();
            ErrorTrap trap(display);
            if (auto atoms = readLongs(display, requestor_, event.xselection.property, XA_ATOM)) {
                names = namesOf(*atoms);
            }
            XDeleteProperty(display, requestor_, event.xselection.property);
        }
        typesKnown(std::move(names));
    }
}

}  // namespace pelto::platform::x11
