#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "app/platform/overlay_window.hpp"
#include "core/packs/alpha_mask.hpp"

namespace pelto::stage {

// One run of opaque pixels of a frame as drawn (mirrored where asked): on row
// `row` from the top, columns [from, to).
struct MaskRun {
    int row = 0;
    int from = 0;
    int to = 0;
};

std::vector<MaskRun> maskRuns(const AlphaMask& mask, bool mirrored);

// The runs drawn with the frame's top-left corner at (left, top) of a window
// (pixels, y down) and `scale` window pixels per frame pixel: one rectangle per
// run, holding the pixels whose centres the run covers, none for rows a small
// scale folds away.
std::vector<platform::PixelRect> placedRuns(const std::vector<MaskRun>& runs, double left, double top, double scale);

// The opaque pixels of a frame drawn that way: one rectangle per run.
std::vector<platform::PixelRect> opaqueRuns(const AlphaMask& mask, double left, double top, double scale,
                                            bool mirrored);

// The runs of the frames a pet shows, found once per frame and facing and
// then only placed: a walking pet repeats a handful of frames, and its region
// is sent with every paint.
class OpaqueRunCache {
public:
    std::vector<platform::PixelRect> runs(const AlphaMask& mask, double left, double top, double scale,
                                          bool mirrored);

    std::size_t size() const { return entries_.size(); }

private:
    // Masks are told apart by their shared pixels; each entry keeps its mask,
    // so no other mask can take that address while the entry lives.
    using Key = std::pair<const void*, bool>;
    struct Entry {
        AlphaMask mask;
        std::vector<MaskRun> runs;
    };
    std::map<Key, Entry> entries_;
};

}  // namespace pelto::stage
