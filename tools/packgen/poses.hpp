#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/packs/pet_state.hpp"
#include "tools/packgen/figure.hpp"

namespace pelto::packgen {

// One clip as painted: its frames come from calling `pose` with the frame index
// and its phase (index / frames) for every frame.
struct ClipArt {
    std::string file;       // file stem, unique within a pack
    int frames = 1;
    double fps = 8;
    bool loop = true;
    std::optional<int> loopFrom;
    int height = 110;       // frame height in smooth pixels
    int baseline = 3;       // rows between the frame's bottom and the ground
    bool clipBelowGround = false;  // the figure rises from behind a ledge
    std::function<Pose(const Build&, int index, double phase)> pose;
};

struct StateArt {
    PetState state;
    ClipArt main;
    std::vector<ClipArt> alternates;
};

struct TransitionArt {
    std::vector<PetState> from, to;
    ClipArt clip;
};

struct Repertoire {
    std::vector<StateArt> states;
    std::vector<TransitionArt> transitions;
    std::vector<PetState> turnStates;
    ClipArt turn;
};

// Every clip the animals know, written once for all builds.
Repertoire repertoire();

// The standing pose of a build, the base the other poses bend.
Pose standing(const Build& build);

}  // namespace pelto::packgen
