#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QVariantList>

#include "app/onboarding/onboarding_model.hpp"
#include "app/onboarding/step_state.hpp"

namespace pelto::onboarding {

// The introduction to the pet now on the desktop: a greeting by its name (or
// its species), five ways to play, the last naming the keys that hide it, and
// where to change it later: the panel's icon, or where no tray host runs as
// the step is shown, a right-click on the pet. The texts follow the model and
// the shortcut.
class MeetStep : public StepState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the onboarding window")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString introduction READ introduction NOTIFY changed)
    Q_PROPERTY(QVariantList tips READ tipList NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)

public:
    struct Tip {
        QString symbol;
        QString title;
        QString detail;
        friend bool operator==(const Tip&, const Tip&) = default;
    };

    // The model outlives the step.
    MeetStep(OnboardingModel& model, std::function<void()> back, std::function<void()> done,
             QObject* parent = nullptr);

    // "dog" for a dog, else "cat" (also without a character).
    QString speciesWord() const;
    QString name() const;
    QString title() const;
    QString introduction() const;
    std::vector<Tip> tips() const;
    QVariantList tipList() const;
    QString footnote() const;

    Q_INVOKABLE void goBack() { back_(); }
    Q_INVOKABLE void finish() { done_(); }
    bool pressReturn() override;

signals:
    void changed();

private:
    OnboardingModel& model_;
    std::function<void()> back_;
    std::function<void()> done_;
    bool hasTray_;
};

}  // namespace pelto::onboarding
