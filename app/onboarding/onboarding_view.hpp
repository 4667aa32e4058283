#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/base/clock.hpp"
#include "app/choice/window_size.hpp"
#include "app/onboarding/onboarding_model.hpp"
#include "app/onboarding/step_state.hpp"
#include "app/onboarding/step_transition.hpp"
#include "app/choice/onboarding_step.hpp"

namespace pelto::onboarding {

// The first-run window's state: the step on screen and the state behind its
// view (made afresh each time a step becomes current), the photo behind every
// step, and the way steps lead to each other: welcome to choose to meet, and
// back. The photo the choose step asks for outlives the step.
//
// A character chosen anywhere but here ends onboarding: the window closes.
class OnboardingView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the onboarding window")
    Q_PROPERTY(QString step READ stepName NOTIFY stepChanged)
    Q_PROPERTY(pelto::onboarding::StepState* currentStep READ currentStep NOTIFY stepChanged)
    Q_PROPERTY(QString backdropPath READ backdropPath NOTIFY backdropChanged)
    Q_PROPERTY(int windowWidth READ windowWidth CONSTANT)
    Q_PROPERTY(int windowHeight READ windowHeight CONSTANT)

public:
    using Step = choice::OnboardingStep;
    using Path = std::filesystem::path;

    // `close` closes the window; the model outlives the view.
    OnboardingView(OnboardingModel& model, std::function<void()> close, Step step, const Clock& clock = systemClock(),
                   QObject* parent = nullptr);
    ~OnboardingView() override;

    Step step() const { return step_; }
    QString stepName() const;
    // The state behind the current step's view.
    StepState* currentStep() const { return current_; }
    void go(Step to);

    // The photo behind the current step: the welcome picture (else the first
    // cat photo) on the welcome, the choose step's photo (else the first cat
    // photo) on the choose step, the character's own photo on the meet step.
    std::optional<Path> backdropURL() const;
    QString backdropPath() const;
    const std::optional<Path>& pickerPhoto() const { return pickerPhoto_; }
    void setPickerPhoto(std::optional<Path> photo);

    static StepTransition stepTransition(bool reducesMotion) { return StepTransition::forMotion(reducesMotion); }
    Q_INVOKABLE QVariantMap transition(bool reducesMotion) const { return stepTransition(reducesMotion).toVariant(); }

    choice::ChoiceWindowSize windowSize() const { return size_; }
    int windowWidth() const { return size_.width; }
    int windowHeight() const { return size_.height; }

    // The window-wide Return key: the current step's default button.
    Q_INVOKABLE bool pressReturn();
    // The window-wide Escape key: the current step's cancel, where it has one.
    Q_INVOKABLE bool pressEscape();
    // A step's view has gone from the screen: its state may go too.
    Q_INVOKABLE void release(pelto::onboarding::StepState* state);
    Q_INVOKABLE void close() { close_(); }

signals:
    void stepChanged();
    void backdropChanged();

private:
    StepState* makeStep(Step step);
    void chooseCharacter(const OnboardingModel::Character& character, OnboardingModel::Chosen chosen);
    void characterChanged();
    std::optional<Path> firstCatPhoto() const;

    OnboardingModel& model_;
    std::function<void()> close_;
    const Clock& clock_;
    choice::ChoiceWindowSize size_;
    Step step_;
    QPointer<StepState> current_;
    std::optional<Path> pickerPhoto_;
    // The character this window last asked for ("pack/variant"): a change to
    // it is ours, any other ends onboarding.
    std::optional<std::string> askedFor_;
};

}  // namespace pelto::onboarding
