#pragma once

#include <vector>

#include "core/base/geometry.hpp"
#include "core/packs/alpha_mask.hpp"
#include "core/packs/clip_frames.hpp"

namespace pelto {

// One clip, immutable once built: frames in playing order (a frame may stand at
// several places) with one mask per entry. The masks are made when the clip is
// built, so hit tests and sizes need no pixels.
struct SpriteAnimation {
    ClipFrames frames;
    std::vector<AlphaMask> masks;
    double fps = 0;
    bool loop = false;
    // Where a looping clip continues after its last frame.
    int loopStart = 0;
    // Pixel rows from the frame's bottom edge to the line the pet stands on.
    int baseline = 0;

    // The length of one pass in seconds.
    double duration() const { return fps > 0 ? static_cast<double>(frames.size()) / fps : 0; }
};

// The react effect: frames cut from the effect strip, left to right, shown at an
// offset from the pet's frame.
struct SpriteEffect {
    ClipFrames frames;
    Point offset;
};

}  // namespace pelto
