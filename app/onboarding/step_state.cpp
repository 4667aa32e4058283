/*
 * Runs a step's entrance once, setting the flag first so re-entrant calls stop.
 */
#include "app/onboarding/step_state.hpp"

namespace pelto::onboarding {

void StepState::appear() {
    if (hasAppeared_) return;
    hasAppeared_ = true;
    emit hasAppearedChanged();
    appeared();
}

}  // namespace pelto::onboarding
