#include <QGuiApplication>
#include <QScreen>

#include "app/platform/log.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/settings_keys.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto {

void AppModel::togglePause() {
    if (isPaused_) {
        if (!controller_) return;
        // Showing the pets is the stage's one way to end a pause before its
        // hour is up; pets the user hid stay hidden.
        const bool hidden = controller_->currentStatus().isHiddenByUser;
        controller_->setHiddenByUser(false);
        if (hidden) controller_->setHiddenByUser(true);
        return;
    }
    usage_->recordHidden(QStringLiteral("pause"));
    if (controller_) controller_->pause(3600);
}

void AppModel::comeHere() {
    if (!controller_) return;
    controller_->comeHere();
    settings_.set(keys::screenID, controller_->screenID());
}

void AppModel::moveToScreen(std::uint32_t displayNumber) {
    if (displayNumber == screenID_ || !desktop_) return;
    for (const auto& screen : desktop_->platform.desktop().screens()) {
        if (screen.displayNumber != displayNumber) continue;
        if (controller_) {
            controller_->move(screen);
            settings_.set(keys::screenID, controller_->screenID());
        }
        return;
    }
}

std::vector<shell::DisplayChoice> AppModel::displays() const {
    std::vector<shell::DisplayChoice> choices;
    if (!desktop_) return choices;
    for (const auto& screen : desktop_->platform.desktop().screens()) {
        choices.push_back({screen.displayNumber, QString::fromStdString(screen.name)});
    }
    return choices;
}

QString AppModel::sizeLabel() const {
    if (!character_) return {};
    return shell::sizeLabel(character_->pack.manifest().render, tuning_.sizeStep);
}

bool AppModel::launchesAtLogin() const {
    return (loginItem_ ? *loginItem_ : shell::LaunchAtLogin::forRunningProgram()).isEnabled();
}

void AppModel::setLaunchAtLogin(bool enabled) {
    // The login item logs its own failure ("Launch at login gagal diubah: …").
    (loginItem_ ? *loginItem_ : shell::LaunchAtLogin::forRunningProgram()).setEnabled(enabled);
}

}  // namespace pelto
