#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QTimer>

#include "app/base/timer_handle.hpp"

namespace pelto::detail {

// The event loop's side of the timers that keep in step (step_grid): one Qt
// timer for all of them, armed for the earliest due, that fires in one
// wake-up every timer due by then. Separate Qt timers would each wake the
// process, even when due a millisecond apart. Main thread only.
class StepDispatcher final : public QObject {
public:
    // The one dispatcher, made on first use as a child of the application
    // object, so that it goes before the event loop does.
    static StepDispatcher& instance();

    TimerHandle add(QObject& owner, double interval, bool repeats, std::function<void()> block);

    // The timer that wakes the process for all of them.
    const QTimer& wakeTimer() const { return wake_; }

private:
    struct Entry;

    explicit StepDispatcher(QObject* parent);
    void arm();
    void fire();
    void prune();

    QTimer wake_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace pelto::detail
