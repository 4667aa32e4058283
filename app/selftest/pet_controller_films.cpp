#include <string>

#include "app/platform/log.hpp"
#include "app/selftest/film_folder.hpp"
#include "app/selftest/film_recorder.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {

namespace {

using selftest::FilmRecorder;

constexpr double kSceneMargin = 70;
constexpr double kSoloMargin = 280;

bool isDuetSettled(const PetController& controller) {
    return !controller.duet() || !controller.duet()->scene();
}

bool areAllIdle(const PetController& controller) {
    for (const auto& pet : controller.pets()) {
        if (pet->engine.isMoving() || pet->engine.pose.state != PetState::idle) return false;
    }
    return true;
}

bool areAllIdleWithoutProp(const PetController& controller) {
    if (!areAllIdle(controller)) return false;
    for (const auto& pet : controller.pets()) {
        if (pet->engine.pose.prop) return false;
    }
    return true;
}

void startFilm(PetController& controller, FilmRecorder::Script script) {
    std::optional<std::filesystem::path> folder;
    try {
        folder = selftest::filmBase() / script.name;
    } catch (const std::exception& error) {
        appLogger().error(std::string("Folder film ditolak: ") + error.what());
    }
    // Owned by the controller: it lives as long as the pets it films.
    auto* recorder = new FilmRecorder(controller, std::move(script), std::move(folder));
    recorder->start();
}

}  // namespace

// The recorder is the controller's child and its timers are the recorder's, so
// the actions and predicates below never run on a controller that is gone.

void PetController::filmDuet(DuetScene scene) {
    startFilm(*this, {"duet-" + std::string(toString(scene)), true, [this, scene] { playTogether(scene); },
                      [this] { return isDuetSettled(*this); }, kSceneMargin});
}

void PetController::filmCommand(Command command) {
    startFilm(*this, {"command-" + std::string(toString(command)), false, [this, command] { perform(command); },
                      [this] { return areAllIdle(*this); }, kSoloMargin});
}

void PetController::filmToy(Plaything toy) {
    startFilm(*this, {"toy-" + std::string(toString(toy)), false, [this, toy] { play(toy); },
                      [this] { return areAllIdleWithoutProp(*this); }, kSoloMargin});
}

}  // namespace pelto::stage
