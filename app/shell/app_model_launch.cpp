#include <algorithm>

#include <QApplication>
#include <QPointer>

#include "app/platform/log.hpp"
#include "app/rendering/timers.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/settings_keys.hpp"
#include "app/stage/pet_controller.hpp"
#include "app/stage/stage_start.hpp"

namespace pelto {

void AppModel::attachDesktop(stage::StageServices services) {
    desktop_.emplace(std::move(services));
    if (!shortcut_) {
        shortcut_ = new shell::VisibilityShortcut(settings_, desktop_->platform.shortcuts(),
                                                  desktop_->platform.events(), this);
    }
}

void AppModel::launch() {
    analytics_->configure(sendsTelemetry_);
    if (shortcut_) {
        // The model lives as long as the process; the shortcut dies with it.
        shortcut_->activate([this] { handleVisibilityShortcut(); });
    }
    bool started = false;
    if (character_ && settings_.boolean(keys::hasOnboarded).value_or(false)) {
        started = startPets(*character_);
    }
    if (!started) {
        if (settings_.boolean(keys::hasOnboarded).value_or(false)) {
            openPicker();
        } else {
            openOnboarding();
        }
    }
    applyDebugOpen();
}

void AppModel::handleVisibilityShortcut() {
    if (!controller_) return;
    if (!isHidden_ && !isPaused_) {
        usage_->recordHidden(QStringLiteral("hotkey"));
        controller_->setHiddenByUser(true);
    } else {
        controller_->setHiddenByUser(false);
    }
}

void AppModel::clickStatusItem() {
    if (statusItemClick_) statusItemClick_();
}

bool AppModel::chooseCharacter(const Character& character) {
    if (controller_) return false;
    setCharacter(character);
    settings_.set(keys::packID, character.pack.manifest().id);
    settings_.set(keys::variantID, character.variant);
    settings_.set(keys::hasOnboarded, true);
    return startPets(character);
}

bool AppModel::startPets(const Character& character) {
    if (controller_ || !desktop_) return false;
    const auto screen = stage::savedScreen(desktop_->platform.desktop().screens(), settings_);
    // Without any screen there is nowhere to put the pets, and nothing to log.
    if (!screen) return false;
    const bool selfTest = settings_.boolean(keys::debugSelfTest).value_or(false);
    try {
        controller_ = new stage::PetController({character}, tuning_, *screen, *desktop_, this);
    } catch (const std::exception& error) {
        appLogger().error(std::string("Karakter gagal dimuat: ") + error.what());
        return false;
    }
    controller_->onStatusChange = [this](const stage::PetController::Status& status) {
        setIsAsleep(status.isAsleep);
        setIsHidden(status.isHiddenByUser);
        setIsPaused(status.isPaused);
        setScreenID(status.screenID);
        usage_->setVisible(status.isShowing);
    };
    controller_->onInteraction = [this](stage::Interaction interaction) { usage_->record(interaction); };
    controller_->sound().isEnabled = playsSounds_;
    controller_->remindsBreaks = remindsBreaks_;
    controller_->interacts = catsInteract_;

    const auto state = settings_.text("debugState");
    if (state) {
        controller_->applyDebugState(*state);
    } else if (selfTest) {
        controller_->applyDebugState("idle");
    }
    const auto pose = settings_.integer("debugPose");
    const auto poseIndex = [&pose] { return static_cast<int>(std::clamp<std::int64_t>(pose.value_or(0), 0, 1 << 20)); };
    if (selfTest) {
        controller_->lockPose(poseIndex());
        controller_->skipTransitions();
    } else if (pose) {
        controller_->lockPose(poseIndex());
    }
    controller_->refresh();
    if (selfTest) startSelfTest();
    markPetStarted();
    return true;
}

}  // namespace pelto
