#pragma once

#include <QMetaObject>
#include <QSocketNotifier>

// No Xlib here: its macros (Status, None, Bool) break Qt headers included later.
namespace pelto::platform::x11 {

class XConnection;

// Drives an XConnection from Qt's event loop. The socket notifier covers events
// that arrive on the wire; but any round trip (reading idle time, a property)
// can pull events into Xlib's own queue without the socket becoming readable
// again, so the queue is also emptied each time the loop is about to sleep.
class XQtPump {
public:
    explicit XQtPump(XConnection& connection);
    ~XQtPump();
    XQtPump(const XQtPump&) = delete;
    XQtPump& operator=(const XQtPump&) = delete;

private:
    XConnection& connection_;
    QSocketNotifier notifier_;
    QMetaObject::Connection aboutToBlock_;
};

}  // namespace pelto::platform::x11
