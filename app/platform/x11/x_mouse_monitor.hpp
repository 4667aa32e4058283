#pragma once

#include "app/platform/mouse_monitor.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform::x11 {

// Raw XInput2 button and motion events reach every client that asks, whichever
// window has the pointer and even while another program grabs it (as a drag
// source does). Raw events carry no position, so the pointer is read when one is
// reported. Only relative motion produces raw motion: a pointer warped to an
// absolute position (as `xdotool mousemove` does) produces none.
class XMouseMonitor : public MouseMonitor {
public:
    explicit XMouseMonitor(XConnection& connection);
    ~XMouseMonitor() override;

    void install(std::function<void(const MouseEvent&)> handler) override;
    void remove() override;

private:
    void onEvent(XEvent& event);
    void select(bool on);

    XConnection& connection_;
    int listenerId_ = 0;
    std::function<void(const MouseEvent&)> handler_;
    bool leftDown_ = false;
};

}  // namespace pelto::platform::x11
