#pragma once

#include "app/stage/pet_character.hpp"

namespace pelto::stage {

// The running stage's side of the user's settings: what the model pushes into
// it whenever a setting is assigned. The stage's controller stands behind it
// once the pets have started.
class StageSettings {
public:
    virtual ~StageSettings() = default;

    virtual void setTuning(const PetTuning& tuning) = 0;
    virtual void setPlaysSounds(bool enabled) = 0;
    virtual void setRemindsBreaks(bool enabled) = 0;
    // Also brings the duet's settings up to date.
    virtual void setInteracts(bool enabled) = 0;
};

}  // namespace pelto::stage
