/*
 * Looks up the clips a set may lack; the pointers handed out lead into the set itself, so they
 * must not outlive its entries.
 */
#include "core/packs/animation_set.hpp"

namespace pelto {

const SpriteAnimation* AnimationSet::transition(PetState from, PetState to) const {
    for (const auto& entry : transitions) {
        if (entry.from.contains(from) && entry.to.contains(to)) return &entry.clip;
    }
    return nullptr;
}

const SpriteAnimation* AnimationSet::turn(PetState state) const {
    if (turning && turning->states.contains(state)) return &turning->clip;
    return nullptr;
}

}  // namespace pelto
