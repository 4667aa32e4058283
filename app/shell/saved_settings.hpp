#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/base/settings_store.hpp"
#include "app/stage/pet_character.hpp"
#include "core/engine/trackers/daily_tally.hpp"
#include "core/packs/pack.hpp"

namespace pelto::shell {

// A saved main character whose pack is only offered for download: the picker
// downloads it and then chooses it, in the colours the user had given it.
struct PendingRestore {
    std::string pack;
    std::string variant;
    std::optional<FurPalette> fur;

    friend bool operator==(const PendingRestore&, const PendingRestore&) = default;
};

// What the application model starts from, read from the settings without
// writing anything back: a stored value of the wrong type counts as absent.
struct SavedSettings {
    stage::PetTuning tuning;
    bool sendsTelemetry = true;
    bool playsSounds = true;
    bool remindsBreaks = true;
    bool catsInteract = true;
    QString petName;
    QString companionName;
    DailyTally tally{"", {}};
    std::optional<PendingRestore> restoring;
    std::optional<stage::PetCharacter> character;
    std::optional<stage::PetCharacter> companion;

    // `packs` is the catalogue the saved characters are looked up in.
    static SavedSettings read(const SettingsStore& settings, const std::vector<Pack>& packs);
};

}  // namespace pelto::shell
