#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/engine/behavior_engine.hpp"

namespace pelto::testing {

// The deadline an activity holds, if it has one; an acted cue lingers past its end.
std::optional<double> deadline(const BehaviorEngine& pet);

// What must hold for any pet after every beat, whatever was done to it: a finite
// position inside the world's bounds (with headroom for jumps and hops, and, in
// the air, down to the bottom of the world it took off in), no activity past its
// deadline, no walk stuck on one journey for two minutes, only finite props, and
// every bone flight naming a bone that is there. It remembers the current walk
// and take-off between beats, so keep one per pet.
class PetInvariants {
public:
    // The faults of this beat, each described in a few words.
    std::vector<std::string> check(const BehaviorEngine& pet, const World& world, double now);

private:
    std::optional<Journey> walkingJourney_;
    std::optional<double> walkingSince_;
    // The bounds' bottom on the first beat of the current time in the air.
    std::optional<double> takeoffBottom_;
};

}  // namespace pelto::testing
