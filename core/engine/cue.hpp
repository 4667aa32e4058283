#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "core/base/enum_names.hpp"
#include "core/packs/pet_state.hpp"

namespace pelto {

// One scripted step the duet hands an engine: go to `target` (when given) by
// `stride`, then act `state` for `duration` seconds.
struct Cue {
    enum class Stride : std::uint8_t { walk, run, stalk, leap };

    PetState state = PetState::idle;
    // Infinity makes the cue open-ended.
    double duration = std::numeric_limits<double>::infinity();
    // An x to go to before acting; absent means act where the pet stands.
    std::optional<double> target{};
    Stride stride = Stride::walk;
    // Points per second for the way to the target, in place of the gait's speed.
    std::optional<double> speed{};
    // An x to face while acting.
    std::optional<double> facing{};
    bool hearts = false;
    // The pet's sound plays when acting starts.
    bool voiced = false;
    // A toy mouse lies in front of the pet; going there at a run becomes carrying.
    bool gift = false;
    // A food bowl stands in front of the pet.
    bool meal = false;

    friend bool operator==(const Cue&, const Cue&) = default;
};

// How far an engine has got with the cue it was given.
enum class CueProgress : std::uint8_t { none, underway, finished };

template <>
struct EnumNames<Cue::Stride> {
    static constexpr std::array<std::string_view, 4> names{"walk", "run", "stalk", "leap"};
};

template <>
struct EnumNames<CueProgress> {
    static constexpr std::array<std::string_view, 3> names{"none", "underway", "finished"};
};

}  // namespace pelto
