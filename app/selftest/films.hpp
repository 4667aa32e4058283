#pragma once

#include "app/stage/pet_controller.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"
#include "core/engine/prop.hpp"

namespace pelto::selftest {

// Each records the live pets as numbered pictures in a folder of its own and,
// once they have settled again, leaves the event loop with status 0.
void filmDuet(stage::PetController& controller, DuetScene scene);
void filmCommand(stage::PetController& controller, Command command);
void filmToy(stage::PetController& controller, Plaything toy);

}  // namespace pelto::selftest
