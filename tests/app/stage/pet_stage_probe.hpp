#pragma once

#include "app/stage/pet_controller.hpp"
#include "app/stage/pet_stage.hpp"

namespace pelto::stage {

// Tests look behind the stage's face at the controller it drives.
struct PetStageProbe {
    // None before the pets first started.
    static PetController* controller(PetStage* stage) { return stage ? stage->controller_.get() : nullptr; }
};

}  // namespace pelto::stage
