#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "app/base/timer_handle.hpp"

namespace pelto {

// Virtual time for tests. While one is alive, the timer helpers schedule on it
// rather than on the event loop, and nothing fires until the test advances the
// clock, so no test sleeps. Schedulers nest: the newest one alive is used.
// Main thread only.
class ManualScheduler {
public:
    struct Pending {
        const QObject* owner = nullptr;
        double due = 0;
        double interval = 0;
        bool repeats = false;
        Qt::TimerType type = Qt::PreciseTimer;
        // Due only at whole multiples of its interval (step_grid).
        bool inStep = false;
    };

    ManualScheduler();
    ~ManualScheduler();
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    // The scheduler the helpers route to, or none.
    static ManualScheduler* active();

    // Virtual seconds since the scheduler was made.
    double now() const { return now_; }

    // Moves the clock forward, firing every timer that falls due on the way in
    // order of due time (ties in the order they were scheduled). A timer that a
    // block schedules fires in the same call when it falls due within it.
    void advance(double seconds);
    void advanceTo(double time);

    // Moves the clock to the earliest due time and fires what is due then.
    // False, and nothing changes, when no timer is pending.
    bool fireNext();

    std::optional<double> nextDueTime() const;

    // The live timers, earliest due first.
    std::vector<Pending> pending() const;

    // What the timer helpers call; `interval` is already sanitised. An
    // in-step timer falls due on the step grid of the virtual clock.
    TimerHandle add(QObject& owner, double interval, bool repeats, Qt::TimerType type,
                    std::function<void()> block, bool inStep = false);

private:
    struct Timer;

    std::shared_ptr<Timer> earliestDueBy(double time) const;
    void fire(const std::shared_ptr<Timer>& timer);
    void prune();

    double now_ = 0;
    std::uint64_t nextSequence_ = 0;
    bool firing_ = false;
    std::vector<std::shared_ptr<Timer>> timers_;
    ManualScheduler* previous_ = nullptr;
};

}  // namespace pelto
