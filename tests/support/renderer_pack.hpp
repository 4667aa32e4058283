#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/packs/pack.hpp"

namespace pelto::testing {

// A small pack for the renderer's tests, written into `folder` and loaded:
//
//   idle    3 frames of 10 x 8, looping from frame 1, 10 fps
//   walk    4 frames of 10 x 8, looping, 10 fps, baseline 2; two alternates
//   sit     1 frame of 10 x 8
//   react   4 frames of 10 x 8, not looping, 10 fps; react effect of 2 frames
//           of 4 x 4 at offset (6, 5), red then green
//   sleep   2 frames of 10 x 8, looping, 8 fps
//   lie     1 frame of 16 x 64, baseline 4
//   transition idle -> walk: 2 frames, 20 fps
//   turn in idle, walk and react: 2 frames, 20 fps, marked as looping
//
// Variant "tabby". Each frame's left half has its own colour (rendererFrameColor)
// and its right half is white, so a mirrored frame and every frame of every
// clip can be told apart in a painted picture.
Pack writeRendererPack(const std::filesystem::path& folder);

// Frames of odd widths, whose sizes at a scale of 2.5 fall on halves: every
// required state 1 frame of 33 x 20, and lie 1 frame of 35 x 64 with baseline 4.
// Variant "tabby", painted as above.
Pack writeOddSizePack(const std::filesystem::path& folder);

// The colour of the left half of frame `index` of a clip `width` pixels wide.
std::array<std::uint8_t, 4> rendererFrameColor(int index, int width);

}  // namespace pelto::testing
