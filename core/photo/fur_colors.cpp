/*
 * Reduces fur samples to a few distinct colours, ordered by how many samples stand behind each.
 * furColors asks dominantColors for three centres, counts the samples nearest to each by RGB
 * distance, and then merges centres by their distance in CIELAB, which follows perceived
 * difference more closely than RGB does. The counts serve twice: as weights when two centres merge
 * and as the final order.
 */
#include "core/photo/fur_colors.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "core/packs/fur_palette.hpp"

namespace pelto {
namespace {

std::array<double, 3> toLab(const RGB& color) {
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        // Undoes the sRGB transfer curve, since the matrix below applies to linear light.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(color.r);
    const double g = linear(color.g);
    const double b = linear(color.b);
    // x and z are divided by the D65 white point, so white gives about 1 on all three axes, hence
    // a lightness of 100 and colour axes near 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double squaredRgbDistance(const RGB& a, const RGB& b) {
    const double dr = double(a.r) - double(b.r);
    const double dg = double(a.g) - double(b.g);
    const double db = double(a.b) - double(b.b);
    return dr * dr + dg * dg + db * db;
}

struct Cluster {
    RGB centre;
    std::size_t members = 0;
};

}  // namespace

double labDifference(const RGB& a, const RGB& b) {
    const auto la = toLab(a);
    const auto lb = toLab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

std::vector<RGB> furColors(const std::vector<RGB>& samples) {
    std::vector<Cluster> clusters;
    for (const RGB& centre : dominantColors(samples, 3, 12)) clusters.push_back({centre, 0});
    if (clusters.size() < 2) return clusters.empty() ? std::vector<RGB>{} : std::vector<RGB>{clusters[0].centre};

    // Each sample counts for its nearest centre, as the clustering's next round
    // would assign it.
    for (const RGB& sample : samples) {
        std::size_t nearest = 0;
        for (std::size_t j = 1; j < clusters.size(); ++j) {
            if (squaredRgbDistance(sample, clusters[j].centre) < squaredRgbDistance(sample, clusters[nearest].centre)) {
                nearest = j;
            }
        }
        ++clusters[nearest].members;
    }
    // Empty clusters have no weight, and merging two of them would divide by zero.
    std::erase_if(clusters, [](const Cluster& c) { return c.members == 0; });

    // The closest pair of shades first, until no two are shades of one fur.
    for (;;) {
        std::size_t first = 0;
        std::size_t second = 0;
        // Starting at the threshold means only pairs closer than it are found; with none, first
        // and second both stay 0 and the loop ends.
        double closest = kSameFurDifference;
        for (std::size_t i = 0; i < clusters.size(); ++i) {
            for (std::size_t j = i + 1; j < clusters.size(); ++j) {
                const double difference = labDifference(clusters[i].centre, clusters[j].centre);
                if (difference < closest) {
                    closest = difference;
                    first = i;
                    second = j;
                }
            }
        }
        if (first == second) break;
        Cluster& kept = clusters[first];
        const Cluster& merged = clusters[second];
        // With 300 samples kept and 100 merged the share is 0.25, so the larger cluster dominates
        // the mix.
        const double share = double(merged.members) / double(kept.members + merged.members);
        kept.centre = kept.centre.mixed(merged.centre, share);
        kept.members += merged.members;
        // second is greater than first, so erasing it leaves kept in place. The search then starts
        // over, because the moved centre has new distances to the others.
        clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(second));
    }
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.members > b.members; });
    std::vector<RGB> colors;
    for (const Cluster& cluster : clusters) colors.push_back(cluster.centre);
    return colors;
}

}  // namespace pelto
