/*
 * Adapts the application model to the SettingsModel interface, so that the Settings window can
 * work without knowing the model's type. The binding holds only a reference: it owns no setting,
 * and several bindings over one model would show the same values.
 */
#pragma once

#include "app/shell/settings_model.hpp"

namespace pelto {
class AppModel;
}

namespace pelto::shell {

// The Settings window's view of the application model.
class SettingsBinding : public SettingsModel {
public:
    // The model must outlive the binding.
    explicit SettingsBinding(AppModel& model) : model_(model) {}

    bool hasPet() const override;
    bool hasCompanion() const override;
    QString petName() const override;
    void setPetName(const QString& name) override;
    QString companionName() const override;
    void setCompanionName(const QString& name) override;
    bool catsInteract() const override;
    void setCatsInteract(bool on) override;
    int sizeStep() const override;
    void setSizeStep(int step) override;
    // Gives {0, 0} while there is no main character, so callers need no separate check before
    // using the range.
    ClosedRange<int> sizeStepRange() const override;
    QString sizeLabel() const override;
    double speed() const override;
    void setSpeed(double speed) override;
    double activity() const override;
    void setActivity(double activity) override;
    std::uint32_t screenID() const override;
    std::vector<DisplayChoice> displays() const override;
    void moveToScreen(std::uint32_t displayNumber) override;
    bool playsSounds() const override;
    void setPlaysSounds(bool on) override;
    bool remindsBreaks() const override;
    void setRemindsBreaks(bool on) override;
    bool sendsTelemetry() const override;
    void setSendsTelemetry(bool on) override;
    bool launchesAtLogin() const override;
    void setLaunchAtLogin(bool enabled) override;
    std::optional<platform::KeyCombination> visibilityShortcut() const override;
    // False also when the model has no visibility shortcut at all, not only when the keys are
    // refused.
    bool setVisibilityShortcut(const std::optional<platform::KeyCombination>& keys) override;

private:
    // Being a reference, it cannot be pointed at another model later, and the binding cannot be
    // assigned.
    AppModel& model_;
};

}  // namespace pelto::shell
