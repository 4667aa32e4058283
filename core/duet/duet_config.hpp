#pragma once

#include "core/base/closed_range.hpp"

namespace pelto {

// The director's tuning. Times are seconds; gaps are fractions of the stage span,
// the sum of both pets' half body widths, measured between their anchors.
struct DuetConfig {
    // When false only a scene asked for by name starts; a running one plays on.
    bool isEnabled = true;
    // Pause after any scene before the next calm one, divided by the tempo.
    ClosedRange<double> calmInterval{25.0, 55.0};
    // Pause after a lively scene before the next lively one, divided by the tempo.
    ClosedRange<double> livelyInterval{300.0, 540.0};
    double firstCalm = 10.0;
    double firstLively = 90.0;
    // The user's activity factor; drawn pauses are divided by max(tempo, 0.1).
    double tempo = 1.0;
    // A lively scene needs this long without a key press...
    double typingPause = 15.0;
    // ...and the user present within this long.
    double presence = 120.0;
    ClosedRange<double> napLength{40.0, 75.0};
    double envyDelay = 2.0;
    double followCooldown = 90.0;
    double perchCooldown = 120.0;
    ClosedRange<double> snuggleLength{150.0, 240.0};
    double snuggleCooldown = 900.0;
    // An opening walk longer than this (points) is run.
    double strollReach = 450.0;
    double timeout = 300.0;
    double noseGap = 0.8;
    double seatGap = 0.58;
    double leanGap = 0.5;
    double kissGap = 0.34;
    double bedGap = 0.53;
    double pawGap = 0.72;
    double lickGap = 0.66;
    double chatGap = 0.95;
    double tosGap = 0.98;
    double tailGap = 1.15;
    // Longest run, in points.
    double lap = 460.0;

    friend bool operator==(const DuetConfig&, const DuetConfig&) = default;
};

}  // namespace pelto
