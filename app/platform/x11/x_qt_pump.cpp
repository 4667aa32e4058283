// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include <QAbstractEventDispatcher>
#include <QThread>

#include "app/platform/x11/x_qt_pump.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform::x11 {

XQtPump::XQtPump(XConnection& connection)
    : connection_(connection), notifier_(connection.fd(), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { connection_.processPendingEvents(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread())) {
        aboutToBlock_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            if (XQLength(connection_.display()) > 0) connection_.processPendingEvents();
        });
    }
    connection_.processPendingEvents();
}

XQtPump::~XQtPump() { QObject::disconnect(aboutToBlock_); }

}  // namespace pelto::platform::x11
