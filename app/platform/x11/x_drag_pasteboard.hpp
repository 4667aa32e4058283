#pragma once

#include "app/platform/drag_pasteboard.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform {
class PlatformEvents;
}

namespace pelto::platform::x11 {

// A drag starts when its source takes ownership of XdndSelection; XFixes tells
// every interested client when that happens. The offered types come from the
// source's XdndTypeList, or, for sources that keep three types or fewer only in
// their enter messages, from asking the selection for its TARGETS. The change
// count rises once the new drag's types are known, and dragStarted is posted.
class XDragPasteboard : public DragPasteboard {
public:
    XDragPasteboard(XConnection& connection, PlatformEvents& events);
    ~XDragPasteboard() override;

    long changeCount() override;
    std::vector<std::string> types() override;

private:
    void onEvent(XEvent& event);
    void ownerChanged(::Window owner, Time time);
    void typesKnown(std::vector<std::string> types);
    std::vector<std::string> namesOf(const std::vector<long>& atoms);

    XConnection& connection_;
    PlatformEvents& events_;
    int listenerId_ = 0;
    int fixesEventBase_ = -1;
    ::Window requestor_ = None;
    long changeCount_ = 0;
    std::vector<std::string> types_;
};

}  // namespace pelto::platform::x11
