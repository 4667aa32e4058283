/*
 * Turns a duet scene, a command or a toy into a script for the recorder: a folder name, the action
 * to start, the test for being settled and the margin beside the pets. The three kinds differ
 * mainly in that test, which must match what the action leaves running. They share one start
 * routine, which lets a film go ahead without a folder when the base is refused.
 */
#include "app/selftest/films.hpp"

#include <string>

#include "app/base/log.hpp"
#include "app/selftest/film_folder.hpp"
#include "app/selftest/film_recorder.hpp"

namespace pelto::selftest {

namespace {

using stage::PetController;

constexpr double kSceneMargin = 70;
// Applied on both sides, so it adds 560 points to the width of the pets' area.
constexpr double kSoloMargin = 280;

// Without a duet there is no scene to wait for, which counts as settled.
bool isDuetSettled(const PetController& controller) {
    return !controller.duet() || !controller.duet()->scene();
}

// True as well when there are no pets. Movement is asked separately from the pose, and either one
// keeps the film going.
bool areAllIdle(const PetController& controller) {
    for (const stage::Pet& pet : controller.petsView()) {
        if (pet.engine.isMoving() || pet.engine.pose().state != PetState::idle) return false;
    }
    return true;
}

// Stricter than being idle: a pet can stand idle with its prop still in the pose, and the film
// must not end before that is gone.
bool areAllIdleWithoutProp(const PetController& controller) {
    if (!areAllIdle(controller)) return false;
    for (const stage::Pet& pet : controller.petsView()) {
        if (pet.engine.pose().prop) return false;
    }
    return true;
}

void startFilm(PetController& controller, FilmRecorder::Script script) {
    std::optional<std::filesystem::path> folder;
    try {
        // The name must be read before the script is moved into the recorder below. If the base is
        // refused, the assignment does not happen and the folder stays none.
        folder = filmBase() / script.name;
    } catch (const std::exception& error) {
        appLogger().error(std::string("Film folder refused: ") + error.what());
    }
    // Owned by the controller: it lives as long as the pets it films.
    auto* recorder = new FilmRecorder(controller, std::move(script), std::move(folder));
    recorder->start();
}

}  // namespace

// The recorder is the controller's child and its timers are the recorder's, so
// the actions and predicates below never run on a controller that is gone.

void filmDuet(PetController& controller, DuetScene scene) {
    // The true marks a scene, which makes the recorder walk to the middle before the action;
    // commands and toys start where the pet is.
    startFilm(controller, {"duet-" + std::string(toString(scene)), true,
                           [&controller, scene] { controller.playTogether(scene); },
                           [&controller] { return isDuetSettled(controller); }, kSceneMargin});
}

void filmCommand(PetController& controller, Command command) {
    startFilm(controller, {"command-" + std::string(toString(command)), false,
                           [&controller, command] { controller.perform(command); },
                           [&controller] { return areAllIdle(controller); }, kSoloMargin});
}

void filmToy(PetController& controller, Plaything toy) {
    startFilm(controller, {"toy-" + std::string(toString(toy)), false, [&controller, toy] { controller.play(toy); },
                           [&controller] { return areAllIdleWithoutProp(controller); }, kSoloMargin});
}

}  // namespace pelto::selftest
