// Usage collectors and update feeds that misbehave: a reply that never ends,
// one that never comes. Neither may fill memory or hold Pelto up.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QElapsedTimer>

#include "app/rendering/manual_scheduler.hpp"
#include "app/shell/analytics_client.hpp"
#include "app/shell/updater.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/support/http_recorder.hpp"

namespace pelto {
namespace {

using namespace std::chrono_literals;
using testing::HttpRecorder;
using testing::runEventsFor;
using testing::runEventsUntil;

// Memory growth allowed while a server streams without end.
constexpr long kMostGrowthKiB = 32 * 1024;

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    ADD_FAILURE() << "no VmRSS in /proc/self/status";
    return 0;
}

std::unique_ptr<AnalyticsClient> startedClient(const HttpRecorder& collector) {
    auto client = std::make_unique<AnalyticsClient>(QUrl(QString::fromStdString(collector.url("/collect"))));
    client->configure("pelto-test");
    EXPECT_TRUE(client->start());
    return client;
}

TEST(HostileServers, AnEndlessAnswerToASignalIsCutOffUnread) {
    HttpRecorder collector;
    collector.answerEndlessly("/collect");
    const auto client = startedClient(collector);
    const long before = residentKiB();
    for (int i = 0; i < 4; ++i) client->send("pet.usage", {});
    EXPECT_TRUE(runEventsUntil([&] { return client->unanswered() == 0; }, 60s));
    // Long enough for an unbounded reader to have taken gigabytes.
    runEventsFor(500ms);
    EXPECT_LT(residentKiB() - before, kMostGrowthKiB);
}

TEST(HostileServers, AnEndlessUpdateFeedIsCutOffAtItsCap) {
    HttpRecorder feed;
    feed.answerEndlessly("/feed.json");
    std::vector<UpdateNotice> notices;
    Updater updater(QUrl(QString::fromStdString(feed.url("/feed.json"))), "1.4.0",
                    [&](const UpdateNotice& notice) { notices.push_back(notice); });
    const long before = residentKiB();
    updater.checkForUpdates();
    ASSERT_TRUE(runEventsUntil([&] { return !notices.empty(); }, 60s));
    EXPECT_EQ(notices[0].informativeText, "The update feed is larger than 64 KiB.");
    runEventsFor(500ms);
    EXPECT_LT(residentKiB() - before, kMostGrowthKiB);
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
    runEventsFor(100ms);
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
}  // namespace pelto
