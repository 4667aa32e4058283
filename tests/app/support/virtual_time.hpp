#pragma once

#include <algorithm>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"

namespace pelto::testing {

// Moves the clock and the timers on together, in small steps, so that the
// clock agrees with each timer as it fires.
inline void advanceTogether(ManualClock& clock, ManualScheduler& scheduler, double seconds) {
    const double step = 1.0 / 60;
    while (seconds > 1e-9) {
        const double dt = std::min(step, seconds);
        clock.advance(dt);
        scheduler.advance(dt);
        seconds -= dt;
    }
}

}  // namespace pelto::testing
