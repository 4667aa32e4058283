#pragma once

#include <QMetaObject>

#include <string>
#include <vector>

#include "app/platform/mouse_monitor.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform {
class PlatformEvents;
}

namespace pelto::platform::x11 {

// Raw XInput2 button and motion events reach every client that asks, whichever
// window has the pointer and even while another program grabs it (as a drag
// source does). They are asked for only from the start of a drag of files or
// links (the drag selection's new owner) to its button release: a client that
// selects raw motion for good wakes at every move of the mouse. Raw events
// carry no position, so the pointer is read once per batch of events taken in,
// and every release and drag of the batch is posted at it. Only relative motion
// produces raw motion: a pointer warped to an absolute position (as `xdotool
// mousemove` does) produces none.
class XMouseMonitor : public MouseMonitor {
public:
    XMouseMonitor(XConnection& connection, PlatformEvents& events);
    ~XMouseMonitor() override;

    void start() override;
    void stop() override;
    bool isRunning() const override { return running_; }

private:
    enum class Seen { release, motion };

    void dragStarted(const std::vector<std::string>& types);
    void follow(bool on);
    void onEvent(XEvent& event);
    void afterDrain();

    XConnection& connection_;
    PlatformEvents& events_;
    QMetaObject::Connection started_;
    int listenerId_ = 0;
    int hookId_ = 0;
    bool running_ = false;
    bool following_ = false;
    std::vector<Seen> batch_;
};

}  // namespace pelto::platform::x11
