// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include "app/platform/platform_events.hpp"

#include "app/platform/x11/x_mouse_monitor.hpp"

#include <X11/extensions/XInput2.h>

namespace pelto::platform::x11 {

XMouseMonitor::XMouseMonitor(XConnection& connection, PlatformEvents& events)
    : connection_(connection), events_(events) {
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    hookId_ = connection_.addAfterDrain([this] { afterDrain(); });
}

XMouseMonitor::~XMouseMonitor() {
    stop();
    connection_.removeListener(listenerId_);
    connection_.removeAfterDrain(hookId_);
}

void XMouseMonitor::select(bool on) {
    connection_.selectRootInputEvent(XI_RawButtonPress, on);
    connection_.selectRootInputEvent(XI_RawButtonRelease, on);
    connection_.selectRootInputEvent(XI_RawMotion, on);
}

void XMouseMonitor::start() {
    if (running_) return;
    running_ = true;
    select(true);
}

void XMouseMonitor::stop() {
    if (!running_) return;
    running_ = false;
    select(false);
    leftDown_ = false;
    batch_.clear();
}

void XMouseMonitor::onEvent(XEvent& event) {
    if (!running_) return;
    const bool press = connection_.isInputEvent(event, XI_RawButtonPress);
    const bool release = connection_.isInputEvent(event, XI_RawButtonRelease);
    const bool motion = connection_.isInputEvent(event, XI_RawMotion);
    if (!(press || release || motion) || !event.xcookie.data) return;
    if (press || release) {
        if (static_cast<const XIRawEvent*>(event.xcookie.data)->detail != 1) return;
        leftDown_ = press;
        if (release) batch_.push_back(Seen::release);
    } else if (leftDown_) {
        // Many motions in a row are one move to wherever the pointer is now.
        if (batch_.empty() || batch_.back() != Seen::motion) batch_.push_back(Seen::motion);
    }
}

void XMouseMonitor::afterDrain() {
    if (batch_.empty()) return;
    const Point at = connection_.pointerPosition();
    for (Seen seen : batch_) {
        connection_.post([events = &events_, seen, at] {
            if (seen == Seen::release) {
                emit events->mouseReleased(at);
            } else {
                emit events->dragMotion(at);
            }
        });
    }
    batch_.clear();
}

}  // namespace pelto::platform::x11
