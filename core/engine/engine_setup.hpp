#pragma once

#include <optional>
#include <set>

#include "core/engine/behavior_config.hpp"
#include "core/packs/pet_state.hpp"

namespace pelto {

// What the stage decides about one pet's engine, rather than the engine
// itself: its tuning and what its pack and size let it show. The stage hands
// over a whole new value whenever any part changes (creating, rescaling or
// reloading the pet, a new pace, the hour's habits, a diagnostic lock), and the
// engine reads it at every use.
struct EngineSetup {
    BehaviorConfig config;
    PoseDurations durations;
    double bodyHalfWidth = 0;
    // The pose shown while stroked.
    PetState pettingState = PetState::sit;
    // The height the climb clip covers; absent when the pack cannot climb.
    std::optional<double> climbHeight{};
    // This pet makes room for the other one.
    bool givesWay = false;
    // The optional two-pet poses its pack paints.
    std::set<PetState> duetPoses{};

    friend bool operator==(const EngineSetup&, const EngineSetup&) = default;
};

}  // namespace pelto
