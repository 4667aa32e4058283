#include "app/choice/hover_tracker.hpp"

#include "app/base/timers.hpp"

namespace pelto::choice {

HoverTracker::HoverTracker(QObject* parent) : QObject(parent) {}

void HoverTracker::enter(const QString& id) {
    ++enters_;
    set(id);
}

void HoverTracker::leave(const QString& id) {
    // Every leave waits on its own. Any enter since then wins, also the pointer
    // coming back to the same card, which must not be cleared under it.
    const std::uint64_t entersAtLeave = enters_;
    scheduleOnce(*this, kLeaveDelay, [this, id, entersAtLeave] {
        if (hoveredID_ == id && enters_ == entersAtLeave) set({});
    });
}

void HoverTracker::set(const QString& id) {
    if (id == hoveredID_) return;
    hoveredID_ = id;
    emit hoveredIDChanged();
}

}  // namespace pelto::choice
