#pragma once

#include "app/shell/pet_stage.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto {

// Tests look behind the stage's face at the controller it drives.
struct PetStageProbe {
    // None before the pets first started.
    static stage::PetController* controller(PetStage* stage) { return stage ? stage->controller_.get() : nullptr; }
};

}  // namespace pelto
