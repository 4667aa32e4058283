#pragma once

#include <functional>
#include <vector>

#include <QVariantList>

#include "app/base/clock.hpp"
#include "app/onboarding/parade.hpp"
#include "app/onboarding/step_state.hpp"

namespace pelto::onboarding {

// The welcome: the card with "Get Started" and the parade along the bottom.
// The walkers are chosen once, when the step comes on screen; a change of the
// packs while it shows does not change them.
class WelcomeStep : public StepState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the onboarding window")
    Q_PROPERTY(QVariantList walkers READ walkerList NOTIFY walkersChanged)

public:
    // `packs` must outlive the step; `next` goes on to the choose step.
    WelcomeStep(const std::vector<Pack>& packs, std::function<void()> next, const Clock& clock = systemClock(),
                QObject* parent = nullptr);

    const std::vector<Parade::Walker>& walkers() const { return walkers_; }
    // For the view: per walker its clip (a SpriteAnimation), scale and isSmooth.
    QVariantList walkerList() const;

    // The clock's seconds the parade walks by.
    Q_INVOKABLE double seconds() const { return clock_.wallSeconds(); }
    Q_INVOKABLE double walkerX(double seconds, int index, double width, bool reducesMotion) const;

    Q_INVOKABLE void getStarted() { next_(); }
    bool pressReturn() override;

signals:
    void walkersChanged();

protected:
    void appeared() override;

private:
    const std::vector<Pack>& packs_;
    std::function<void()> next_;
    const Clock& clock_;
    std::vector<Parade::Walker> walkers_;
};

}  // namespace pelto::onboarding
