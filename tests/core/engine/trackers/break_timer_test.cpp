#include "core/engine/trackers/break_timer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace pelto {
namespace {

// Samples a busy user once a second over from...to, both included; the result
// of the last sample.
bool busyEverySecond(BreakTimer& timer, int from, int to) {
    bool due = false;
    for (int t = from; t <= to; ++t) due = timer.update(0, t);
    return due;
}

TEST(BreakTimer, ABreakIsDueAfterFiftyMinutesOfWorkUntilRestarted) {
    BreakTimer timer;
    EXPECT_FALSE(busyEverySecond(timer, 0, 2999));
    for (int t = 3000; t < 3010; ++t) EXPECT_TRUE(timer.update(0, t)) << "at " << t;

    timer.restart(3010);
    EXPECT_EQ(timer.workingSince(), 3010);
    EXPECT_EQ(timer.last(), (BreakTimer::Sample{3009, 0}));  // restart leaves the last sample alone
    EXPECT_FALSE(busyEverySecond(timer, 3010, 6009));
    EXPECT_TRUE(timer.update(0, 6010));
}

TEST(BreakTimer, IdleTimeOfABreaksLengthStartsTheStretchAgain) {
    BreakTimer timer;
    busyEverySecond(timer, 0, 2900);
    // Idle, but even with the second up to the next sample not long enough.
    EXPECT_FALSE(timer.update(178, 2901));
    EXPECT_TRUE(busyEverySecond(timer, 2902, 3000));
    EXPECT_FALSE(timer.update(180, 3001));  // a real break while due: the user is still away
    EXPECT_EQ(timer.workingSince(), std::nullopt);
    EXPECT_FALSE(timer.update(0, 3002));  // back: a new stretch
    EXPECT_EQ(timer.workingSince(), 3002);
}

TEST(BreakTimer, AGapBetweenSamplesCountsAsABreak) {
    // The machine slept, or the pets were hidden: the user was busy at both samples.
    BreakTimer timer;
    EXPECT_TRUE(busyEverySecond(timer, 0, 3000));
    EXPECT_FALSE(timer.update(0, 3180));
    EXPECT_EQ(timer.workingSince(), 3180);

    // A gap just short of a break is not one.
    BreakTimer busy;
    busyEverySecond(busy, 0, 2900);
    EXPECT_TRUE(busy.update(0, 3079));
    EXPECT_EQ(busy.workingSince(), 0);

    // A gap after which the user is still away stops the stretch.
    BreakTimer away;
    away.update(0, 0);
    EXPECT_FALSE(away.update(200, 400));
    EXPECT_EQ(away.workingSince(), std::nullopt);
}

TEST(BreakTimer, AFirstSampleOfAnAbsentUserStartsNoStretch) {
    BreakTimer timer;
    EXPECT_FALSE(timer.update(200, 0));
    EXPECT_EQ(timer.workingSince(), std::nullopt);
    EXPECT_FALSE(timer.update(0, 1));  // the earlier idle time counts as the break
    EXPECT_EQ(timer.workingSince(), 1);
}

TEST(BreakTimer, AnUndefinedIdleValueNeverReportsABreakAsDue) {
    BreakTimer timer;
    timer.update(0, 0);
    EXPECT_FALSE(timer.update(NAN, 3500));
    EXPECT_EQ(timer.workingSince(), std::nullopt);
}

}  // namespace
}  // namespace pelto
