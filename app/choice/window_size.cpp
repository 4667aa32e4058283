/*
 * Chooses the window size from the species with the most variants, grouping the packs by species
 * first.
 */
#include "app/choice/window_size.hpp"

#include <algorithm>

#include "app/choice/cat_choice.hpp"

namespace pelto::choice {

std::map<Species, std::vector<Pack>> packsBySpecies(const std::vector<Pack>& packs) {
    std::map<Species, std::vector<Pack>> groups;
    // The groups hold copies of the packs, in their given order.
    for (const Pack& pack : packs) groups[pack.manifest().species].push_back(pack);
    return groups;
}

std::map<Species, std::size_t> variantCountsBySpecies(const std::vector<Pack>& packs) {
    std::map<Species, std::size_t> counts;
    for (const auto& [species, group] : packsBySpecies(packs)) counts[species] = CatChoice::variantCount(group);
    return counts;
}

ChoiceWindowSize choiceWindowSize(const std::vector<Pack>& packs) {
    std::size_t largest = 0;
    for (const auto& [species, count] : variantCountsBySpecies(packs)) largest = std::max(largest, count);
    // Counts are compared, not summed: two species with 8 each stay on the smaller size.
    if (largest >= 9) return {924, 600, 3};
    return {844, 600, 2};
}

}  // namespace pelto::choice
