/*
 * Checks that leaving a card takes effect only after a short delay, which entering a card calls
 * off, with time moved by hand.
 */
#include <gtest/gtest.h>

#include "app/base/manual_scheduler.hpp"
#include "app/choice/hover_tracker.hpp"

namespace pelto::choice {
namespace {

TEST(HoverTracker, SlidingBetweenCardsNeverPassesThroughNone) {
    ManualScheduler scheduler;
    HoverTracker tracker;
    std::vector<QString> seen;
    QObject::connect(&tracker, &HoverTracker::hoveredIDChanged, [&] { seen.push_back(tracker.hoveredID()); });

    tracker.enter("a");
    tracker.leave("a");
    scheduler.advance(0.05);
    // At 0.05 s the leave of "a" is still waiting, so "b" replaces "a" directly, and the old leave
    // must not clear "b" during the next 0.2 s.
    tracker.enter("b");
    scheduler.advance(0.2);
    EXPECT_EQ(tracker.hoveredID(), "b");

    tracker.leave("b");  // off the grid
    // The delay lies between 0.15 s, when "b" still stands, and 0.17 s, when it is gone.
    scheduler.advance(0.15);
    EXPECT_EQ(tracker.hoveredID(), "b");
    scheduler.advance(0.02);
    EXPECT_EQ(tracker.hoveredID(), "");
    EXPECT_EQ(seen, (std::vector<QString>{"a", "b", ""}));
}

TEST(HoverTracker, ComingBackToTheSameCardKeepsIt) {
    ManualScheduler scheduler;
    HoverTracker tracker;
    tracker.enter("a");
    tracker.leave("a");
    scheduler.advance(0.1);
    tracker.enter("a");
    scheduler.advance(0.3);
    EXPECT_EQ(tracker.hoveredID(), "a");
}

}  // namespace
}  // namespace pelto::choice
