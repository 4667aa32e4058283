#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/packs/pet_state.hpp"

namespace pelto::sheet {

// One pose of the command line: a state name and comma-separated flags, such
// as "walk,plain,left" or "react,replay=2".
struct SheetPose {
    PetState state = PetState::idle;
    bool facingRight = true;
    bool repeats = false;
    bool plain = false;
    int replay = 0;
};

// The pose a word describes, or none with the reason in `error`.
std::optional<SheetPose> parseSheetPose(std::string_view text, std::string& error);

}  // namespace pelto::sheet
