// Qt before Xlib: Xlib's macros (Status, None) break Qt's headers.
#include <QAbstractEventDispatcher>
#include <QThread>

#include "app/platform/x11/x_qt_pump.hpp"
#include "app/platform/x11/x_connection.hpp"

namespace pelto::platform::x11 {

XQtPump::XQtPump(XConnection& connection)
    : connection_(connection), notifier_(connection.fd(), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { pump(); });
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread())) {
        // The dispatcher can outlive this pump, so the destructor must cut this link.
        aboutToBlock_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            if (connection_.hasPendingEvents() || connection_.hasNotifications()) pump();
        });
    }
    connection_.setNotificationHook([this] { scheduleDelivery(); });
    // Catches notifications posted before the hook was set, which would otherwise have nothing to
    // announce them.
    if (connection_.hasNotifications()) scheduleDelivery();
    // Events already in Xlib's queue don't make the socket readable, so they are taken in now.
    connection_.processPendingEvents();
}

XQtPump::~XQtPump() {
    QObject::disconnect(aboutToBlock_);
    connection_.setNotificationHook(nullptr);
}

void XQtPump::pump() {
    connection_.processPendingEvents();
    connection_.deliverNotifications();
}

void XQtPump::scheduleDelivery() {
    // Several posts before the loop runs share one queued call.
    if (deliveryScheduled_) return;
    deliveryScheduled_ = true;
    // The notifier is the context: a pump gone before the call is never called.
    QMetaObject::invokeMethod(
        &notifier_,
        [this] {
            // Cleared before pumping, so that a notification posted during delivery can schedule
            // another call.
            deliveryScheduled_ = false;
            pump();
        },
        Qt::QueuedConnection);
}

}  // namespace pelto::platform::x11
