/*
 * Follows the farthest x in the current direction and records a reversal once the pointer has come
 * back from it by minimumStroke.
 */
#include "core/engine/trackers/stroke_detector.hpp"

#include <algorithm>
#include <cmath>

namespace pelto {

bool StrokeDetector::update(double x, bool isOverPet, double now) {
    if (!isOverPet) {
        turningPoint_.reset();
        direction_ = 0;
        reversals_.clear();
        return false;
    }

    if (!turningPoint_) {
        turningPoint_ = x;
    } else if (direction_ == 0) {
        if (std::fabs(x - *turningPoint_) >= minimumStroke) {
            direction_ = x > *turningPoint_ ? 1 : -1;
            turningPoint_ = x;
        }
    } else {
        // Signed progress, so one test serves both directions. Moving right from a turning point
        // of 100, x = 92 gives d = -8, a reversal at the default stroke.
        const double d = (x - *turningPoint_) * static_cast<double>(direction_);
        if (d > 0) {
            turningPoint_ = x;
        } else if (-d >= minimumStroke) {
            direction_ = -direction_;
            turningPoint_ = x;
            reversals_.push_back(now);
        }
    }

    // A reversal exactly `window` old still counts.
    std::erase_if(reversals_, [&](double t) { return now - t > window; });
    return static_cast<std::int64_t>(reversals_.size()) >= reversalsNeeded;
}

}  // namespace pelto
