/*
 * Runs real timers on the Qt event loop and checks when their blocks run, when they stop and how
 * long their handles stay valid. Tests schedule on a local owner, then turn the loop with
 * runUntil() until a count or flag is reached. Those that expect silence go on with runFor(),
 * which itself relies on a one-shot timer firing. The first two tests are plain tables that need
 * no event loop, and the last two cover the in-step variants, which share one wake-up timer in the
 * StepDispatcher singleton.
 */
#include "app/base/timers.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/base/log.hpp"
#include "app/base/step_dispatcher.hpp"

namespace pelto {
namespace {

// Runs the event loop until `done` holds; fails the test instead of hanging.
void runUntil(const std::function<bool()>& done) {
    // The ten-second limit is only looked at between rounds of event processing, so a block that
    // never returns is not cut short by it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // A failed ASSERT leaves this helper only; the calling test carries on with its own checks
        // afterwards.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the event loop never got there";
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

// Lets `seconds` of event-loop time pass, so timers that should not fire get
// their chance to.
void runFor(double seconds) {
    QObject sentinel;
    bool passed = false;
    // The returned handle is dropped, which does not cancel the timer: it belongs to the sentinel,
    // which lives until the wait is over. Keep the time well below the ten seconds that runUntil()
    // allows.
    scheduleOnce(sentinel, seconds, [&] { passed = true; });
    runUntil([&] { return passed; });
}

TEST(TimerTolerance, IsATenthOfTheIntervalUpToOneSecond) {
    const struct {
        double interval;
        double tolerance;
    } cases[] = {{0.6, 0.06}, {10, 1.0}, {3600, 1.0}, {1.0 / 30, 1.0 / 300}, {1, 0.1}};
    // The cap takes hold at 10 seconds, where a tenth is exactly 1.0; 3600 therefore gives 1.0 and
    // not 360.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(timerTolerance(c.interval), c.tolerance) << c.interval;
}

// The pairs 0.999 and 1, then 19.9 and 20, pin both sides of the two thresholds. A request can
// only make a timer more precise: at 60 seconds a precise one is granted, while a very coarse one
// is overruled at 0.1 and at 5 seconds.
TEST(TimerType, StaysWithinTheToleranceAndHonoursAMorePreciseRequest) {
    const struct {
        double interval;
        std::optional<Qt::TimerType> requested;
        Qt::TimerType chosen;
    } cases[] = {
        {1.0 / 30, std::nullopt, Qt::PreciseTimer},
        {0.999, std::nullopt, Qt::PreciseTimer},
        {1, std::nullopt, Qt::CoarseTimer},
        {19.9, std::nullopt, Qt::CoarseTimer},
        {20, std::nullopt, Qt::VeryCoarseTimer},
        {1800, std::nullopt, Qt::VeryCoarseTimer},
        {60, Qt::PreciseTimer, Qt::PreciseTimer},
        {60, Qt::CoarseTimer, Qt::CoarseTimer},
        {0.1, Qt::VeryCoarseTimer, Qt::PreciseTimer},
        {5, Qt::VeryCoarseTimer, Qt::CoarseTimer},
    };
    for (const auto& c : cases) EXPECT_EQ(chosenTimerType(c.interval, c.requested), c.chosen) << c.interval;
}

TEST(Timers, AreChildrenOfTheirOwnerWithTheChosenTypeAndInterval) {
    QObject owner;
    scheduleRepeating(owner, 1.0 / 30, [] {});
    scheduleOnce(owner, 60, [] {});
    scheduleOnce(owner, 60, [] {}, Qt::PreciseTimer);

    // Children are listed in the order they were created, so the indexes below follow the three
    // calls above. No events are processed here, so the one-shots are still present.
    const auto timers = owner.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 3);
    // A thirtieth of a second is 33.3 ms, and the timer holds whole milliseconds.
    EXPECT_EQ(timers[0]->interval(), 33);
    EXPECT_FALSE(timers[0]->isSingleShot());
    EXPECT_EQ(timers[0]->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timers[1]->interval(), 60000);
    EXPECT_TRUE(timers[1]->isSingleShot());
    EXPECT_EQ(timers[1]->timerType(), Qt::VeryCoarseTimer);
    EXPECT_EQ(timers[2]->timerType(), Qt::PreciseTimer);
}

TEST(Timers, OneShotFiresOnceThenIsInvalidAndLeavesNoTimerBehind) {
    QObject owner;
    int fired = 0;
    bool validWhileFiring = true;
    // Declared before the timer is made because the block reads the handle through a reference
    // while it fires.
    TimerHandle handle;
    handle = scheduleOnce(owner, 0.005, [&] {
        ++fired;
        validWhileFiring = handle.isValid();
    });
    EXPECT_TRUE(handle.isValid());

    runUntil([&] { return fired > 0; });
    // Ten times the delay, so a timer that wrongly repeated would have fired again.
    runFor(0.05);
    // A timer released with deleteLater() may still be waiting for its deletion. This carries out
    // such deletions for all objects, so that the child count below sees the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(validWhileFiring);
    EXPECT_FALSE(handle.isValid());
    EXPECT_TRUE(owner.findChildren<QTimer*>().isEmpty());
}

TEST(Timers, RepeatingFiresUntilInvalidatedFromItsOwnBlock) {
    QObject owner;
    int fired = 0;
    TimerHandle handle;
    handle = scheduleRepeating(owner, 0.002, [&] {
        // The timer is cancelled while its own block is still running, so the block and what it
        // captured have to survive the call.
        if (++fired == 3) handle.invalidate();
    });
    runUntil([&] { return fired >= 3; });
    EXPECT_FALSE(handle.isValid());
    runFor(0.03);
    EXPECT_EQ(fired, 3);
}

TEST(Timers, InvalidatedBeforeTheDelayNeverRuns) {
    QObject owner;
    bool fired = false;
    auto once = scheduleOnce(owner, 0.005, [&] { fired = true; });
    auto repeating = scheduleRepeating(owner, 0.005, [&] { fired = true; });
    once.invalidate();
    repeating.invalidate();
    once.invalidate();  // twice is harmless
    EXPECT_FALSE(once.isValid());
    runFor(0.05);
    EXPECT_FALSE(fired);
}

TEST(Timers, FireInsideANestedEventLoop) {
    using Once = TimerHandle (*)(QObject&, double, std::function<void()>);
    // A function pointer carries no default arguments, and scheduleOnce() takes an optional timer
    // type as well. This lambda captures nothing, so it converts to the same pointer type as
    // scheduleOnceInStep().
    const Once plain = [](QObject& owner, double after, std::function<void()> block) {
        return scheduleOnce(owner, after, std::move(block));
    };
    for (const Once once : {plain, &scheduleOnceInStep}) {
        QObject owner;
        bool firedWhileNested = false;
        bool nested = false;
        bool menuClosed = false;
        QEventLoop menu;
        once(owner, 0.001, [&] {
            // Stands for a menu or dialog running its own loop inside a timer's block.
            nested = true;
            // Blocks here until the second timer calls quit(). If timers were held back while a
            // block runs, this would never return, and the deadline in runUntil() could not end it
            // either.
            menu.exec();
            nested = false;
            menuClosed = true;
        });
        // Has to come due after the first timer: a quit() before menu.exec() has started would not
        // end that later loop.
        once(owner, 0.02, [&] {
            firedWhileNested = nested;
            menu.quit();
        });
        runUntil([&] { return menuClosed; });
        EXPECT_TRUE(firedWhileNested) << (once == plain ? "plain" : "in step");
    }
}

TEST(Timers, ADestroyedOwnerIsNeverCalled) {
    // The blocks write into the owner's own memory, so a late call shows up
    // under AddressSanitizer as well as in the counts.
    struct Owner : QObject {
        int fired = 0;
    };
    // Kept outside the owner so that it can still be read once the owner is gone.
    int ran = 0;
    auto* owner = new Owner;
    auto once = scheduleOnce(*owner, 0.002, [owner, &ran] {
        ++owner->fired;
        ++ran;
    });
    auto repeating = scheduleRepeating(*owner, 0.002, [owner, &ran] {
        ++owner->fired;
        ++ran;
    });
    delete owner;
    EXPECT_FALSE(once.isValid());
    EXPECT_FALSE(repeating.isValid());
    // Invalidating a handle whose timer went with its owner must do no harm.
    repeating.invalidate();

    runFor(0.03);
    EXPECT_EQ(ran, 0);
}

TEST(Timers, AnOwnerMayBeDestroyedByItsOwnTimer) {
    for (const bool repeats : {false, true}) {
        auto* owner = new QObject;
        bool fired = false;
        auto handle = makeMainTimer(*owner, 0.002, repeats, [&] {
            // Set before the delete, because the timer belongs to the owner and the block may go
            // with it.
            fired = true;
            delete owner;
        });
        runUntil([&] { return fired; });
        // Ten intervals, enough for a repeating timer that survived to run again and delete the
        // owner twice.
        runFor(0.02);
        EXPECT_FALSE(handle.isValid()) << repeats;
    }
}

TEST(Timers, ABlockThatThrowsIsLoggedAndItsTimerGoesOn) {
    LogCapture log;
    QObject owner;
    int fired = 0;
    TimerHandle handle;
    handle = scheduleRepeating(owner, 0.002, [&] {
        // On the third run the timer is cancelled first and then the block throws, so even the
        // failure of a cancelled timer must be logged. That makes three lines, not two.
        if (++fired == 3) handle.invalidate();
        throw std::runtime_error("no such pack");
    });
    runUntil([&] { return fired >= 3; });
    EXPECT_EQ(log.lines(), std::vector<std::string>(3, "a timer block failed: no such pack"));
}

TEST(TimersInStep, ThoseWhoseIntervalsDivideOneAnotherShareTheirWakeUps) {
    // Which wake-up of the one timer behind them each block ran in: the
    // counter moves on after the blocks of a wake-up have run.
    int wakeUp = 0;
    // Serves as the connection's context, so the lambda is disconnected from the long-lived wake
    // timer when the test ends.
    QObject counter;
    QObject::connect(&detail::StepDispatcher::instance().wakeTimer(), &QTimer::timeout, &counter, [&] { ++wakeUp; });
    QObject owner;
    std::vector<int> fast, slow, once;
    // With 10, 30 and 60 ms, each slow run should fall on every third fast one and the one-shot on
    // the sixth, all noting the same wake-up number.
    scheduleRepeatingInStep(owner, 0.01, [&] { fast.push_back(wakeUp); });
    scheduleRepeatingInStep(owner, 0.03, [&] { slow.push_back(wakeUp); });
    scheduleOnceInStep(owner, 0.06, [&] { once.push_back(wakeUp); });
    runUntil([&] { return slow.size() >= 5 && once.size() == 1; });

    for (const int shared : slow) EXPECT_NE(std::find(fast.begin(), fast.end(), shared), fast.end()) << shared;
    EXPECT_NE(std::find(fast.begin(), fast.end(), once.front()), fast.end());
    // However late a wake-up, a timer runs once in it.
    EXPECT_EQ(std::adjacent_find(fast.begin(), fast.end()), fast.end());
}

TEST(TimersInStep, BehaveLikeTheOthersWhenCancelledOrOrphaned) {
    auto* owner = new QObject;
    QObject keeper;
    int orphaned = 0, cancelled = 0, kept = 0;
    TimerHandle repeating;
    repeating = scheduleRepeatingInStep(keeper, 0.002, [&] {
        if (++kept == 3) repeating.invalidate();
    });
    scheduleRepeatingInStep(*owner, 0.002, [&] { ++orphaned; });
    auto once = scheduleOnceInStep(keeper, 0.002, [&] { ++cancelled; });
    once.invalidate();
    // The owner goes before any event has been processed, so its block has had no chance to run.
    // The keeper's repeating timer has the same interval and shows that the dispatcher still
    // works.
    delete owner;

    runUntil([&] { return kept >= 3; });
    runFor(0.03);
    EXPECT_EQ(kept, 3);
    EXPECT_FALSE(repeating.isValid());
    EXPECT_EQ(orphaned, 0);
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
}  // namespace pelto
