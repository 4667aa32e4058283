/*
 * Chooses where step views slide from and to, and packs the values for QML.
 */
#include "app/onboarding/step_transition.hpp"

namespace pelto::onboarding {

StepTransition StepTransition::forMotion(bool reducesMotion) {
    constexpr double kShift = 32;
    constexpr double kBlur = 6;
    StepTransition transition;
    if (reducesMotion) {
        // Opacity still starts and ends at 0, so the fade remains without shift or blur.
        transition.insertionFrom = {0, 0, 0};
        transition.removalTo = {0, 0, 0};
    } else {
        // In from 32 px on the right, out to -16 px on the left.
        transition.insertionFrom = {kShift, kBlur, 0};
        // The old step travels half as far, towards the other side.
        transition.removalTo = {-0.5 * kShift, kBlur, 0};
    }
    return transition;
}

// Opacity is not in the map; its far end is 0 in both modes.
QVariantMap StepTransition::toVariant() const {
    return {{"insertX", insertionFrom.x},
            {"insertBlur", insertionFrom.blur},
            {"removeX", removalTo.x},
            {"removeBlur", removalTo.blur},
            {"insertDelay", insertionDelay},
            {"insertDuration", insertionDuration},
            {"removeDuration", removalDuration}};
}

}  // namespace pelto::onboarding
