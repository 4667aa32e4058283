#pragma once

#include <cstdint>
#include <variant>

#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"

namespace pelto::stage {

// What the menu asks of the pets beyond a named trick, a toy or a scene. Each
// but the call for a break brings hidden or paused pets back first.
enum class PetCommand : std::uint8_t {
    comeHere, toggleSleep, feed, giveTreat, climbWindow, rummageInTrash, callForBreak,
    playFetchOrLaser, playWithFeather, playWithYarn, surpriseMe,
    // Every pet answers at one moment: "Bark" or "Meow", and "Do a Trick".
    speakToAll, trickForAll,
};

// Anything the stage can be asked to do with its pets: one of its own
// commands, a trick or errand by name, a toy, or a scene for two.
using PetOrder = std::variant<PetCommand, Command, Plaything, DuetScene>;

}  // namespace pelto::stage
