#pragma once

#include <chrono>
#include <vector>

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "app/shell/analytics.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/support/http_recorder.hpp"

namespace pelto::testing {

// Analytics switched on and aimed at a loopback collector, and the signals
// that reached it.
struct AnalyticsCollector {
    HttpRecorder collector;
    shell::Analytics analytics{[this] {
        return shell::AnalyticsConfiguration{QUrl(QString::fromStdString(collector.url("/collect"))), "pelto-test"};
    }};

    AnalyticsCollector() { analytics.configure(true); }

    // Waits until `count` signals have arrived. Signals sent one right after
    // another may arrive in any order, so a test that reads their order waits
    // for each in turn.
    bool awaitSignals(std::size_t count) {
        return runEventsUntil([&] { return collector.requestCount() >= count; });
    }

    // Every signal received so far, once those on their way have arrived.
    std::vector<QJsonObject> received() {
        deliverPostedEvents();
        EXPECT_TRUE(runEventsUntil([&] { return !analytics.hasUnanswered(); })) << "signals still on their way";
        std::vector<QJsonObject> bodies;
        for (const auto& request : collector.requests())
            bodies.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object());
        return bodies;
    }
};

}  // namespace pelto::testing
