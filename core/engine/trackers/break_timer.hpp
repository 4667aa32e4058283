#pragma once

#include <optional>

namespace pelto {

// Reports that a break is due after a long stretch of work without a real
// pause. The time between two samples counts as idle, so a machine that slept
// or pets that were hidden for a break's length end the stretch.
//
// Feed it the application's boot clock (`bootClockSeconds()`): that clock never steps back
// when the wall clock is set, and it keeps counting while the machine is
// suspended, so sleep still counts as a break.
class BreakTimer {
public:
    // Work time after which a break is due.
    double workLength = 3000;
    // An idle stretch at least this long counts as a break.
    double breakLength = 180;

    // `userIdle` is the seconds since the user's last input of any kind. Once
    // due, every sample reports true until a break or `restart`.
    bool update(double userIdle, double now);
    // A new work stretch starts at `now`.
    void restart(double now) { workingSince_ = now; }

    struct Sample {
        double time = 0;
        double idle = 0;
        friend bool operator==(const Sample&, const Sample&) = default;
    };

    std::optional<double> workingSince() const { return workingSince_; }
    std::optional<Sample> last() const { return last_; }

    friend bool operator==(const BreakTimer&, const BreakTimer&) = default;

private:
    std::optional<double> workingSince_;
    std::optional<Sample> last_;
};

}  // namespace pelto
