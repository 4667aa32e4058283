#pragma once

#include <functional>
#include <memory>

#include <QQuickWidget>

#include "app/onboarding/onboarding_model.hpp"
#include "app/onboarding/onboarding_view.hpp"

namespace pelto::onboarding {

// The content of the "Welcome to Pelto" window: the onboarding views over
// their state, exactly the size the window rule gives for the packs. It keeps
// the model it is given for as long as it lives.
class OnboardingWindow : public QQuickWidget {
    Q_OBJECT

public:
    OnboardingWindow(std::unique_ptr<OnboardingModel> model, std::function<void()> close, OnboardingView::Step step,
                     const Clock& clock = systemClock(), QWidget* parent = nullptr);
    ~OnboardingWindow() override;

    OnboardingView& view() { return *view_; }
    // The window-size rule's size; the view takes any size it is given.
    QSize sizeHint() const override;
    // A drag on the window's background moves the window.
    Q_INVOKABLE void startMove();
    // Its close button closes the window.
    Q_INVOKABLE void closeWindow();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<OnboardingModel> model_;
    OnboardingView* view_ = nullptr;
};

}  // namespace pelto::onboarding
