/*
 * Checks a scheduler that takes the place of the event loop while it lives. The timer helpers hand
 * their timers to it, and these fire in order of due time as advance or fireNext moves its virtual
 * clock, with no real waiting. A timer belongs to a QObject owner and is cancelled through its
 * TimerHandle. The scheduler must exist before the timers it is to drive.
 */
#include "app/base/manual_scheduler.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/base/timers.hpp"

namespace pelto {
namespace {

using Log = std::vector<std::pair<std::string, double>>;

TEST(ManualScheduler, FiresDueTimersInOrderAtTheirVirtualTimes) {
    ManualScheduler scheduler;
    QObject owner;
    Log log;
    // The name is copied into the block because the parameter is gone by the time the timer fires.
    auto note = [&](std::string name) { return [&, name] { log.emplace_back(name, scheduler.now()); }; };

    scheduleOnce(owner, 0.3, note("late"));
    scheduleRepeating(owner, 0.25, note("beat"));
    scheduleOnce(owner, 0.1, note("early"));
    scheduleOnce(owner, 0.25, note("tie"));  // same time as the first beat, scheduled after it
    scheduleOnce(owner, 2.0, note("after"));
    // A QTimer child would mean that the timer had gone to the event loop instead.
    EXPECT_TRUE(owner.findChildren<QTimer*>().isEmpty());

    scheduler.advance(0.6);

    // A block sees its own due time, not the 0.6 that advance was asked to reach. The two timers
    // due at 0.25 fire in the order they were scheduled.
    const Log expected{{"early", 0.1}, {"beat", 0.25}, {"tie", 0.25}, {"late", 0.3}, {"beat", 0.5}};
    EXPECT_EQ(log, expected);
    EXPECT_DOUBLE_EQ(scheduler.now(), 0.6);
    EXPECT_DOUBLE_EQ(scheduler.nextDueTime().value(), 0.75);
}

TEST(ManualScheduler, InStepTimersFallDueOnMultiplesOfTheirInterval) {
    const struct {
        const char* what;
        double madeAt;
        double every;
        std::vector<double> firings;
    } cases[] = {
        {"made on a step: one interval later", 1.0, 0.25, {1.25, 1.5, 1.75}},
        {"made just after a step: a little sooner", 1.05, 0.25, {1.25, 1.5, 1.75}},
        {"made just before the middle: nearly half an interval sooner", 1.12, 0.25, {1.25, 1.5, 1.75}},
        {"made past the middle: the step after the next", 1.15, 0.25, {1.5, 1.75, 2.0}},
        {"a whole second lands on whole seconds", 0.7, 1.0, {2.0, 3.0, 4.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualScheduler scheduler;
        QObject owner;
        std::vector<double> firings;
        scheduler.advance(c.madeAt);
        scheduleRepeatingInStep(owner, c.every, [&] { firings.push_back(scheduler.now()); });
        while (firings.size() < c.firings.size()) scheduler.fireNext();
        ASSERT_EQ(firings.size(), c.firings.size());
        for (std::size_t i = 0; i < firings.size(); ++i) EXPECT_NEAR(firings[i], c.firings[i], 1e-9) << i;
    }
}

TEST(ManualScheduler, InStepTimersWhoseIntervalsDivideOneAnotherMeet) {
    // A clip at 3 frames a second, snore letters at 6 and a one-second beat,
    // made at odd moments: the clock stops only at the letters' instants.
    ManualScheduler scheduler;
    QObject owner;
    std::vector<double> instants;
    const auto note = [&] {
        // Firings less than a microsecond apart count as one instant, since times reached through
        // thirds and through sixths may differ by rounding.
        if (instants.empty() || scheduler.now() - instants.back() > 1e-6) instants.push_back(scheduler.now());
    };
    scheduler.advance(0.37);
    scheduleRepeatingInStep(owner, 1.0 / 3, note);
    scheduler.advance(0.21);
    scheduleRepeatingInStep(owner, 1.0 / 6, note);
    scheduleOnceInStep(owner, 1.0, note);
    scheduler.advance(3);
    // The clock ends at 0.37 + 0.21 + 3 = 3.58. The letters start at 4/6, just over half a step
    // after 0.58, and the last is at 21/6, which makes 18 instants; the other two timers add none.
    EXPECT_EQ(instants.size(), 18u);
    for (const double instant : instants) EXPECT_NEAR(instant * 6, std::round(instant * 6), 1e-6) << instant;
}

TEST(ManualScheduler, HandlesBehaveAsOnTheEventLoop) {
    ManualScheduler scheduler;
    QObject owner;
    int once = 0, repeating = 0, cancelled = 0;
    // Declared before its timer so that the block can cancel the timer from within, at the third
    // firing.
    TimerHandle repeatingHandle;
    auto onceHandle = scheduleOnce(owner, 1, [&] { ++once; });
    repeatingHandle = scheduleRepeating(owner, 1, [&] {
        if (++repeating == 3) repeatingHandle.invalidate();
    });
    scheduleOnce(owner, 0.5, [&] { ++cancelled; }).invalidate();

    scheduler.advance(10);

    EXPECT_EQ(once, 1);
    EXPECT_FALSE(onceHandle.isValid());
    EXPECT_EQ(repeating, 3);
    EXPECT_FALSE(repeatingHandle.isValid());
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(scheduler.pending().empty());
    // With nothing pending, fireNext reports false.
    EXPECT_FALSE(scheduler.fireNext());
}

TEST(ManualScheduler, ADestroyedOwnerIsNeverCalled) {
    ManualScheduler scheduler;
    auto* owner = new QObject;
    QObject survivor;
    bool ownerCalled = false;
    auto handle = scheduleRepeating(*owner, 1, [&] { ownerCalled = true; });
    scheduleOnce(survivor, 5, [] {});
    // The owner's timer goes with it at once, before the clock moves: the handle turns invalid and
    // just the survivor's timer is left pending.
    delete owner;

    EXPECT_FALSE(handle.isValid());
    ASSERT_EQ(scheduler.pending().size(), 1u);
    EXPECT_EQ(scheduler.pending()[0].owner, &survivor);
    // Far enough for three firings of the deleted owner's timer, yet short of the survivor's at 5.
    scheduler.advance(3);
    EXPECT_FALSE(ownerCalled);
}

TEST(ManualScheduler, TimersScheduledByABlockFireWithinTheSameAdvance) {
    ManualScheduler scheduler;
    QObject owner;
    Log log;
    // A clip's frame timer replaced by the next clip's, the way a renderer does.
    TimerHandle frames;
    frames = scheduleOnce(owner, 0.5, [&] {
        log.emplace_back("first", scheduler.now());
        frames = scheduleRepeating(owner, 0.2, [&] { log.emplace_back("next", scheduler.now()); });
    });

    scheduler.advance(1.0);

    ASSERT_EQ(log.size(), 3u);
    // The new timer counts from the virtual time of the block that made it: 0.5 + 0.2 is 0.7, then
    // 0.9, and 1.1 lies past the end of this advance.
    EXPECT_DOUBLE_EQ(log[1].second, 0.7);
    EXPECT_DOUBLE_EQ(log[2].second, 0.9);
    const auto pending = scheduler.pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_DOUBLE_EQ(pending[0].interval, 0.2);
    EXPECT_TRUE(pending[0].repeats);
    EXPECT_EQ(pending[0].type, Qt::PreciseTimer);
}

TEST(ManualScheduler, FireNextJumpsToTheEarliestDueTime) {
    ManualScheduler scheduler;
    QObject owner;
    int fired = 0;
    scheduleOnce(owner, 0.6, [&] { ++fired; });
    scheduleOnce(owner, 1800, [&] { ++fired; });

    EXPECT_TRUE(scheduler.fireNext());
    EXPECT_DOUBLE_EQ(scheduler.now(), 0.6);
    // Jumps over almost thirty virtual minutes in one call.
    EXPECT_TRUE(scheduler.fireNext());
    EXPECT_DOUBLE_EQ(scheduler.now(), 1800);
    EXPECT_EQ(fired, 2);
}

TEST(ManualScheduler, RefusesToMoveTheClockFromInsideABlock) {
    ManualScheduler scheduler;
    QObject owner;
    scheduleOnce(owner, 1, [&] { scheduler.advance(1); });
    // The error thrown inside the block comes out through the outer advance, which must still
    // leave the scheduler able to move again.
    EXPECT_THROW(scheduler.advance(2), std::logic_error);
    // The scheduler is usable again afterwards.
    int fired = 0;
    scheduleOnce(owner, 1, [&] { ++fired; });
    scheduler.advance(2);
    EXPECT_EQ(fired, 1);
}

TEST(ManualScheduler, WhenDestroyedTheHelpersReturnToTheEventLoop) {
    QObject owner;
    TimerHandle virtualTimer;
    {
        ManualScheduler outer;
        {
            ManualScheduler inner;
            virtualTimer = scheduleOnce(owner, 1, [] {});
            EXPECT_EQ(ManualScheduler::active(), &inner);
        }
        // The timer belonged to the inner scheduler and ended with it; it is not passed on to the
        // outer one.
        EXPECT_FALSE(virtualTimer.isValid());
        EXPECT_EQ(ManualScheduler::active(), &outer);
    }
    EXPECT_EQ(ManualScheduler::active(), nullptr);
    scheduleOnce(owner, 1, [] {});
    // With no scheduler alive, the helper makes a real QTimer as a child of the owner.
    EXPECT_EQ(owner.findChildren<QTimer*>().size(), 1);
}

}  // namespace
}  // namespace pelto
