#pragma once

#include <optional>

namespace pelto {

// Reports a long spell of continuous typing, from samples of the seconds since
// the last key press.
class TypingTracker {
public:
    // A gap of at least this many seconds since the last key ends a spell.
    double pause = 8;
    // Spells at least this long are reported.
    double minimumSession = 45;

    // True while a spell of at least `minimumSession` goes on; it stays true
    // until a pause, so every sample of a long spell reports it.
    bool update(double keyIdle, double now);

    std::optional<double> typingSince() const { return typingSince_; }

    friend bool operator==(const TypingTracker&, const TypingTracker&) = default;

private:
    std::optional<double> typingSince_;
};

}  // namespace pelto
