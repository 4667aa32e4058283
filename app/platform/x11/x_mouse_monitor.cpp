#include "app/platform/x11/x_mouse_monitor.hpp"

#include <X11/extensions/XInput2.h>

namespace pelto::platform::x11 {

XMouseMonitor::XMouseMonitor(XConnection& connection) : connection_(connection) {
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
}

XMouseMonitor::~XMouseMonitor() {
    if (handler_) select(false);
    connection_.removeListener(listenerId_);
}

void XMouseMonitor::select(bool on) {
    connection_.selectRootInputEvent(XI_RawButtonPress, on);
    connection_.selectRootInputEvent(XI_RawButtonRelease, on);
    connection_.selectRootInputEvent(XI_RawMotion, on);
}

void XMouseMonitor::install(std::function<void(const MouseEvent&)> handler) {
    if (!handler_ && handler) select(true);
    handler_ = std::move(handler);
}

void XMouseMonitor::remove() {
    if (handler_) select(false);
    handler_ = nullptr;
    leftDown_ = false;
}

void XMouseMonitor::onEvent(XEvent& event) {
    if (!handler_ || event.type != GenericEvent || !connection_.xinputOpcode() ||
        event.xcookie.extension != *connection_.xinputOpcode() || !event.xcookie.data) {
        return;
    }
    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    switch (event.xcookie.evtype) {
        case XI_RawButtonPress:
            if (raw->detail == 1) leftDown_ = true;
            break;
        case XI_RawButtonRelease:
            if (raw->detail == 1) {
                leftDown_ = false;
                auto handler = handler_;
                handler(MouseEvent{MouseEvent::Kind::leftUp, connection_.pointerPosition()});
            }
            break;
        case XI_RawMotion:
            if (leftDown_) {
                auto handler = handler_;
                handler(MouseEvent{MouseEvent::Kind::leftDragged, connection_.pointerPosition()});
            }
            break;
        default:
            break;
    }
}

}  // namespace pelto::platform::x11
