#include "core/engine/trackers/break_timer.hpp"

#include <algorithm>

namespace pelto {

bool BreakTimer::update(double userIdle, double now) {
    double idle = userIdle > 0 ? userIdle : 0;
    if (last_) idle = std::max(userIdle, last_->idle + (now - last_->time));

    bool due = false;
    if (idle < breakLength && workingSince_) {
        due = now - *workingSince_ >= workLength;
    } else if (userIdle < breakLength) {
        workingSince_ = now;
    } else {
        // Still away: the next stretch starts when the user comes back.
        workingSince_.reset();
    }
    last_ = Sample{now, userIdle};
    return due;
}

}  // namespace pelto
