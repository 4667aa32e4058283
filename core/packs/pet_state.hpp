#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/enum_names.hpp"

namespace pelto {

// Everything a pet can be seen doing. Every pose of the engine, every clip a pack
// paints and every key of a manifest's "states" is one of these; the declaration
// order is the order in which pack loading checks state files.
enum class PetState : std::uint8_t {
    idle, walk, sit, sleep, react, run, lie, groom, stretch, eat, carry, trick,
    jump, fall, stalk, held, petted, swat, paw, pat, climb, knead, wiggle, bellyUp,
    yawn, rub, perch, peek, startle, sniff, standwash, lick, lean, kiss, cuddle,
};

template <>
struct EnumNames<PetState> {
    static constexpr std::array<std::string_view, 35> names{
        "idle", "walk", "sit", "sleep", "react", "run", "lie", "groom", "stretch",
        "eat", "carry", "trick", "jump", "fall", "stalk", "held", "petted", "swat",
        "paw", "pat", "climb", "knead", "wiggle", "bellyUp", "yawn", "rub", "perch",
        "peek", "startle", "sniff", "standwash", "lick", "lean", "kiss", "cuddle",
    };
};

inline std::optional<PetState> parsePetState(std::string_view text) {
    return parseEnum<PetState>(text);
}

// The states every pack must paint, in the order the loader checks them.
inline constexpr std::array<PetState, 5> kRequiredStates{
    PetState::idle, PetState::walk, PetState::sit, PetState::sleep, PetState::react};

// The state shown in place of one a pack does not paint; none for idle and walk,
// where every chain ends.
std::optional<PetState> fallback(PetState state);

// Sleeping poses: sleep and cuddle.
constexpr bool isSlumber(PetState state) {
    return state == PetState::sleep || state == PetState::cuddle;
}

}  // namespace pelto
