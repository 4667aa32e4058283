/*
 * Answers the Settings window by passing each call on to the application model. Nothing is cached
 * here, so every read shows the model's present state, and storing or announcing a change is left
 * to the model. The few methods with a body of their own cover a missing character, a missing
 * shortcut, or a single field of the tuning.
 */
#include "app/shell/settings_binding.hpp"

#include "app/shell/app_model.hpp"

namespace pelto::shell {

bool SettingsBinding::hasPet() const { return model_.hasPet(); }
bool SettingsBinding::hasCompanion() const { return model_.companion().has_value(); }
QString SettingsBinding::petName() const { return model_.petName(); }
void SettingsBinding::setPetName(const QString& name) { model_.setPetName(name); }
QString SettingsBinding::companionName() const { return model_.companionName(); }
void SettingsBinding::setCompanionName(const QString& name) { model_.setCompanionName(name); }
bool SettingsBinding::catsInteract() const { return model_.catsInteract(); }
void SettingsBinding::setCatsInteract(bool on) { model_.setCatsInteract(on); }
int SettingsBinding::sizeStep() const { return model_.tuning().sizeStep; }
void SettingsBinding::setSizeStep(int step) { model_.setSizeStep(step); }

// The check must come before the pack is reached through character(), which is empty when no
// character is chosen. The range {0, 0} then leaves zero as the only step.
ClosedRange<int> SettingsBinding::sizeStepRange() const {
    if (!model_.character()) return {0, 0};
    return stage::PetTuning::sizeStepRange(model_.character()->pack);
}

QString SettingsBinding::sizeLabel() const { return model_.sizeLabel(); }
double SettingsBinding::speed() const { return model_.tuning().speed; }

// The model takes the tuning as a whole, so a copy is changed and handed back; the size step and
// activity keep their present values.
void SettingsBinding::setSpeed(double speed) {
    auto tuning = model_.tuning();
    tuning.speed = speed;
    model_.setTuning(tuning);
}

double SettingsBinding::activity() const { return model_.tuning().activity; }

// Works like setSpeed(): building a fresh tuning here instead would reset the size step and speed.
void SettingsBinding::setActivity(double activity) {
    auto tuning = model_.tuning();
    tuning.activity = activity;
    model_.setTuning(tuning);
}

std::uint32_t SettingsBinding::screenID() const { return model_.screenID(); }
std::vector<DisplayChoice> SettingsBinding::displays() const { return model_.displays(); }
void SettingsBinding::moveToScreen(std::uint32_t displayNumber) { model_.moveToScreen(displayNumber); }
bool SettingsBinding::playsSounds() const { return model_.playsSounds(); }
void SettingsBinding::setPlaysSounds(bool on) { model_.setPlaysSounds(on); }
bool SettingsBinding::remindsBreaks() const { return model_.remindsBreaks(); }
void SettingsBinding::setRemindsBreaks(bool on) { model_.setRemindsBreaks(on); }
bool SettingsBinding::sendsTelemetry() const { return model_.sendsTelemetry(); }
void SettingsBinding::setSendsTelemetry(bool on) { model_.setSendsTelemetry(on); }
bool SettingsBinding::launchesAtLogin() const { return model_.launchesAtLogin(); }
void SettingsBinding::setLaunchAtLogin(bool enabled) { model_.setLaunchAtLogin(enabled); }

std::optional<platform::KeyCombination> SettingsBinding::visibilityShortcut() const {
    if (const auto* shortcut = model_.visibilityShortcut()) return shortcut->keys();
    return std::nullopt;
}

// Without a shortcut object the answer is false and nothing is recorded; otherwise record()
// decides.
bool SettingsBinding::setVisibilityShortcut(const std::optional<platform::KeyCombination>& keys) {
    auto* shortcut = model_.visibilityShortcut();
    return shortcut && shortcut->record(keys);
}

}  // namespace pelto::shell
