#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "core/packs/manifest.hpp"
#include "core/packs/pack.hpp"

namespace pelto::choice {

// The content size of the picker and onboarding windows and the columns of
// their character grid. The windows are exactly this size.
struct ChoiceWindowSize {
    int width = 844;
    int height = 600;
    int columns = 2;
    friend bool operator==(const ChoiceWindowSize&, const ChoiceWindowSize&) = default;
};

// Packs grouped by species, each group in list order.
std::map<Species, std::vector<Pack>> packsBySpecies(const std::vector<Pack>& packs);
// The number of variants of each species present.
std::map<Species, std::size_t> variantCountsBySpecies(const std::vector<Pack>& packs);

// Over the whole catalogue, installed and preview packs alike: a species with
// nine or more variants needs the wide window and three columns.
ChoiceWindowSize choiceWindowSize(const std::vector<Pack>& packs);

}  // namespace pelto::choice
