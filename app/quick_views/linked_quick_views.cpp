#include "app/quick_views/linked_quick_views.hpp"

#include <QQuickWindow>

#include "app/choice/onboarding_step.hpp"
#include "app/onboarding/onboarding_window.hpp"
#include "app/quick_views/onboarding_binding.hpp"
#include "app/quick_views/picker_page.hpp"
#include "app/shell/app_model.hpp"

namespace pelto::shell {
namespace {

class LinkedQuickViews : public QuickViews {
public:
    QWidget* makePicker(AppModel& model, std::function<void()> close) override {
        drawOnTheCPU();
        return new PickerPage(model, std::move(close));
    }

    QWidget* makeOnboarding(AppModel& model, std::function<void()> close) override {
        drawOnTheCPU();
        // An unknown or missing step opens the window at its start.
        const auto step = choice::parseOnboardingStep(model.settings().text("debugOnboardingStep").value_or(""))
                              .value_or(choice::OnboardingStep::welcome);
        return new onboarding::OnboardingWindow(std::make_unique<OnboardingBinding>(model), std::move(close), step,
                                                model.clock());
    }

private:
    // The picker and the welcome are Qt Quick inside widgets, drawn on the
    // CPU: without a GPU (a remote or virtual display) their blurs through GL
    // take many seconds before the first step shows, while the CPU draws the
    // same windows at once, their photo's blur and glass from blurred copies
    // made in the background. Set before the first Qt Quick window exists.
    static void drawOnTheCPU() {
        static const bool once = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        (void)once;
    }
};

}  // namespace

QuickViews& linkedQuickViews() {
    static LinkedQuickViews views;
    return views;
}

}  // namespace pelto::shell
