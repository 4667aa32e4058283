#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/rendering/badge.hpp"
#include "core/engine/prop.hpp"
#include "core/packs/pet_state.hpp"

namespace pelto::sheet {

// One pose of the command line: a state name and comma-separated flags, such
// as "walk,plain,left", "react,replay=2" or "sit,prop=box,badge=hearts".
struct SheetPose {
    PetState state = PetState::idle;
    bool facingRight = true;
    bool repeats = false;
    bool plain = false;
    int replay = 0;
    // What is drawn around the pet.
    std::optional<Prop::Kind> prop;
    std::vector<Prop::Kind> extraProps;
    bool bin = false;
    std::optional<Badge> badge;
};

// The pose a word describes, or none with the reason in `error`.
std::optional<SheetPose> parseSheetPose(std::string_view text, std::string& error);

}  // namespace pelto::sheet
