/*
 * Checks what the usage tracker reports: minutes the pet was visible, counts of interactions, and
 * whether hiding it came within an hour of the usage day's start. The tracker gathers time and
 * counts until a flush turns them into one signal, which the collector receives. Two kinds of time
 * are moved separately: the manual clock measures visible stretches and the age of the day, while
 * the scheduler fires the periodic flush.
 */
#include <gtest/gtest.h>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/shell/usage_tracker.hpp"
#include "tests/app/shell/analytics_collector.hpp"

namespace pelto::shell {
namespace {

using Interaction = UsageTracker::Interaction;
using testing::AnalyticsCollector;

// A signal carries all six interactions and breakReminder, even at zero, and the counts are
// strings rather than numbers.
QJsonObject zeroCounts() {
    return {{"click", "0"}, {"drag", "0"}, {"feed", "0"}, {"pet", "0"}, {"play", "0"}, {"trick", "0"}, {"breakReminder", "0"}};
}

// A tracker made at 09:00 local time on 7 March 2026, with analytics on. The
// usage day begins when the tracker is made, so the clock is set first.
struct TrackingAt9 {
    // Members are built in this order, so the clock and the collector's analytics exist before the
    // tracker that is given them.
    ManualScheduler scheduler;
    ManualClock clock = [] {
        ManualClock c;
        c.setLocalTime(2026, 3, 7, 9);
        return c;
    }();
    AnalyticsCollector sink;
    UsageTracker tracker{clock, sink.analytics};
};

TEST(UsageTracker, FlushSendsVisibleMinutesAndEveryCount) {
    TrackingAt9 t;
    t.tracker.setVisible(true);
    t.clock.advance(0.4);
    t.tracker.flush();
    EXPECT_TRUE(t.sink.received().empty()) << "under a second and no counts waits for the next flush";

    // The 0.4 seconds held back earlier are kept: 0.4 + 0.7 = 1.1 seconds, sent as 1.1 / 60
    // minutes.
    t.clock.advance(0.7);
    t.tracker.flush();
    auto sent = t.sink.received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["signal"].toString(), "pet.usage");
    EXPECT_DOUBLE_EQ(sent[0]["value"].toDouble(), 1.1 / 60);
    EXPECT_EQ(sent[0]["parameters"].toObject(), zeroCounts());

    // Still showing: the next flush counts from the last one on.
    t.tracker.setVisible(false);
    for (Interaction kind : {Interaction::click, Interaction::click, Interaction::feed, Interaction::click})
        t.tracker.record(kind);
    // These 90 seconds pass while hidden, so they add nothing to the value.
    t.clock.advance(90);
    t.tracker.flush();
    sent = t.sink.received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["value"].toDouble(), 0) << "counts alone are sent with no visible time";
    QJsonObject counts = zeroCounts();
    counts["click"] = "3";
    counts["feed"] = "1";
    EXPECT_EQ(sent[1]["parameters"].toObject(), counts);
}

TEST(UsageTracker, AFlushWhileShowingSplitsTheStretch) {
    TrackingAt9 t;
    t.tracker.setVisible(true);
    t.clock.advance(90);
    t.tracker.flush();
    ASSERT_TRUE(t.sink.awaitSignals(1));
    t.clock.advance(30);
    t.tracker.setVisible(true);  // a repeated status closes and reopens the stretch
    // 30 seconds before the repeated status and 30 after it make 60, so the second signal says 1.0
    // minute; the 90 seconds before the first flush were already sent as 1.5.
    t.clock.advance(30);
    t.tracker.flush();
    const auto sent = t.sink.received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_DOUBLE_EQ(sent[0]["value"].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(sent[1]["value"].toDouble(), 1.0);
}

TEST(UsageTracker, FlushesEveryHalfHourOnItsTimer) {
    TrackingAt9 t;
    t.tracker.record(Interaction::pet);
    t.scheduler.advance(1799);
    EXPECT_TRUE(t.sink.received().empty());
    // 1799 + 1 = 1800 seconds, the half hour.
    t.scheduler.advance(1);
    EXPECT_EQ(t.sink.received().size(), 1u);
}

TEST(UsageTracker, WithAnalyticsOffAFlushDiscardsWhatItCounted) {
    TrackingAt9 t;
    t.sink.analytics.configure(false);
    t.tracker.record(Interaction::drag);
    t.tracker.setVisible(true);
    t.clock.advance(120);
    t.tracker.setVisible(false);
    // Drops the drag and the two visible minutes. Were they kept, the flush after analytics is
    // switched back on would send them.
    t.tracker.flush();
    t.sink.analytics.configure(true);
    t.tracker.flush();
    EXPECT_TRUE(t.sink.received().empty());
}

TEST(UsageTracker, HiddenTellsWhetherTheUsageDayIsUnderAnHourOld) {
    TrackingAt9 t;
    std::size_t hidden = 0;
    // Waits for the running total of signals, so each one has arrived before the clock moves
    // again.
    const auto hideAfter = [&](double seconds, const char* source = "menu") {
        t.clock.advance(seconds);
        t.tracker.recordHidden(source);
        ASSERT_TRUE(t.sink.awaitSignals(++hidden));
    };
    hideAfter(59 * 60);
    hideAfter(2 * 60);  // 61 minutes after launch
    // 08:00 the next morning: the first visibility change opens a new usage day
    t.clock.setLocalTime(2026, 3, 8, 8);
    t.tracker.setVisible(true);
    hideAfter(10 * 60);
    // The usage day began at 08:00, so hiding at 08:10 was within its first hour and 10:00 is not.
    t.clock.setLocalTime(2026, 3, 8, 10);
    hideAfter(0, "hotkey");

    const auto sent = t.sink.received();
    ASSERT_EQ(sent.size(), 4u);
    const char* expected[] = {"true", "false", "true", "false"};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i]["signal"].toString(), "pet.hidden");
        EXPECT_FALSE(sent[i].contains("value"));
        EXPECT_EQ(sent[i]["parameters"].toObject()["withinFirstHour"].toString(), expected[i]) << i;
    }
    EXPECT_EQ(sent[3]["parameters"].toObject()["source"].toString(), "hotkey");
}

}  // namespace
}  // namespace pelto::shell
