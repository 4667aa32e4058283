#include "app/stage/opaque_region.hpp"

#include <cmath>

namespace pelto::stage {
namespace {

// Enough for every frame of a few clips at both facings; a character change
// that outgrows it starts afresh rather than keeping runs no clip shows.
constexpr std::size_t kMostCachedFrames = 512;

}  // namespace

std::vector<MaskRun> maskRuns(const AlphaMask& mask, bool mirrored) {
    std::vector<MaskRun> runs;
    const int w = mask.width();
    const auto& opaque = mask.opaque();
    for (int row = 0; row < mask.height(); ++row) {
        const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
        int column = 0;
        while (column < w) {
            if (!opaque[base + static_cast<std::size_t>(column)]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < w && opaque[base + static_cast<std::size_t>(column)]) ++column;
            // Mirrored, pixel c is drawn where pixel w - 1 - c would be.
            runs.push_back(mirrored ? MaskRun{row, w - column, w - start} : MaskRun{row, start, column});
        }
    }
    return runs;
}

std::vector<platform::PixelRect> placedRuns(const std::vector<MaskRun>& runs, double left, double top, double scale) {
    std::vector<platform::PixelRect> rects;
    rects.reserve(runs.size());
    // A pixel belongs to a run when its centre does, as the hit test reads it.
    // The hit test floors in the y-up space, so a centre on a left edge belongs
    // to the run right of it, and one on a top edge (a bottom edge, y up) to
    // the row above it: the first pixel whose centre lies at or past a left
    // edge, or strictly past a top edge.
    const auto leftEdge = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
    const auto topEdge = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    for (const MaskRun& run : runs) {
        const int y0 = topEdge(top + run.row * scale);
        const int y1 = topEdge(top + (run.row + 1) * scale);
        const int x0 = leftEdge(left + run.from * scale);
        const int x1 = leftEdge(left + run.to * scale);
        if (y1 > y0 && x1 > x0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return rects;
}

std::vector<platform::PixelRect> opaqueRuns(const AlphaMask& mask, double left, double top, double scale,
                                            bool mirrored) {
    return placedRuns(maskRuns(mask, mirrored), left, top, scale);
}

std::vector<platform::PixelRect> OpaqueRunCache::runs(const AlphaMask& mask, double left, double top, double scale,
                                                      bool mirrored) {
    const Key key{&mask.opaque(), mirrored};
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        if (entries_.size() >= kMostCachedFrames) entries_.clear();
        found = entries_.emplace(key, Entry{mask, maskRuns(mask, mirrored)}).first;
    }
    return placedRuns(found->second.runs, left, top, scale);
}

}  // namespace pelto::stage
