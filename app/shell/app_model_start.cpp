#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <QPointer>

#include "app/base/log.hpp"
#include "app/base/timers.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/settings_keys.hpp"

namespace pelto {
namespace {

constexpr double kRoutineInterval = 60;

// The screen the user last had the pets on, else the first. Only a whole
// number that a display can carry names one: a negative, fractional or too
// large stored value names none.
std::optional<platform::ScreenInfo> lastScreen(const std::vector<platform::ScreenInfo>& screens,
                                               const SettingsStore& settings) {
    if (screens.empty()) return std::nullopt;
    const double saved = settings.number(keys::screenID).value_or(0);
    if (saved >= 0 && saved <= UINT32_MAX && saved == std::floor(saved)) {
        const auto displayNumber = static_cast<std::uint32_t>(saved);
        for (const auto& screen : screens) {
            if (screen.displayNumber == displayNumber) return screen;
        }
    }
    return screens.front();
}

}  // namespace

bool AppModel::startPet(const Character& character) {
    if (petStage_) {
        // Settings, connections, the friend and the routine stay as they are.
        try {
            petStage_->setCharacter(character, 0);
        } catch (const std::exception& error) {
            appLogger().error(std::string("Karakter gagal dimuat: ") + error.what());
            offerDownloadAgain(character.pack, error);
            return false;
        }
        markPetStarted();
        return true;
    }

    if (!stageFactory_.screens || !stageFactory_.make) return false;
    const auto screen = lastScreen(stageFactory_.screens(), settings_);
    if (!screen) return false;

    const bool selfTest = isSelfTest();
    std::unique_ptr<stage::PetStage> built;
    std::optional<std::string> pairError;
    if (companion_ && !selfTest) {
        try {
            built = stageFactory_.make({character, *companion_}, tuning_, *screen);
        } catch (const std::exception& error) {
            pairError = error.what();
        }
    }
    if (!built) {
        try {
            built = stageFactory_.make({character}, tuning_, *screen);
        } catch (const std::exception& error) {
            // The friend stays: it was never shown to have failed on its own.
            appLogger().error(std::string("Karakter gagal dimuat: ") + error.what());
            offerDownloadAgain(character.pack, error);
            return false;
        }
        if (pairError) {
            appLogger().error("Teman gagal dimuat dan dilepas: " + *pairError);
            releaseCompanion();
        }
        // In the self-test this drops the friend from the model only; its keys
        // stay for the next normal launch.
        setCompanion(std::nullopt);
    }

    connectStage(*built);
    petStage_ = std::move(built);
    setStageSettings(petStage_.get());
    // The first beat publishes the first status, which the connections above
    // already carry to the model.
    petStage_->refresh();
    routine_ = scheduleRepeating(*this, kRoutineInterval, [model = QPointer<AppModel>(this)] {
        if (model) model->runRoutine();
    });
    startDiagnosticRuns(*petStage_, character);
    if (sampleShelfPending_) showSampleShelf();
    markPetStarted();
    return true;
}

void AppModel::connectStage(stage::PetStage& stage) {
    stage.setInteracts(catsInteract_);

    connect(&stage, &stage::PetStage::duetChanged, this, &AppModel::handleDuet);
    connect(&stage, &stage::PetStage::statusChanged, this, &AppModel::applyStatus);
    connect(&stage, &stage::PetStage::interacted, this, &AppModel::record);
    connect(&stage, &stage::PetStage::crossed, this, &AppModel::saveScreen);
    connect(&stage, &stage::PetStage::holdingBoxChanged, this, &AppModel::syncShelf);

    stage.setPlaysSounds(playsSounds_);
    stage.setRemindsBreaks(remindsBreaks_);
    applyDiagnosticLocks(stage);
}

void AppModel::applyDiagnosticLocks(stage::PetStage& stage) {
    const bool selfTest = isSelfTest();
    if (const auto state = settings_.text(keys::debugState)) {
        stage.applyDebugState(*state);
    } else if (selfTest) {
        stage.applyDebugState("idle");
    }
    const auto pose = [this] {
        return static_cast<int>(std::clamp<std::int64_t>(settings_.integer(keys::debugPose).value_or(0), 0, INT_MAX));
    };
    if (selfTest) {
        stage.lockPose(pose());
        stage.skipTransitions();
    } else if (settings_.contains(keys::debugPose)) {
        stage.lockPose(pose());
    }
}

bool AppModel::isSelfTest() const { return settings_.boolean(keys::debugSelfTest).value_or(false); }

}  // namespace pelto
