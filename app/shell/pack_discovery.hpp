#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/packs/pack.hpp"

namespace pelto::shell {

// The folders of pack folders the application offers characters from.
struct PackLocations {
    // Installed: the packs that ship with Pelto (<share>/Packs), then the
    // user's downloads ($XDG_DATA_HOME/pelto/Packs). A pack in the first wins
    // over one of the same id in the second.
    std::optional<std::filesystem::path> bundledPacks;
    std::filesystem::path userPacks;
    // Offered for download: <share>/Previews, with only the previews' frames.
    std::optional<std::filesystem::path> previews;
};

// The catalogue: every installed pack, and each preview whose id is not
// installed, sorted by id, each id once. A folder that fails to load is
// reported to `onSkipped` and left out; missing locations count as empty and
// nothing is created.
std::vector<Pack> discoverPacks(const PackLocations& locations, const InvalidPackHandler& onSkipped);

// The report discovery gives a pack folder that failed to load: one log line
// naming the folder and the error.
void logSkippedPack(const std::filesystem::path& folder, const std::exception& error);

}  // namespace pelto::shell
