#pragma once

#include <functional>
#include <optional>

#include <QObject>

#include "app/base/manual_scheduler.hpp"
#include "app/base/timer_handle.hpp"
#include "pelto_app_export.hpp"

namespace pelto {

// The application's timers come from these helpers, so that a test's
// ManualScheduler drives all of them. Only work that must run on the event
// loop's next turn whatever clock the timers follow is posted straight to the
// loop: the application object's launch, and the stage's hand-over to its seam
// window once that window's first picture is painted. A timer is a child of
// `owner`, so an owner that is destroyed takes its timers with it and its
// blocks are never called afterwards. Blocks run on the main thread, also
// while a nested event loop runs (an open menu, a modal dialog). While a test
// has a ManualScheduler alive, the timers run on its virtual clock instead.
//
// A block that throws is logged, and its timer goes on as if it had returned;
// on a ManualScheduler what it throws reaches the test.
//
// Intervals are seconds; anything below 0.1 ms (zero, negative, NaN) counts as
// 0.1 ms. The first firing is due one interval after the call.

// The slack a timer may take so the system can bundle wake-ups: a tenth of the
// interval, never more than a second.
double timerTolerance(double interval);

// The coarsest Qt timer type whose drift stays within timerTolerance(interval).
Qt::TimerType timerTypeFor(double interval);

// The caller's type when it is at least as precise as the interval allows,
// else timerTypeFor(interval).
Qt::TimerType chosenTimerType(double interval, std::optional<Qt::TimerType> requested);

TimerHandle makeMainTimer(QObject& owner, double interval, bool repeats, std::function<void()> block,
                          std::optional<Qt::TimerType> type = std::nullopt);

// Runs `block` once, `after` seconds from now; the handle is invalid from then on.
PELTO_APP_EXPORT TimerHandle scheduleOnce(QObject& owner, double after, std::function<void()> block,
                         std::optional<Qt::TimerType> type = std::nullopt);

// Runs `block` every `every` seconds until the handle is invalidated.
PELTO_APP_EXPORT TimerHandle scheduleRepeating(QObject& owner, double every, std::function<void()> block,
                              std::optional<Qt::TimerType> type = std::nullopt);

// Timers that keep in step: precise timers that fall due only at whole
// multiples of their interval on one clock (step_grid), so that those whose
// intervals divide one another (a clip's frames, the snore letters, the
// stage's beat) wake the process together instead of one by one. The first
// firing comes at the multiple nearest to one interval from now, between half
// an interval and one and a half from now; a repeating one then fires every
// interval.
TimerHandle scheduleOnceInStep(QObject& owner, double after, std::function<void()> block);
TimerHandle scheduleRepeatingInStep(QObject& owner, double every, std::function<void()> block);

}  // namespace pelto
