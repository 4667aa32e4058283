// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include "app/platform/platform_events.hpp"

#include "app/platform/x11/x_mouse_monitor.hpp"

#include <X11/extensions/XInput2.h>

#include "app/platform/drag_pasteboard.hpp"

namespace pelto::platform::x11 {

XMouseMonitor::XMouseMonitor(XConnection& connection, PlatformEvents& events)
    : connection_(connection), events_(events) {
    listenerId_ = connection_.addListener([this](XEvent& event) { onEvent(event); });
    hookId_ = connection_.addAfterDrain([this] { afterDrain(); });
    // The context object is the sender, not this monitor, so Qt won't cut the link when the
    // monitor dies; the destructor has to.
    started_ = QObject::connect(&events_, &PlatformEvents::dragStarted, &events_,
                                [this](long, const std::vector<std::string>& types) { dragStarted(types); });
}

XMouseMonitor::~XMouseMonitor() {
    QObject::disconnect(started_);
    stop();
    connection_.removeListener(listenerId_);
    connection_.removeAfterDrain(hookId_);
}

void XMouseMonitor::start() { running_ = true; }

// Events in the batch are dropped, but notifications already posted still go out.
void XMouseMonitor::stop() {
    if (!running_) return;
    running_ = false;
    follow(false);
    batch_.clear();
}

void XMouseMonitor::follow(bool on) {
    if (on == following_) return;
    following_ = on;
    connection_.selectRootInputEvent(XI_RawButtonRelease, on);
    connection_.selectRootInputEvent(XI_RawMotion, on);
}

void XMouseMonitor::dragStarted(const std::vector<std::string>& types) {
    if (!running_ || !offersFilesOrLinks(types)) return;
    follow(true);
    // Read after the selection: a release from now on comes as an event, and
    // one that came before shows in the button state.
    const XConnection::PointerState pointer = connection_.pointerState();
    // The button was released before the selection took effect, so no raw release will come.
    // Posting one here still ends the drag for receivers.
    if (!pointer.leftButtonDown) {
        follow(false);
        connection_.post([events = &events_, at = pointer.position] { emit events->mouseReleased(at); });
    }
}

void XMouseMonitor::onEvent(XEvent& event) {
    // Also drops what follows the release in the same drain: motion, motion, release, motion
    // leaves just motion and release in the batch.
    if (!following_) return;
    const bool release = connection_.isInputEvent(event, XI_RawButtonRelease);
    const bool motion = connection_.isInputEvent(event, XI_RawMotion);
    if (!(release || motion) || !event.xcookie.data) return;
    if (release) {
        // For a raw button event, detail is the button number. Releasing any button but the first
        // leaves the drag followed.
        if (static_cast<const XIRawEvent*>(event.xcookie.data)->detail != 1) return;
        batch_.push_back(Seen::release);
        follow(false);
    } else if (batch_.empty() || batch_.back() != Seen::motion) {
        // Many motions in a row are one move to wherever the pointer is now.
        batch_.push_back(Seen::motion);
    }
}

void XMouseMonitor::afterDrain() {
    if (batch_.empty()) return;
    // This asks the server, so it is done once after the drain rather than for each event.
    const Point at = connection_.pointerPosition();
    for (Seen seen : batch_) {
        // Captures the events object and plain values, not this, so a posted call doesn't depend
        // on the monitor still existing.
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
