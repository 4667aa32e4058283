/*
 * Lends the films and the self-test the controller of a running stage: each function fetches it
 * through StageAccess and calls the overload of its own name that takes a controller.
 */
#include "app/selftest/stage_runs.hpp"

#include "app/selftest/films.hpp"
#include "app/selftest/self_test.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::selftest {

// The stage lets these runs reach the controller it drives.
struct StageAccess {
    static stage::PetController& controller(stage::PetStage& stage) { return *stage.controller_; }
};

void filmDuet(stage::PetStage& stage, DuetScene scene) { filmDuet(StageAccess::controller(stage), scene); }

void filmCommand(stage::PetStage& stage, Command command) { filmCommand(StageAccess::controller(stage), command); }

void filmToy(stage::PetStage& stage, Plaything toy) { filmToy(StageAccess::controller(stage), toy); }

void runSelfTest(stage::PetStage& stage, std::vector<stage::PetCharacter> characters,
                 std::optional<stage::PetCharacter> friendCharacter) {
    // Both arguments arrived by value, so they are moved on rather than copied a second time.
    runSelfTest(StageAccess::controller(stage), std::move(characters), std::move(friendCharacter));
}

}  // namespace pelto::selftest
