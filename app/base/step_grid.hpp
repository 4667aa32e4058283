#pragma once

#include <cmath>

namespace pelto {

// Where timers that keep in step fall due: at whole multiples of their
// interval, counted from the zero of the clock they share. Timers whose
// intervals divide one another then meet at the same instants: every third of
// a second is also a sixth, and every whole second is both.
namespace step_grid {

// Multiples closer together than this are the same instant: the products of
// two intervals may differ in their last bits.
inline constexpr double kSameInstant = 1e-6;

// The first instant of a timer made at `now`: the multiple of `interval`
// nearest to one interval from now, so between half an interval and one and
// a half from now.
inline double firstDue(double now, double interval) {
    return (std::round(now / interval) + 1) * interval;
}

// The first multiple of `interval` after `time`.
inline double after(double time, double interval) {
    return (std::floor((time + kSameInstant) / interval) + 1) * interval;
}

}  // namespace step_grid
}  // namespace pelto
