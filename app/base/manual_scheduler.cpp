/*
 * Fires timers on a virtual clock. Adding a timer works out its due time and queues it; advancing
 * picks the earliest live timer within the target, moves the clock there and runs its block, until
 * none is left. Sequence numbers settle ties. Live schedulers are linked through previous_, so
 * they must be destroyed in the reverse order of their creation.
 */
#include "app/base/manual_scheduler.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/base/step_grid.hpp"

namespace pelto {

namespace {
ManualScheduler* activeScheduler = nullptr;
}

struct ManualScheduler::Timer final : detail::ScheduledTimer {
    // Goes null when the owner is destroyed, which makes the timer invalid without a cancel.
    QPointer<QObject> owner;
    double interval = 0;
    bool repeats = false;
    Qt::TimerType type = Qt::PreciseTimer;
    bool inStep = false;
    std::function<void()> block;
    double due = 0;
    std::uint64_t sequence = 0;
    bool active = true;

    bool isValid() const override { return active && owner; }
    // The block stays: invalidate() may be called from inside it.
    void invalidate() override { active = false; }
};

ManualScheduler::ManualScheduler() : previous_(activeScheduler) { activeScheduler = this; }

ManualScheduler::~ManualScheduler() {
    // A timer object still held elsewhere then reports itself invalid.
    for (auto& timer : timers_) timer->active = false;
    activeScheduler = previous_;
}

ManualScheduler* ManualScheduler::active() { return activeScheduler; }

TimerHandle ManualScheduler::add(QObject& owner, double interval, bool repeats, Qt::TimerType type,
                                 std::function<void()> block, bool inStep) {
    auto timer = std::make_shared<Timer>();
    timer->owner = &owner;
    timer->interval = interval;
    timer->repeats = repeats;
    timer->type = type;
    timer->inStep = inStep;
    timer->block = std::move(block);
    // Without the grid the delay counts from now: at 2 with interval 0.5 the timer falls due at
    // 2.5.
    timer->due = inStep ? step_grid::firstDue(now_, interval) : now_ + interval;
    timer->sequence = nextSequence_++;
    timers_.push_back(timer);
    return TimerHandle(timer);
}

std::shared_ptr<ManualScheduler::Timer> ManualScheduler::earliestDueBy(double time) const {
    std::shared_ptr<Timer> earliest;
    for (const auto& timer : timers_) {
        if (!timer->isValid() || timer->due > time) continue;
        if (!earliest || timer->due < earliest->due ||
            (timer->due == earliest->due && timer->sequence < earliest->sequence)) {
            earliest = timer;
        }
    }
    return earliest;
}

void ManualScheduler::fire(const std::shared_ptr<Timer>& timer) {
    // Clears the flag even when the block throws; otherwise every later advance would be refused.
    struct FiringScope {
        bool& firing;
        explicit FiringScope(bool& flag) : firing(flag) { firing = true; }
        ~FiringScope() { firing = false; }
    } scope(firing_);

    now_ = std::max(now_, timer->due);
    // Rescheduling comes before the block runs, so the block can still cancel a repeating timer,
    // and a one-shot timer already counts as finished inside its own block.
    if (timer->repeats) {
        timer->due = timer->inStep ? step_grid::after(timer->due, timer->interval) : timer->due + timer->interval;
        // A rescheduled timer queues behind the timers already due at that time.
        timer->sequence = nextSequence_++;
    } else {
        timer->active = false;
    }
    timer->block();
}

void ManualScheduler::advance(double seconds) { advanceTo(now_ + seconds); }

// The search starts afresh after each firing, so blocks may add or cancel timers freely. Going
// from 0 to 2, a timer repeating every 0.5 fires at 0.5, 1, 1.5 and 2.
void ManualScheduler::advanceTo(double time) {
    // A block that moved the clock would fire timers inside another's firing.
    if (firing_) throw std::logic_error("ManualScheduler: the clock cannot move from inside a firing timer");
    while (auto timer = earliestDueBy(time)) fire(timer);
    // A target in the past leaves the clock where it is.
    now_ = std::max(now_, time);
    prune();
}

bool ManualScheduler::fireNext() {
    const auto due = nextDueTime();
    if (!due) return false;
    advanceTo(*due);
    return true;
}

std::optional<double> ManualScheduler::nextDueTime() const {
    std::optional<double> earliest;
    for (const auto& timer : timers_) {
        if (timer->isValid() && (!earliest || timer->due < *earliest)) earliest = timer->due;
    }
    return earliest;
}

std::vector<ManualScheduler::Pending> ManualScheduler::pending() const {
    std::vector<std::shared_ptr<Timer>> live;
    std::copy_if(timers_.begin(), timers_.end(), std::back_inserter(live),
                 [](const auto& timer) { return timer->isValid(); });
    // The same order as in earliestDueBy(), so the list shows which timer fires first.
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    std::vector<Pending> result;
    result.reserve(live.size());
    for (const auto& timer : live) {
        result.push_back({timer->owner.data(), timer->due, timer->interval, timer->repeats, timer->type, timer->inStep});
    }
    return result;
}

// Called once the firing loop is done; until then cancelled timers stay in the list, which is why
// the searches test isValid().
void ManualScheduler::prune() {
    std::erase_if(timers_, [](const auto& timer) { return !timer->isValid(); });
}

}  // namespace pelto
