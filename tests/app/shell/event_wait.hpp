#pragma once

#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace pelto::testing {

// Runs the event loop until `done` holds or `timeout` passes; whether it held.
// For answers from real loopback servers, which arrive through the loop.
inline bool runEventsUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for `span`, so that whatever should not happen has had
// its chance to.
inline void runEventsFor(std::chrono::milliseconds span) {
    runEventsUntil([] { return false; }, span);
}

}  // namespace pelto::testing
