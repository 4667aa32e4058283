#pragma once

#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QThread>

#include "tests/support/test_deadlines.hpp"

namespace pelto::testing {

// Runs the event loop until `done` holds or `timeout` passes; whether it held.
// For answers from real loopback servers, which arrive through the loop.
inline bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = reactionDeadline()) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Whether every network request made under `owner` has had its answer (or was
// dropped): what it sent has reached the server, and nothing is on its way.
inline bool requestsAnswered(const QObject& owner) {
    for (const QNetworkReply* reply : owner.findChildren<QNetworkReply*>()) {
        if (!reply->isFinished()) return false;
    }
    return true;
}

// Delivers what was posted to the loop already: the answers that code under
// test queued before the test looks for what did not happen.
inline void deliverPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace pelto::testing
