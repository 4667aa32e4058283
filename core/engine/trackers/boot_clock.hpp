#pragma once

namespace pelto {

// Seconds since boot on a clock that is monotonic and keeps counting while the
// machine is suspended (CLOCK_BOOTTIME). The core itself never reads a clock;
// this is here for the desktop stage to feed the break timer.
double bootClockSeconds();

}  // namespace pelto
