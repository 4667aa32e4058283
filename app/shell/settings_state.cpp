/*
 * Holds the values shown in Settings and spreads each change. A setter updates its member, emits a
 * signal, puts the value in the settings store and, where it concerns the running pets, passes it
 * to the stage if there is one. The toggles also flush the store, while the tuning and names do
 * not. The characters, screens, login item and shortcut are not kept here but asked of the
 * session, status and launcher each time.
 */
#include "app/shell/settings_state.hpp"

#include "app/shell/analytics.hpp"
#include "app/shell/kept_name.hpp"
#include "app/shell/launcher.hpp"
#include "app/shell/menu_status.hpp"
#include "app/shell/pet_session.hpp"
#include "app/shell/saved_settings.hpp"
#include "app/shell/settings_keys.hpp"
#include "app/shell/stored_member.hpp"

namespace pelto::shell {

// Names go through keptName() on loading as they do in the setters, so a name edited by hand in
// the stored settings obeys the same rule as a typed one. Nothing is emitted or written back here.
SettingsState::SettingsState(SettingsStore& settings, Analytics& analytics, const SavedSettings& saved, Parts parts,
                             QObject* parent)
    : QObject(parent),
      settings_(settings),
      analytics_(analytics),
      parts_(parts),
      tuning_(saved.tuning),
      sendsTelemetry_(saved.sendsTelemetry),
      playsSounds_(saved.playsSounds),
      remindsBreaks_(saved.remindsBreaks),
      petName_(keptName(saved.petName)),
      companionName_(keptName(saved.companionName)),
      catsInteract_(saved.catsInteract) {}

bool SettingsState::hasPet() const { return parts_.session.hasPet(); }
bool SettingsState::hasCompanion() const { return parts_.session.companion().has_value(); }

// ---- The tuning ----

void SettingsState::setTuning(const stage::PetTuning& tuning) {
    // Only the signal depends on storeChanged(); storing and telling the stage happen even for an
    // equal tuning.
    if (storeChanged(tuning_, tuning)) emit tuningChanged();
    tuningFollowUp();
}

// Unlike setTuning(), this emits tuningChanged even when the step is the one already held. The
// step is taken as given, without a check against sizeStepRange().
void SettingsState::setSizeStep(int sizeStep) {
    tuning_.sizeStep = sizeStep;
    emit tuningChanged();
    tuningFollowUp();
}

void SettingsState::setSpeed(double speed) {
    // Changing tuning_ directly would leave setTuning() comparing the value with itself, and the
    // signal would be missed; hence the copy.
    auto tuning = tuning_;
    tuning.speed = speed;
    setTuning(tuning);
}

void SettingsState::setActivity(double activity) {
    auto tuning = tuning_;
    tuning.activity = activity;
    setTuning(tuning);
}

// Shared end of every tuning change. All three values are stored whichever one changed, and the
// stage may be null, in which case the change is only kept and stored.
void SettingsState::tuningFollowUp() {
    settings_.set(keys::sizeStep, tuning_.sizeStep);
    settings_.set(keys::speed, tuning_.speed);
    settings_.set(keys::activity, tuning_.activity);
    if (stage::StageSettings* stage = parts_.session.stage()) stage->setTuning(tuning_);
}

ClosedRange<int> SettingsState::sizeStepRange() const {
    const auto& character = parts_.session.character();
    if (!character) return {0, 0};
    return stage::PetTuning::sizeStepRange(character->pack);
}

// Empty without a character, because the label is worked out from the pack's render data as well
// as the step.
QString SettingsState::sizeLabel() const {
    const auto& character = parts_.session.character();
    if (!character) return {};
    return shell::sizeLabel(character->pack.manifest().render, tuning_.sizeStep);
}

// ---- The toggles ----

void SettingsState::setSendsTelemetry(bool value) {
    if (storeChanged(sendsTelemetry_, value)) emit sendsTelemetryChanged();
    settings_.set(keys::telemetryEnabled, value);
    settings_.flush();  // a toggle is written at once
    // Analytics is told on every call, after the choice has been flushed, so the stored choice is
    // handed over first.
    analytics_.configure(value);
}

void SettingsState::setPlaysSounds(bool value) {
    if (storeChanged(playsSounds_, value)) emit playsSoundsChanged();
    settings_.set(keys::soundEnabled, value);
    settings_.flush();  // a toggle is written at once
    if (stage::StageSettings* stage = parts_.session.stage()) stage->setPlaysSounds(value);
}

void SettingsState::setRemindsBreaks(bool value) {
    if (storeChanged(remindsBreaks_, value)) emit remindsBreaksChanged();
    settings_.set(keys::breakReminderEnabled, value);
    settings_.flush();  // a toggle is written at once
    if (stage::StageSettings* stage = parts_.session.stage()) stage->setRemindsBreaks(value);
}

void SettingsState::setCatsInteract(bool value) {
    if (storeChanged(catsInteract_, value)) emit catsInteractChanged();
    settings_.set(keys::catsInteract, value);
    settings_.flush();  // a toggle is written at once
    if (stage::StageSettings* stage = parts_.session.stage()) stage->setInteracts(value);
}

// ---- The names ----

void SettingsState::setPetName(const QString& value) {
    // Cleaned before it is compared, so the member and the stored text are the same name, and
    // input that differs only in what keptName() removes does not count as a change.
    const QString name = keptName(value);
    if (storeChanged(petName_, name)) emit petNameChanged();
    settings_.set(keys::petName, name.toStdString());
}

void SettingsState::setCompanionName(const QString& value) {
    const QString name = keptName(value);
    if (storeChanged(companionName_, name)) emit companionNameChanged();
    settings_.set(keys::companionName, name.toStdString());
}

// ---- The screens ----

std::uint32_t SettingsState::screenID() const { return parts_.status.screenID(); }

void SettingsState::moveToScreen(std::uint32_t displayNumber) {
    // Choosing the current screen does nothing, so no move is started and no screen is saved.
    if (displayNumber == screenID()) return;
    for (const auto& screen : parts_.launcher.screens()) {
        // A number that matches no connected screen, such as one unplugged since the list was
        // shown, runs the loop to its end without effect.
        if (screen.displayNumber != displayNumber) continue;
        // Without a stage there is nothing to move, and the choice is not saved either.
        if (auto* pets = parts_.session.stage()) {
            pets->move(screen);
            parts_.session.saveScreen();
        }
        return;
    }
}

// A screen "DP-1" with the product name "Monitor" is listed as "Monitor (DP-1)"; with no product
// name it is just "DP-1". The list is built anew on each call, in the launcher's order.
std::vector<DisplayChoice> SettingsState::displays() const {
    std::vector<DisplayChoice> choices;
    for (const auto& screen : parts_.launcher.screens()) {
        // The monitor's own name says more than its connector, which still
        // tells two of the same model apart.
        const std::string title =
            screen.productName.empty() ? screen.name : screen.productName + " (" + screen.name + ")";
        choices.push_back({screen.displayNumber, QString::fromStdString(title)});
    }
    return choices;
}

// ---- The login item and the visibility shortcut ----

bool SettingsState::launchesAtLogin() const { return parts_.launcher.loginItem().isEnabled(); }

void SettingsState::setLaunchAtLogin(bool enabled) {
    // The login item logs its own failure ("Launch at login gagal diubah: …").
    parts_.launcher.loginItem().setEnabled(enabled);
}

std::optional<platform::KeyCombination> SettingsState::visibilityShortcut() const {
    if (const auto* shortcut = parts_.launcher.visibilityShortcut()) return shortcut->keys();
    return std::nullopt;
}

// False when the launcher has no shortcut, as well as when record() turns the keys down.
bool SettingsState::setVisibilityShortcut(const std::optional<platform::KeyCombination>& keys) {
    auto* shortcut = parts_.launcher.visibilityShortcut();
    return shortcut && shortcut->record(keys);
}

}  // namespace pelto::shell
