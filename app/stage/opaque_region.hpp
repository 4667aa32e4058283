#pragma once

#include <vector>

#include "app/platform/overlay_window.hpp"
#include "core/packs/alpha_mask.hpp"

namespace pelto::stage {

// The opaque pixels of a frame drawn with its top-left corner at (left, top)
// of a window (pixels, y down), `scale` window pixels per frame pixel and
// mirrored left to right when asked: one rectangle per run of opaque pixels.
std::vector<platform::PixelRect> opaqueRuns(const AlphaMask& mask, double left, double top, double scale,
                                            bool mirrored);

}  // namespace pelto::stage
