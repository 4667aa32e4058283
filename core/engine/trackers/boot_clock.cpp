#include "core/engine/trackers/boot_clock.hpp"

#include <time.h>

namespace pelto {

double bootClockSeconds() {
    timespec ts{};
    // Kernels before 2.6.39 lack the boot clock; the plain monotonic clock is the
    // nearest thing there, only without the time spent suspended.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace pelto
