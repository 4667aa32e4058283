#include <algorithm>

#include <QApplication>

#include "app/shell/app_model.hpp"
#include "app/shell/settings_keys.hpp"

namespace pelto {

void AppModel::attachDesktop(stage::StageServices services) {
    desktop_.emplace(services);
    setStageFactory(stage::StageFactory::over(std::move(services)));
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
    const bool onboarded = settings_.boolean(keys::hasOnboarded).value_or(false);
    if (character_ && onboarded) {
        // The saved pets come once their clips are built off the main thread.
        std::vector<Character> saved{*character_};
        if (companion_ && !isSelfTest()) saved.push_back(*companion_);
        clips_->build(ClipBuilder::Slot::main, std::move(saved),
                      [this](std::vector<Character> built) { startSaved(std::move(built)); });
    } else if (!openWindow(onboarded ? shell::UtilityWindowID::picker : shell::UtilityWindowID::onboarding)) {
        // Its window was said to be missing; a pet on the desktop still beats
        // a program that shows nothing at all.
        startDefaultCat();
    }
    applyDebugOpen();
}

void AppModel::startSaved(std::vector<Character> built) {
    // The friend's clips serve only the friend the model still has.
    if (built.size() > 1 && companion_ && companion_->pack.id() == built[1].pack.id() &&
        companion_->variant == built[1].variant) {
        companion_->clips = built[1].clips;
    }
    const bool started = startPet(built.front());
    if (companion_) companion_->clips = nullptr;
    if (!started) openPicker();
}

void AppModel::startDefaultCat() {
    const auto& all = packs();
    const auto cat = std::find_if(all.begin(), all.end(), [](const Pack& pack) {
        return !pack.isPreview() && pack.manifest().species == Species::cat && !pack.manifest().variants.empty();
    });
    if (cat == all.end()) return;
    requestCharacter(Character{*cat, cat->manifest().variants.front().id, std::nullopt}, nullptr);
}

void AppModel::handleVisibilityShortcut() {
    auto* pets = petStage_.get();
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
