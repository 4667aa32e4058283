/*
 * Finds the main colours among a photo's pixels, derives a two-colour palette from them, and maps
 * painted pixels from one palette to another. Clustering yields colours by cluster size, two of
 * them become the palette, their brightness order can be matched to a reference, and a pixel's
 * luminance then decides how the target's two colours are blended. Nothing is shared between
 * calls.
 */
#include "core/packs/fur_palette.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/base/closed_range.hpp"

namespace pelto {

std::optional<FurPalette> FurPalette::fromDominant(const std::vector<RGB>& dominant) {
    if (dominant.empty()) return std::nullopt;
    const RGB first = dominant.front();
    const double lightness = first.luminance();
    if (dominant.size() > 1 && lightness < 40) {
        for (std::size_t i = 1; i < dominant.size(); ++i) {
            const double l = dominant[i].luminance();
            // A first colour of luminance 30 takes the first later one between 30 and 110 as
            // primary and becomes the secondary itself. If none lies in that range, the general
            // rule below applies.
            if (l >= lightness && l <= lightness + 80) return FurPalette{dominant[i], first};
        }
    }
    for (std::size_t i = 1; i < dominant.size(); ++i) {
        if (dominant[i].luminance() < 0.9 * lightness) return FurPalette{first, dominant[i]};
    }
    return FurPalette{first, first.scaled(0.75)};
}

FurPalette FurPalette::aligned(const FurPalette& reference) const {
    const double lp = primary.luminance();
    const double ls = secondary.luminance();
    const bool darkerHere = ls < lp;
    const bool darkerThere = reference.secondary.luminance() < reference.primary.luminance();
    // Moves the secondary to the other side of the primary by the same ratio: luminances of 100
    // and 50 give a factor of 2, aiming at 200. The zero checks keep the ratio usable.
    if (ls > 0 && lp > 0 && darkerHere != darkerThere) return {primary, primary.scaled(lp / ls)};
    return *this;
}

RGB FurPalette::remap(RGB pixel, const FurPalette& target) const {
    const double ls = secondary.luminance();
    const double d = primary.luminance() - ls;
    // t is 0 at the secondary's luminance and 1 at the primary's: with 80 and 180, a pixel of 130
    // gives 0.5. Luminances less than 1 apart would blow up the quotient, so t is then fixed at 1.
    const double t = std::abs(d) < 1 ? 1.0 : clamped((pixel.luminance() - ls) / d, -1.0, 2.0);
    return target.secondary.mixed(target.primary, t);
}

std::vector<RGB> dominantColors(const std::vector<RGB>& pixels, int count, int iterations) {
    if (pixels.empty() || count <= 0) return {};
    const std::size_t n = pixels.size();
    const auto k = static_cast<std::size_t>(count);

    std::vector<std::size_t> byLuminance(n);
    std::iota(byLuminance.begin(), byLuminance.end(), 0);
    std::stable_sort(byLuminance.begin(), byLuminance.end(),
                     [&](std::size_t a, std::size_t b) { return pixels[a].luminance() < pixels[b].luminance(); });

    using Centroid = std::array<double, 3>;
    std::vector<Centroid> centroids(k);
    for (std::size_t j = 0; j < k; ++j) {
        // The middle of band j in luminance order: 10 pixels and 3 clusters pick positions 1, 5
        // and 8. The index stays below n because 2j + 1 is less than 2k.
        const RGB seed = pixels[byLuminance[(n * (2 * j + 1)) / (2 * k)]];
        centroids[j] = {double(seed.r), double(seed.g), double(seed.b)};
    }

    std::vector<Centroid> sums(k);
    std::vector<std::size_t> members(k, 0);
    for (int pass = 0; pass < iterations; ++pass) {
        std::fill(sums.begin(), sums.end(), Centroid{0, 0, 0});
        std::fill(members.begin(), members.end(), 0);
        for (const RGB& pixel : pixels) {
            const Centroid p{double(pixel.r), double(pixel.g), double(pixel.b)};
            std::size_t nearest = 0;
            double best = 0;
            for (std::size_t j = 0; j < k; ++j) {
                double distance = 0;
                for (std::size_t c = 0; c < 3; ++c) distance += (p[c] - centroids[j][c]) * (p[c] - centroids[j][c]);
                if (j == 0 || distance < best) {
                    best = distance;
                    nearest = j;
                }
            }
            for (std::size_t c = 0; c < 3; ++c) sums[nearest][c] += p[c];
            ++members[nearest];
        }
        for (std::size_t j = 0; j < k; ++j) {
            if (members[j] == 0) continue;
            for (std::size_t c = 0; c < 3; ++c) centroids[j][c] = sums[j][c] / static_cast<double>(members[j]);
        }
    }

    std::vector<std::size_t> populated;
    for (std::size_t j = 0; j < k; ++j) {
        // Counts come from the last pass, so clusters it left empty are dropped and fewer than
        // count colours may come back; with no passes the result is empty.
        if (members[j] > 0) populated.push_back(j);
    }
    std::stable_sort(populated.begin(), populated.end(),
                     [&](std::size_t a, std::size_t b) { return members[a] > members[b]; });
    std::vector<RGB> result;
    for (const std::size_t j : populated) {
        const auto channel = [&](std::size_t c) { return mixChannel(0, centroids[j][c], 1); };
        result.push_back({channel(0), channel(1), channel(2)});
    }
    return result;
}

}  // namespace pelto
