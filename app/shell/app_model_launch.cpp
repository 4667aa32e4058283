#include <QApplication>

#include "app/shell/app_model.hpp"
#include "app/shell/settings_keys.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto {

void AppModel::attachDesktop(stage::StageServices services) {
    desktop_.emplace(services);
    setStageFactory(StageFactory::over(std::move(services)));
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
        started = startPet(*character_);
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
    auto* pets = controller();
    if (!pets) return;
    if (!isHidden_ && !isPaused_) {
        usage_->recordHidden(QStringLiteral("hotkey"));
        pets->setHiddenByUser(true);
    } else {
        pets->setHiddenByUser(false);
    }
}

void AppModel::clickStatusItem() {
    if (statusItemClick_) statusItemClick_();
}

}  // namespace pelto
