#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

#include "tools/packgen/pack_design.hpp"
#include "tools/packgen/poses.hpp"

namespace pelto::packgen {

inline constexpr int kEffectFrames = 6;

// The react effect: a small burst of surprise lines, frames side by side.
QImage reactEffectStrip(const PackDesign& design, QSize frame);
// The character's photo: its first variant sitting in a warm room.
QImage portrait(const PackDesign& design, const Repertoire& repertoire);
// The onboarding backdrop.
QImage welcomeBackdrop(std::uint64_t seed);

}  // namespace pelto::packgen
