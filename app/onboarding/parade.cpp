/*
 * Picks the welcome's walkers and places them. Positions follow from the time alone, so no walker
 * keeps a position between frames.
 */
#include "app/onboarding/parade.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

namespace pelto::onboarding {

std::vector<Parade::Walker> Parade::makeWalkers(const std::vector<Pack>& packs) {
    std::vector<const Pack*> candidates;
    for (const std::string_view id : kPreferredIDs) {
        const auto found = std::find_if(packs.begin(), packs.end(), [&](const Pack& pack) { return pack.id() == id; });
        if (found != packs.end()) candidates.push_back(&*found);
    }
    // All or nothing: with only two preferred packs present, both are dropped and the first three
    // packs in order are taken.
    if (candidates.size() != kPreferredIDs.size()) {
        candidates.clear();
        for (std::size_t index = 0; index < std::min<std::size_t>(3, packs.size()); ++index) {
            candidates.push_back(&packs[index]);
        }
    }
    std::vector<Walker> walkers;
    for (const Pack* pack : candidates) {
        const Manifest& manifest = pack->manifest();
        if (manifest.variants.empty() || pack->frameWidth() <= 0) continue;
        try {
            // A 300 px frame gives 150 / 300 = 0.5; the check above keeps the width from being
            // zero.
            walkers.push_back(Walker{pack->animation(PetState::walk, manifest.variants.front().id, std::nullopt),
                                     kFigureWidth / pack->frameWidth(), manifest.render.filter == Manifest::Render::Filter::linear});
        } catch (const std::exception&) {
            // A pack whose walk cannot be built just stays out of the parade.
        }
    }
    return walkers;
}

double Parade::walked(double seconds, bool reducesMotion) { return reducesMotion ? 0 : seconds * kSpeed; }

double Parade::walkerX(double walked, int index, int count, double width) {
    const double span = width + kFigureWidth;
    if (span <= 0) return -kFigureWidth;
    // At width 1050 the span is 1200, so walker 1 of 3 starts at 400 - 150 = 250; after 900 px it
    // is at 1300 mod 1200 - 150 = -50. An empty parade divides by 1, not 0.
    return std::fmod(walked + index * span / std::max(count, 1), span) - kFigureWidth;
}

}  // namespace pelto::onboarding
