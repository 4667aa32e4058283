#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/base/settings_store.hpp"
#include "app/platform/screen_info.hpp"
#include "app/stage/pet_tuning.hpp"

// What the program needs to put the saved character on the desktop before the
// application shell exists: the installed packs, the character, the tuning and
// the screen, each read from the settings the way the shell will read them.
namespace pelto::stage {

// The installed packs: the bundled ones, then the user's, the first of an id
// winning, ordered by id. Each pack that cannot be loaded is logged and skipped.
std::vector<Pack> installedPacks(const std::vector<std::filesystem::path>& folders);

// The saved character when an installed pack has its variant (with its photo
// palette when both colours are saved and valid), else the first pack's first
// variant; none without packs.
std::optional<PetCharacter> savedCharacter(const std::vector<Pack>& packs, const SettingsStore& settings);

// sizeStep as saved; speed and activity clamped to 0.5...2.
PetTuning savedTuning(const SettingsStore& settings);

// The screen whose display number is saved as screenID, else the first.
std::optional<platform::ScreenInfo> savedScreen(const std::vector<platform::ScreenInfo>& screens,
                                                const SettingsStore& settings);

}  // namespace pelto::stage
