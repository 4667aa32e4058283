/*
 * Feeds idle times and a clock to a tracker that reports typing once a spell has lasted 45, with
 * an idle time of 8 or NaN ending it.
 */
#include "core/engine/trackers/typing_tracker.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace pelto {
namespace {

TEST(TypingTracker, ReportsASpellFromItsMinimumLengthUntilAPause) {
    TypingTracker tracker;
    for (int t = 0; t < 45; ++t) ASSERT_FALSE(tracker.update(7.9, t)) << "at " << t;
    for (int t = 45; t < 60; ++t) EXPECT_TRUE(tracker.update(0.5, t)) << "at " << t;

    EXPECT_FALSE(tracker.update(8, 60));
    EXPECT_EQ(tracker.typingSince(), std::nullopt);
    EXPECT_FALSE(tracker.update(1, 61));
    EXPECT_EQ(tracker.typingSince(), 61);
    // The spell now starts at 61, so 105 is only 44 in and 106 is the full 45.
    EXPECT_FALSE(tracker.update(1, 105));
    EXPECT_TRUE(tracker.update(1, 106));
}

TEST(TypingTracker, AnUndefinedKeyIdleCountsAsAPause) {
    TypingTracker tracker;
    tracker.update(0, 0);
    EXPECT_FALSE(tracker.update(NAN, 50));
    EXPECT_EQ(tracker.typingSince(), std::nullopt);
}

}  // namespace
}  // namespace pelto
