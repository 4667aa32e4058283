#include "app/base/timers.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include <QPointer>
#include <QTimer>

#include "app/base/guarded_call.hpp"
#include "app/base/step_dispatcher.hpp"

namespace pelto {

namespace {

constexpr double kShortestInterval = 0.0001;

double sanitisedInterval(double interval) {
    // NaN fails every comparison, so it lands here too.
    return interval >= kShortestInterval ? interval : kShortestInterval;
}

int milliseconds(double seconds) {
    const double ms = std::round(seconds * 1000.0);
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

int precisionRank(Qt::TimerType type) {
    switch (type) {
        case Qt::PreciseTimer: return 0;
        case Qt::CoarseTimer: return 1;
        case Qt::VeryCoarseTimer: return 2;
    }
    return 0;
}

// A QTimer child of the owner; QPointer notices when the owner takes it along.
class EventLoopTimer final : public detail::ScheduledTimer {
public:
    explicit EventLoopTimer(QTimer* timer) : timer_(timer) {}

    bool isValid() const override { return timer_ && timer_->isActive(); }

    void invalidate() override {
        if (!timer_) return;
        timer_->stop();
        timer_->deleteLater();
    }

private:
    QPointer<QTimer> timer_;
};

}  // namespace

double timerTolerance(double interval) {
    return std::min(1.0, sanitisedInterval(interval) / 10.0);
}

Qt::TimerType timerTypeFor(double interval) {
    // Coarse timers drift by up to 5 % of the interval and very coarse ones by up
    // to a second, so each is used only where the tolerance covers its drift.
    const double seconds = sanitisedInterval(interval);
    if (seconds < 1.0) return Qt::PreciseTimer;
    if (seconds < 20.0) return Qt::CoarseTimer;
    return Qt::VeryCoarseTimer;
}

Qt::TimerType chosenTimerType(double interval, std::optional<Qt::TimerType> requested) {
    const Qt::TimerType allowed = timerTypeFor(interval);
    if (requested && precisionRank(*requested) < precisionRank(allowed)) return *requested;
    return allowed;
}

TimerHandle makeMainTimer(QObject& owner, double interval, bool repeats, std::function<void()> block,
                          std::optional<Qt::TimerType> type) {
    const double seconds = sanitisedInterval(interval);
    const Qt::TimerType timerType = chosenTimerType(seconds, type);
    if (auto* scheduler = ManualScheduler::active()) {
        return scheduler->add(owner, seconds, repeats, timerType, std::move(block));
    }

    auto* timer = new QTimer(&owner);
    timer->setSingleShot(!repeats);
    timer->setTimerType(timerType);
    timer->setInterval(milliseconds(seconds));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeats, block = std::move(block)] {
        // A fired one-shot leaves nothing behind under its owner. Deletion is
        // deferred, so the block may still destroy the owner (and the timer).
        if (!repeats) timer->deleteLater();
        // A block that throws is logged: unwinding through the event loop
        // would end the program without its last flush.
        callGuarded(block, "a timer block");
    });
    timer->start();
    return TimerHandle(std::make_shared<EventLoopTimer>(timer));
}

TimerHandle scheduleOnce(QObject& owner, double after, std::function<void()> block,
                         std::optional<Qt::TimerType> type) {
    return makeMainTimer(owner, after, false, std::move(block), type);
}

TimerHandle scheduleRepeating(QObject& owner, double every, std::function<void()> block,
                              std::optional<Qt::TimerType> type) {
    return makeMainTimer(owner, every, true, std::move(block), type);
}

namespace {

TimerHandle makeStepTimer(QObject& owner, double interval, bool repeats, std::function<void()> block) {
    const double seconds = sanitisedInterval(interval);
    if (auto* scheduler = ManualScheduler::active()) {
        return scheduler->add(owner, seconds, repeats, Qt::PreciseTimer, std::move(block), true);
    }
    return detail::StepDispatcher::instance().add(owner, seconds, repeats, std::move(block));
}

}  // namespace

TimerHandle scheduleOnceInStep(QObject& owner, double after, std::function<void()> block) {
    return makeStepTimer(owner, after, false, std::move(block));
}

TimerHandle scheduleRepeatingInStep(QObject& owner, double every, std::function<void()> block) {
    return makeStepTimer(owner, every, true, std::move(block));
}

}  // namespace pelto
