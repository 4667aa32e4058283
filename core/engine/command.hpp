/*
 * Lists the errands and toys a pet can be asked for and links them to text and clips. parseCommand
 * and parsePlaything turn text into an enumerator by way of the EnumNames tables, and pose tells
 * which PetState a command depends on. Nothing here holds state.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/enum_names.hpp"
#include "core/packs/pet_state.hpp"

namespace pelto {

// The tricks and errands the menu can ask of a pet, in menu order.
enum class Command : std::uint8_t {
    sit, groom, stretch, yawn, rollOver, knead, nap, walk, zoom, sniff, peek,
    gift, hunt, knock, spook, greet, tapWindow,
};

template <>
struct EnumNames<Command> {
    // Names follow the order of the enumerators. A size larger than the list would still compile
    // and leave empty names at the end, so change both together.
    static constexpr std::array<std::string_view, 17> names{
        "sit", "groom", "stretch", "yawn", "rollOver", "knead", "nap", "walk", "zoom",
        "sniff", "peek", "gift", "hunt", "knock", "spook", "greet", "tapWindow",
    };
};

inline std::optional<Command> parseCommand(std::string_view text) { return parseEnum<Command>(text); }

// The state whose clip a command needs, or none when it needs no particular clip.
constexpr std::optional<PetState> pose(Command command) {
    switch (command) {
        case Command::groom: return PetState::groom;
        case Command::stretch: return PetState::stretch;
        case Command::yawn: return PetState::yawn;
        case Command::rollOver: return PetState::bellyUp;
        case Command::knead: return PetState::knead;
        case Command::sniff: return PetState::sniff;
        case Command::peek: return PetState::peek;
        case Command::hunt:
        case Command::knock: return PetState::swat;
        case Command::spook: return PetState::startle;
        case Command::tapWindow: return PetState::paw;
        // These are spelled out instead of left to a default, so the compiler can warn when a new
        // command is missing from the switch.
        case Command::sit:
        case Command::nap:
        case Command::walk:
        case Command::zoom:
        case Command::gift:
        case Command::greet: return std::nullopt;
    }
    // Reached only by a value that is no enumerator, such as one cast from a number.
    return std::nullopt;
}

// The eight toys.
enum class Plaything : std::uint8_t { box, post, butterfly, cushion, catnip, piano, fishbowl, balloon };

template <>
struct EnumNames<Plaything> {
    static constexpr std::array<std::string_view, 8> names{
        "box", "post", "butterfly", "cushion", "catnip", "piano", "fishbowl", "balloon",
    };
};

inline std::optional<Plaything> parsePlaything(std::string_view text) { return parseEnum<Plaything>(text); }

}  // namespace pelto
