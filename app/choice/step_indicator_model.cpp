/*
 * Derives position and label from the step name on each read, so stepChanged alone keeps them
 * current.
 */
#include "app/choice/step_indicator_model.hpp"

#include "app/choice/onboarding_step.hpp"

namespace pelto::choice {

StepIndicatorModel::StepIndicatorModel(QObject* parent) : QObject(parent) {}

void StepIndicatorModel::setStep(const QString& step) {
    if (step == step_) return;
    step_ = step;
    emit stepChanged();
}

int StepIndicatorModel::count() const { return static_cast<int>(caseCount<OnboardingStep>()); }

int StepIndicatorModel::currentIndex() const {
    const auto step = parseOnboardingStep(step_.toStdString());
    // The enumerator's value serves as the mark's index.
    return step ? static_cast<int>(*step) : -1;
}

QString StepIndicatorModel::label() const {
    const int index = currentIndex();
    if (index < 0) return {};
    // The index counts from 0, so index 0 of 3 reads as step 1.
    return tr("Step %1 of %2").arg(index + 1).arg(count());
}

}  // namespace pelto::choice
