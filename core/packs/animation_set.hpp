#pragma once

#include <array>
#include <memory>
#include <set>
#include <optional>
#include <vector>

#include "core/packs/pet_state.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto {

class Pack;

// All clips of one variant of one pack. Every state has a non-empty list (main
// clip first, then the alternates); states that resolve to the same manifest
// state share one list. Only Pack::animations makes one.
class AnimationSet {
public:
    using ClipList = std::vector<SpriteAnimation>;

    struct Transition {
        std::set<PetState> from;
        std::set<PetState> to;
        SpriteAnimation clip;
    };

    struct Turning {
        std::set<PetState> states;
        SpriteAnimation clip;
    };

    // The state's main clip.
    const SpriteAnimation& operator[](PetState state) const { return byState[index(state)]->front(); }
    // The state's whole clip list.
    const ClipList& poses(PetState state) const { return *byState[index(state)]; }
    // The first transition whose sets hold both states, or nullptr.
    const SpriteAnimation* transition(PetState from, PetState to) const;
    // The turn clip when the state is one of its states, or nullptr.
    const SpriteAnimation* turn(PetState state) const;

    std::array<std::shared_ptr<const ClipList>, caseCount<PetState>()> byState;
    std::vector<Transition> transitions;
    std::optional<Turning> turning;

private:
    friend class Pack;
    AnimationSet() = default;

    static std::size_t index(PetState state) { return static_cast<std::size_t>(state); }
};

}  // namespace pelto
