#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pelto {

// Recognises petting: the pointer rubbed back and forth over a pet. It has no
// clock; every sample brings its own time.
class StrokeDetector {
public:
    // Reversals of direction that make one stroke.
    std::int64_t reversalsNeeded = 3;
    // The reversals must lie within this many seconds of the current sample.
    double window = 1.5;
    // The smallest movement, in points, that sets a direction or counts as
    // coming back from the farthest point.
    double minimumStroke = 8;

    // Feeds one pointer sample; true while enough recent reversals lie within
    // the window. Leaving the pet forgets everything.
    bool update(double x, bool isOverPet, double now);

    // The farthest x in the current direction, or where the rubbing began.
    std::optional<double> turningPoint() const { return turningPoint_; }
    // +1 moving right, -1 moving left, 0 before a direction is set.
    std::int64_t direction() const { return direction_; }
    // Times of the reversals still within the window, oldest first.
    const std::vector<double>& reversals() const { return reversals_; }

    friend bool operator==(const StrokeDetector&, const StrokeDetector&) = default;

private:
    std::optional<double> turningPoint_;
    std::int64_t direction_ = 0;
    std::vector<double> reversals_;
};

}  // namespace pelto
