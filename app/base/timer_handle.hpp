#pragma once

#include <memory>
#include <utility>

namespace pelto {

namespace detail {

// One scheduled timer, running on the event loop or on a test's virtual clock.
class ScheduledTimer {
public:
    virtual ~ScheduledTimer() = default;
    virtual bool isValid() const = 0;
    virtual void invalidate() = 0;
};

}  // namespace detail

// What the timer helpers return. A caller keeps it only to cancel or to ask
// whether the timer is still pending; dropping it cancels nothing, since the
// timer belongs to its owner. A default handle is invalid.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<detail::ScheduledTimer> timer) : timer_(std::move(timer)) {}

    // False once a one-shot has fired, after invalidate(), and once the owner is gone.
    bool isValid() const { return timer_ && timer_->isValid(); }

    // The block never runs again; safe to call at any time, also from the block.
    void invalidate() {
        if (timer_) timer_->invalidate();
    }

private:
    std::shared_ptr<detail::ScheduledTimer> timer_;
};

}  // namespace pelto
