#include "app/stage/opaque_region.hpp"

#include <cmath>

namespace pelto::stage {

std::vector<platform::PixelRect> opaqueRuns(const AlphaMask& mask, double left, double top, double scale,
                                            bool mirrored) {
    std::vector<platform::PixelRect> runs;
    const int w = mask.width();
    const auto& opaque = mask.opaque();
    const auto edge = [](double v) { return static_cast<int>(std::lround(v)); };
    for (int row = 0; row < mask.height(); ++row) {
        const int y0 = edge(top + row * scale);
        const int y1 = edge(top + (row + 1) * scale);
        if (y1 <= y0) continue;  // rows a small scale folds into the one before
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
            const int from = mirrored ? w - column : start;
            const int to = mirrored ? w - start : column;
            const int x0 = edge(left + from * scale);
            const int x1 = edge(left + to * scale);
            if (x1 > x0) runs.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    return runs;
}

}  // namespace pelto::stage
