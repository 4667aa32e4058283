/*
 * Flattens packs into single choices and derives their id and labels; a pack with one variant goes
 * by the pack's name, while the choices of a larger one go by their variants' names.
 */
#include "app/choice/cat_choice.hpp"

namespace pelto::choice {
namespace {

bool singleVariant(const Pack& pack) { return pack.manifest().variants.size() == 1; }

}  // namespace

std::string CatChoice::id() const { return pack.id() + "/" + variant.id; }

std::string CatChoice::title() const { return singleVariant(pack) ? pack.manifest().name : variant.name; }

std::string CatChoice::subtitle() const {
    const auto& tagline = pack.manifest().tagline;
    if (tagline) return *tagline;
    // The name title() did not use.
    return singleVariant(pack) ? variant.name : pack.manifest().name;
}

std::vector<CatChoice> CatChoice::choices(Species species, const std::vector<Pack>& packs) {
    std::vector<CatChoice> result;
    for (const Pack& pack : packs) {
        if (pack.manifest().species != species) continue;
        // A pack without variants adds no choice.
        for (const auto& variant : pack.manifest().variants) result.push_back({pack, variant});
    }
    return result;
}

std::size_t CatChoice::variantCount(const std::vector<Pack>& packs) {
    std::size_t count = 0;
    for (const Pack& pack : packs) count += pack.manifest().variants.size();
    return count;
}

}  // namespace pelto::choice
