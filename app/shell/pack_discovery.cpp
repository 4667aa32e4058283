/*
 * Builds the pack list in two passes, installed folders first and previews second, because the ids
 * found in the first decide which previews are kept.
 */
#include "app/shell/pack_discovery.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "app/base/log.hpp"

namespace pelto::shell {

std::vector<Pack> discoverPacks(const PackLocations& locations, const InvalidPackHandler& onSkipped) {
    std::vector<std::filesystem::path> installedFolders;
    // Goes in ahead of the user's folder, since the rule that a bundled pack wins depends on this
    // order.
    if (locations.bundledPacks) installedFolders.push_back(*locations.bundledPacks);
    installedFolders.push_back(locations.userPacks);
    std::vector<Pack> catalogue = loadPacks(installedFolders, false, onSkipped);

    if (locations.previews) {
        std::set<std::string> installed;
        for (const Pack& pack : catalogue) installed.insert(pack.id());
        for (Pack& preview : loadPacks({*locations.previews}, true, onSkipped)) {
            // With cat and fox installed, previews of bee and cat add only bee, and sorting gives
            // bee, cat, fox.
            if (!installed.count(preview.id())) catalogue.push_back(std::move(preview));
        }
    }
    std::stable_sort(catalogue.begin(), catalogue.end(), [](const Pack& a, const Pack& b) { return a.id() < b.id(); });
    return catalogue;
}

void logSkippedPack(const std::filesystem::path& folder, const std::exception& error) {
    appLogger().error("Pack " + folder.filename().string() + " dilewati: " + error.what());
}

}  // namespace pelto::shell
