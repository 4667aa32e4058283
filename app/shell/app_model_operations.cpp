#include "app/shell/app_model.hpp"

namespace pelto {

void AppModel::togglePause() {
    auto* pets = petStage_.get();
    if (isPaused_) {
        if (!pets) return;
        // Showing the pets is the stage's one way to end a pause before its
        // hour is up; pets the user hid stay hidden.
        const bool hidden = pets->status().isHiddenByUser;
        pets->setHiddenByUser(false);
        if (hidden) pets->setHiddenByUser(true);
        return;
    }
    usage_->recordHidden(QStringLiteral("pause"));
    if (pets) pets->pause(3600);
}

void AppModel::comeHere() {
    auto* pets = petStage_.get();
    if (!pets) return;
    pets->run(stage::PetCommand::comeHere);
    saveScreen();
}

void AppModel::moveToScreen(std::uint32_t displayNumber) {
    if (displayNumber == screenID_ || !desktop_) return;
    for (const auto& screen : desktop_->platform.desktop().screens()) {
        if (screen.displayNumber != displayNumber) continue;
        if (auto* pets = petStage_.get()) {
            pets->move(screen);
            saveScreen();
        }
        return;
    }
}

std::vector<shell::DisplayChoice> AppModel::displays() const {
    std::vector<shell::DisplayChoice> choices;
    if (!desktop_) return choices;
    for (const auto& screen : desktop_->platform.desktop().screens()) {
        // The monitor's own name says more than its connector, which still
        // tells two of the same model apart.
        const std::string title =
            screen.productName.empty() ? screen.name : screen.productName + " (" + screen.name + ")";
        choices.push_back({screen.displayNumber, QString::fromStdString(title)});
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
