#pragma once

#include <QVariantMap>

namespace pelto::onboarding {

// One end of a step's slide: shifted `x` px sideways, blurred by `blur` px,
// at `opacity`. The other end is always at rest (0, 0, 1).
struct StepShiftValues {
    double x = 0;
    double blur = 0;
    double opacity = 1;
    friend bool operator==(const StepShiftValues&, const StepShiftValues&) = default;
};

// How a step view comes in and goes out, the same both ways: the new step
// slides in from the right after a short pause, the old one slides a half as
// far to the left, faster. With reduced motion both only fade.
struct StepTransition {
    StepShiftValues insertionFrom;
    StepShiftValues removalTo;
    int insertionDelay = 80;      // ms
    int insertionDuration = 500;  // ms
    int removalDuration = 220;    // ms

    static StepTransition forMotion(bool reducesMotion);
    // The same for a QML view: insertX, insertBlur, removeX, removeBlur and the
    // three times.
    QVariantMap toVariant() const;

    friend bool operator==(const StepTransition&, const StepTransition&) = default;
};

}  // namespace pelto::onboarding
