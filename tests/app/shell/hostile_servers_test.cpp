// Usage collectors and update feeds that misbehave: a reply that never ends,
// one that never comes. Neither may fill memory or hold Pelto up.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/base/manual_scheduler.hpp"
#include "app/shell/analytics_client.hpp"
#include "app/shell/updater.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/support/http_recorder.hpp"

namespace pelto::shell {
namespace {

using namespace std::chrono_literals;
using testing::HttpRecorder;
using testing::runEventsUntil;

std::unique_ptr<AnalyticsClient> startedClient(const HttpRecorder& collector) {
    auto client = std::make_unique<AnalyticsClient>(QUrl(QString::fromStdString(collector.url("/collect"))));
    client->configure("pelto-test");
    EXPECT_TRUE(client->start());
    return client;
}

// Endless answers as fast as loopback carries them, framed either way, while
// the main thread is busy elsewhere for a while (as when a window is built).
// The client takes no more than a small read-ahead: anything more would pile
// up in memory, since Pelto reads none of it. It hangs up on each, and going
// away waits for nothing.
TEST(HostileServers, AFastEndlessAnswerIsCutOffUnreadWithoutPilingUp) {
    constexpr std::size_t kMostTakenBytes = std::size_t{32} << 20;
    for (const auto framing : {HttpRecorder::Framing::chunked, HttpRecorder::Framing::untilClose}) {
        SCOPED_TRACE(framing == HttpRecorder::Framing::chunked ? "chunked" : "until the connection closes");
        HttpRecorder collector;
        collector.answerEndlessly("/collect", framing);
        auto client = startedClient(collector);
        for (int i = 0; i < 4; ++i) client->send("pet.usage", {});
        ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() == 4; }));
        std::this_thread::sleep_for(1s);
        // An unbounded reader would still be reading, taking gigabytes, and one
        // that merely stopped reading would leave the server blocked: each reply
        // must end with Pelto hanging up.
        EXPECT_TRUE(runEventsUntil([&] { return client->unanswered() == 0 && collector.hungUpCount() == 4; }, 60s))
            << collector.hungUpCount() << " of 4 endless answers hung up";
        EXPECT_LT(collector.endlessBytesSent(), kMostTakenBytes);

        for (int i = 0; i < 4; ++i) client->send("pet.usage", {});
        ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() == 8; }));
        QElapsedTimer clock;
        clock.start();
        client.reset();
        // A bound for a hang, not a measure of speed: quitting allows this much.
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_LT(collector.endlessBytesSent(), 2 * kMostTakenBytes);
    }
}

TEST(HostileServers, AnEndlessUpdateFeedIsCutOffAtItsCap) {
    HttpRecorder feed;
    feed.answerEndlessly("/feed.json");
    std::vector<UpdateNotice> notices;
    Updater updater(QUrl(QString::fromStdString(feed.url("/feed.json"))), "1.4.0",
                    [&](const UpdateNotice& notice) { notices.push_back(notice); });
    updater.checkForUpdates();
    ASSERT_TRUE(runEventsUntil([&] { return !notices.empty() && feed.hungUpCount() == 1; }, 60s));
    EXPECT_EQ(notices[0].informativeText, "The update feed is larger than 64 KiB.");
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.size(), 1u);
}

TEST(HostileServers, EveryRequestEndsAtItsDeadlineEvenWhileTheServerHoldsIt) {
    ManualScheduler scheduler;
    HttpRecorder server;
    server.hold();
    const auto client = startedClient(server);
    client->send("pet.usage", {});
    std::vector<UpdateNotice> notices;
    Updater updater(QUrl(QString::fromStdString(server.url("/feed.json"))), "1.4.0",
                    [&](const UpdateNotice& notice) { notices.push_back(notice); });
    updater.checkForUpdates();
    ASSERT_TRUE(runEventsUntil([&] { return server.requestCount() == 2; }));
    scheduler.advance(14);
    QCoreApplication::processEvents();
    EXPECT_EQ(client->unanswered(), 1) << "not before the deadline";
    EXPECT_TRUE(notices.empty());

    scheduler.advance(7);
    EXPECT_TRUE(runEventsUntil([&] { return client->unanswered() == 0 && !notices.empty(); }));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].informativeText, "The update server did not answer in time.");
    server.releaseAll();
}

TEST(HostileServers, QuittingWithASignalStillUnansweredDoesNotWait) {
    HttpRecorder collector;
    collector.hold();
    auto client = startedClient(collector);
    client->send("pet.usage", {});
    ASSERT_TRUE(runEventsUntil([&] { return collector.requestCount() == 1; }));
    QElapsedTimer clock;
    clock.start();
    client.reset();
    // A bound for a hang, not a measure of speed: quitting allows this much.
    EXPECT_LT(clock.elapsed(), 3000);
    collector.releaseAll();
}

}  // namespace
}  // namespace pelto::shell
