#include "app/base/step_dispatcher.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#include <QCoreApplication>
#include <QPointer>

#include "app/base/guarded_call.hpp"
#include "app/base/step_grid.hpp"

namespace pelto::detail {

namespace {

// Qt's precise timers count whole milliseconds: a timer due within one of the
// wake-up is taken along rather than given a wake-up of its own.
constexpr double kTakenAlong = 0.001;

// The clock the steps are counted on: the monotonic one, from its zero.
double stepClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct StepDispatcher::Entry final : ScheduledTimer {
    QPointer<QObject> owner;
    QPointer<StepDispatcher> dispatcher;
    double interval = 0;
    bool repeats = false;
    std::function<void()> block;
    double due = 0;
    std::uint64_t sequence = 0;
    bool active = true;

    bool isValid() const override { return active && owner && dispatcher; }

    void invalidate() override {
        if (!active) return;
        active = false;
        // The block stays: invalidate() may be called from inside it. The
        // dispatcher no longer wakes for this one.
        if (dispatcher) dispatcher->arm();
    }
};

StepDispatcher& StepDispatcher::instance() {
    static QPointer<StepDispatcher> dispatcher;
    if (!dispatcher) dispatcher = new StepDispatcher(QCoreApplication::instance());
    return *dispatcher;
}

StepDispatcher::StepDispatcher(QObject* parent) : QObject(parent), wake_(this) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, &StepDispatcher::fire);
}

TimerHandle StepDispatcher::add(QObject& owner, double interval, bool repeats, std::function<void()> block) {
    auto entry = std::make_shared<Entry>();
    entry->owner = &owner;
    entry->dispatcher = this;
    entry->interval = interval;
    entry->repeats = repeats;
    entry->block = std::move(block);
    entry->due = step_grid::firstDue(stepClockSeconds(), interval);
    entry->sequence = nextSequence_++;
    entries_.push_back(entry);
    arm();
    return TimerHandle(entry);
}

void StepDispatcher::arm() {
    prune();
    if (entries_.empty()) {
        wake_.stop();
        return;
    }
    const auto earliest = std::min_element(entries_.begin(), entries_.end(),
                                           [](const auto& a, const auto& b) { return a->due < b->due; });
    // Rounded up: a wake-up before the due time would only have to sleep again.
    const double ms = std::ceil(((*earliest)->due - stepClockSeconds()) * 1000.0);
    wake_.start(ms <= 0 ? 0 : ms >= INT_MAX ? INT_MAX : static_cast<int>(ms));
}

void StepDispatcher::fire() {
    const double now = stepClockSeconds();
    std::vector<std::shared_ptr<Entry>> due;
    for (const auto& entry : entries_) {
        if (entry->isValid() && entry->due <= now + kTakenAlong) due.push_back(entry);
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    const QPointer<StepDispatcher> self(this);
    for (const auto& entry : due) {
        // An earlier block may have cancelled this one or destroyed its owner,
        // or fired it from a nested event loop.
        if (!entry->isValid() || entry->due > now + kTakenAlong) continue;
        if (entry->repeats) {
            // A late wake-up skips the steps it missed rather than catching up.
            entry->due = step_grid::after(std::max(entry->due, now), entry->interval);
        } else {
            entry->active = false;
        }
        // Armed before the block: one that runs a nested event loop (a menu, a
        // dialog) must not hold up the others.
        arm();
        callGuarded(entry->block, "a timer block");
        if (!self) return;
    }
    arm();
}

void StepDispatcher::prune() {
    std::erase_if(entries_, [](const auto& entry) { return !entry->isValid(); });
}

}  // namespace pelto::detail
