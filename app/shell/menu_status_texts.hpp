#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"
#include "core/engine/trackers/daily_tally.hpp"
#include "core/packs/manifest.hpp"

namespace pelto::shell {

// The texts of the menu's status block and of its holding-box item, composed
// from what the application model mirrors of the stage. They take plain values
// so that the model only passes its members in.

// "Show Holding Box", "Hide Holding Box" or "Empty Holding Box (N)".
std::string holdingBoxTitle(bool isOpen, std::int64_t count);

// Both names joined with " and " when there is a friend and both are named;
// otherwise the main pet's name, which may be empty.
std::string displayName(bool hasCompanion, const std::string& petName, const std::string& companionName);

// The playing scene's title, but none while the pets cannot be seen.
std::optional<std::string> duetStatus(bool isHidden, bool isPaused, std::optional<DuetScene> scene);

// The status section's header. Empty means the section has no header.
std::string menuHeader(const std::optional<std::string>& duetStatus, const std::string& displayName);

// "1 meal", "2 meals"; none when the tally holds no such event for the day.
std::optional<std::string> countPhrase(const DailyTally& tally, const std::string& eventKey,
                                       std::string_view word, const std::string& dayKey);

// One line of pets, play and meals, then "N moment(s) together" when the two
// pets shared a scene that day.
std::vector<std::string> todaySummary(const DailyTally& tally, const std::string& dayKey);

// Without a main character the pets count as neither.
bool isDog(std::optional<Species> mainSpecies);
bool isCat(std::optional<Species> mainSpecies);

// The toys the menu offers: all of them when the main character's pet plays with
// toys, none otherwise (or before the stage exists).
std::vector<Plaything> playthings(bool hasController, bool firstPetPlaysWithToys);

}  // namespace pelto::shell
