#pragma once

#include <QMetaObject>
#include <QSocketNotifier>

// No Xlib here: its macros (Status, None, Bool) break Qt headers included later.
namespace pelto::platform::x11 {

class XConnection;

// Drives an XConnection from Qt's event loop: takes in events and then delivers
// the notifications they posted, on the main thread. The socket notifier covers
// events that arrive on the wire; but any round trip (reading idle time, a
// property) can pull events in without the socket becoming readable again, so
// the connection is also looked at each time the loop is about to sleep. A
// query that took events in posts their notifications; a queued call brings
// the pump back to deliver them.
class XQtPump {
public:
    explicit XQtPump(XConnection& connection);
    ~XQtPump();
    XQtPump(const XQtPump&) = delete;
    XQtPump& operator=(const XQtPump&) = delete;

private:
    void pump();
    void scheduleDelivery();

    XConnection& connection_;
    QSocketNotifier notifier_;
    QMetaObject::Connection aboutToBlock_;
    bool deliveryScheduled_ = false;
};

}  // namespace pelto::platform::x11
