/*
 * Checks what AnalyticsClient, and the Analytics switch above it, really send, by letting them
 * post to an HttpRecorder and reading the recorded requests. Sending is asynchronous, so each test
 * runs the Qt event loop with runEventsUntil before it looks at the result. A client is
 * configured, then started, then given signals; those sent before the start or after a stop must
 * never arrive. To show that something did not arrive, the tests wait until no signal is left
 * unanswered and only then count.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "app/shell/analytics.hpp"
#include "app/shell/analytics_client.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/support/http_recorder.hpp"

namespace pelto::shell {
namespace {

using namespace std::chrono_literals;
using testing::HttpRecorder;
using testing::runEventsUntil;

// A body that is not a JSON object gives an empty object here, so it shows up in the tests as
// missing keys.
QJsonObject bodyOf(const HttpRecorder::Request& request) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

QUrl collectorURL(const HttpRecorder& collector) { return QUrl(QString::fromStdString(collector.url("/collect"))); }

TEST(AnalyticsClient, PostsOneJsonSignalWithNothingThatIdentifiesTheUser) {
    HttpRecorder collector;
    // A collector that hands out cookies must not get them back.
    collector.answer("/collect", 200, "", "text/plain", {{"Set-Cookie", "visitor=42; Path=/"}});
    AnalyticsClient client(collectorURL(collector));
    client.configure("pelto-app");
    ASSERT_TRUE(client.start());

    client.send("pet.usage", {{"click", "3"}, {"feed", "1"}}, 1.5);
    // Waiting for the first request before sending the second fixes their order, which the indices
    // below depend on.
    ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() == 1; }));
    client.send("pet.hidden", {{"source", "menu"}});
    ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() == 2; }));

    const auto requests = collector.requests();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/collect");
    const QJsonObject usage = bodyOf(requests[0]);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // whole list makes any additional field fail the test.
    EXPECT_EQ(usage.keys(), (QStringList{"app", "parameters", "signal", "value"}));
    EXPECT_EQ(usage["app"].toString(), "pelto-app");
    EXPECT_EQ(usage["signal"].toString(), "pet.usage");
    EXPECT_EQ(usage["parameters"].toObject(), (QJsonObject{{"click", "3"}, {"feed", "1"}}));
    EXPECT_EQ(usage["value"].toDouble(), 1.5);

    const QJsonObject hidden = bodyOf(requests[1]);
    // Without a value the key is left out altogether, not sent as null or zero.
    EXPECT_EQ(hidden.keys(), (QStringList{"app", "parameters", "signal"}));
    EXPECT_EQ(hidden["parameters"].toObject(), (QJsonObject{{"source", "menu"}}));
    for (const auto& request : requests) {
        EXPECT_FALSE(request.hasHeader("Cookie"));
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
}

// The signals each request carried, in the order they arrived.
QStringList signalsOf(const HttpRecorder& collector) {
    QStringList names;
    for (const auto& request : collector.requests()) names << bodyOf(request)["signal"].toString();
    return names;
}

// Sends a last signal and waits until every signal the client sent has had its
// answer: then anything sent before it has reached the collector too.
void sendLast(AnalyticsClient& client) {
    client.send("last", {});
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run afterwards.
    ASSERT_TRUE(runEventsUntil([&] { return client.unanswered() == 0; }));
}

TEST(AnalyticsClient, SendsOnlyBetweenStartAndStop) {
    HttpRecorder collector;
    AnalyticsClient client(collectorURL(collector));
    client.configure("pelto-app");
    client.send("before.start", {});
    ASSERT_TRUE(client.start());
    client.send("while.started", {});
    // The signal has to arrive before stop(), which would drop it if it were still queued.
    ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() == 1; }));
    client.stop();
    client.send("after.stop", {});
    // Started again both to let the closing signal through and to show that "after.stop" was
    // discarded, not kept for the next start.
    ASSERT_TRUE(client.start());
    sendLast(client);
    EXPECT_EQ(signalsOf(collector), (QStringList{"while.started", "last"}));
}

TEST(AnalyticsClient, StopDropsTheSignalsNotYetSent) {
    HttpRecorder collector;
    // While the collector holds its answers back, the open connections stay busy and later signals
    // have to wait their turn.
    collector.hold();
    AnalyticsClient client(collectorURL(collector));
    client.configure("pelto-app");
    ASSERT_TRUE(client.start());
    // Chosen to be more than those few connections can carry at once, so that some signals are
    // still queued when stop() comes.
    constexpr std::size_t kSent = 12;
    for (std::size_t i = 0; i < kSent; ++i) client.send("burst", {{"n", QString::number(i)}});
    // the network layer opens a few connections per host and queues the rest
    ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() > 0; }));
    client.stop();
    collector.releaseAll();
    ASSERT_TRUE(client.start());
    sendLast(client);
    const QStringList arrived = signalsOf(collector);
    EXPECT_EQ(arrived.count("last"), 1);
    // How many signals got out before the stop depends on timing, so the test asks only that at
    // least one of the twelve stayed behind.
    EXPECT_LT(arrived.count("burst"), static_cast<qsizetype>(kSent)) << "the queued signals were sent after the stop";
}

// Quitting waits for the last report; it must hear when nothing is left in flight,
// whether the signals were answered or dropped.
TEST(AnalyticsClient, CountsSignalsUntilTheyAreAnsweredOrDropped) {
    for (const bool dropped : {false, true}) {
        HttpRecorder collector;
        collector.hold();
        AnalyticsClient client(collectorURL(collector));
        client.configure("pelto-app");
        ASSERT_TRUE(client.start());
        int allAnswered = 0;
        QObject::connect(&client, &AnalyticsClient::allAnswered, [&] { ++allAnswered; });
        client.send("one", {});
        client.send("two", {});
        // The count rises within send() itself, before the event loop has run.
        EXPECT_EQ(client.unanswered(), 2);
        // At least one request is under way by now, so the dropped case covers a signal in flight
        // and not only queued ones.
        ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() > 0; }));
        if (dropped) {
            client.stop();
        } else {
            collector.releaseAll();
        }
        EXPECT_TRUE(runEventsUntil([&] { return allAnswered > 0; })) << (dropped ? "dropped" : "answered");
        EXPECT_EQ(client.unanswered(), 0);
        // One notification for the two signals together, given when the last of them is settled.
        EXPECT_EQ(allAnswered, 1);
    }
}

TEST(AnalyticsClient, RefusesPlainHttpAwayFromLoopbackAndMissingIdentifiers) {
    struct Case {
        const char* endpoint;
        const char* identifier;
        bool starts;
    };
    for (const Case& c : {
             Case{"https://collector.example/collect", "pelto-app", true},
             Case{"http://127.0.0.1:9/collect", "pelto-app", true},
             Case{"http://127.8.0.1:9/collect", "pelto-app", true},
             Case{"http://localhost:9/collect", "pelto-app", true},
             Case{"http://[::1]:9/collect", "pelto-app", true},
             Case{"http://collector.example/collect", "pelto-app", false},
             Case{"http://10.0.0.1/collect", "pelto-app", false},
             Case{"http://127.0.0.1.example/collect", "pelto-app", false},
             Case{"ftp://collector.example/collect", "pelto-app", false},
             Case{"", "pelto-app", false},
             Case{"https://collector.example/collect", "", false},
         }) {
        AnalyticsClient client{QUrl(c.endpoint)};
        client.configure(c.identifier);
        EXPECT_EQ(client.start(), c.starts) << c.endpoint << " " << c.identifier;
        EXPECT_EQ(client.isStarted(), c.starts) << c.endpoint;
    }
}

// The switch behind the user's setting: signals reach the client only while
// it is active.
TEST(AnalyticsClient, SwitchStartsOnceAndOnlyWithAnIdentifier) {
    HttpRecorder collector;
    AnalyticsConfiguration configuration{collectorURL(collector), ""};
    // The lambda captures the configuration by reference, so the changes made to it below are seen
    // the next time the switch asks for it.
    Analytics analytics([&] { return configuration; });

    analytics.configure(true);
    EXPECT_FALSE(analytics.isActive()) << "an empty identifier keeps analytics off";
    analytics.send("dropped", {});

    configuration.identifier = "pelto-app";
    // A valid identifier alone does not switch analytics on; the setting must be on as well.
    analytics.configure(false);
    EXPECT_FALSE(analytics.isActive());
    analytics.configure(true);
    analytics.configure(true);
    EXPECT_TRUE(analytics.isActive());
    analytics.send("delivered", {});
    // Has to arrive before the switch goes off below, or it could be dropped along with the rest.
    ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() == 1; }));

    analytics.configure(false);
    EXPECT_FALSE(analytics.isActive());
    analytics.send("dropped", {});
    // switched on again with a new identifier, read afresh
    configuration.identifier = "pelto-next";
    analytics.configure(true);
    analytics.send("again", {});
    // Once nothing is on its way, whatever was sent has arrived.
    ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() >= 2 && !analytics.hasUnanswered(); }));
    const auto requests = collector.requests();
    // Exactly two: neither "dropped" signal arrived, and switching on twice did not deliver
    // anything twice. The assertion also guards the two indices below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(bodyOf(requests[0])["signal"].toString(), "delivered");
    EXPECT_EQ(bodyOf(requests[1])["app"].toString(), "pelto-next");
}

}  // namespace
}  // namespace pelto::shell
