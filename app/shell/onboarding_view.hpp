#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QWidget>

#include "app/shell/onboarding_step.hpp"

namespace pelto {
class AppModel;
}

namespace pelto::shell {

class PickerPage;

// The welcome line, quoting the visibility shortcut's keys while it has some.
QString welcomeLine(const std::string& shortcutKeys);

// The first-run window: a welcome that says how to hide the pets, and the
// characters to choose the first pet from. Choosing one ends onboarding, and
// close runs; so does the window's own close button.
class OnboardingView : public QWidget {
    Q_OBJECT

public:
    OnboardingView(AppModel& model, std::function<void()> close, OnboardingStep step,
                   std::optional<std::string> pickerPhoto, QWidget* parent = nullptr);

    OnboardingStep step() const { return step_; }
    PickerPage& picker() const { return *picker_; }

private:
    OnboardingStep step_;
    std::optional<std::string> pickerPhoto_;
    PickerPage* picker_ = nullptr;
};

}  // namespace pelto::shell
