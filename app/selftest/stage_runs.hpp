#pragma once

#include <optional>
#include <vector>

#include "app/stage/pet_character.hpp"
#include "app/stage/pet_stage.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"

namespace pelto::selftest {

// The films and the self-test over a running stage, which keeps its controller
// to itself: each drives that controller and leaves the event loop itself,
// with the self-test's verdict as the status.
void filmDuet(stage::PetStage& stage, DuetScene scene);
void filmCommand(stage::PetStage& stage, Command command);
void filmToy(stage::PetStage& stage, Plaything toy);
void runSelfTest(stage::PetStage& stage, std::vector<stage::PetCharacter> characters,
                 std::optional<stage::PetCharacter> friendCharacter);

}  // namespace pelto::selftest
