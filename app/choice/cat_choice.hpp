#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/packs/manifest.hpp"
#include "core/packs/pack.hpp"

namespace pelto::choice {

// One character on offer: a pack and one of its variants. Choices are compared
// and keyed by their id alone, "<pack id>/<variant id>".
struct CatChoice {
    Pack pack;
    Manifest::Variant variant;

    std::string id() const;
    // The pack's name for a pack of one variant, else the variant's name.
    std::string title() const;
    // The pack's tagline; without one, the other of the two names.
    std::string subtitle() const;

    // For every pack of the species, in list order, one choice per variant in
    // manifest order.
    static std::vector<CatChoice> choices(Species species, const std::vector<Pack>& packs);
    // The number of variants over all the packs.
    static std::size_t variantCount(const std::vector<Pack>& packs);
};

}  // namespace pelto::choice
