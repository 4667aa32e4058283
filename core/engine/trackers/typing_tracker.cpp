#include "core/engine/trackers/typing_tracker.hpp"

namespace pelto {

bool TypingTracker::update(double keyIdle, double now) {
    // Written so that an undefined idle value counts as a pause.
    if (!(keyIdle < pause)) {
        typingSince_.reset();
        return false;
    }
    if (!typingSince_) typingSince_ = now;
    return now - *typingSince_ >= minimumSession;
}

}  // namespace pelto
