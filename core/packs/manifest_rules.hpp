#pragma once

#include <cstddef>
#include <cstdint>

#include "core/packs/manifest.hpp"

// The validity rules of a decoded manifest. The loader applies them in a fixed
// order and reports the first failure as a PackError.
namespace pelto {

// Every number the engine and the renderer multiply, divide or add up keeps to
// a finite range, so that no product, quotient or sum becomes infinite or zero
// (an overflowing literal reads as infinity, a tiny one divides to it). The
// README's pack format notes list them.
inline constexpr double kMinDefaultScale = 0.01;
inline constexpr double kMaxDefaultScale = 64.0;
inline constexpr double kMinFps = 0.01;
inline constexpr double kMaxFps = 120.0;
inline constexpr double kMinPace = 0.01;  // personality speed and activity
inline constexpr double kMaxPace = 100.0;
inline constexpr double kMaxSleepAfter = 7 * 24 * 3600.0;
inline constexpr double kMaxWeight = 1000.0;
inline constexpr double kMaxEffectOffset = 8192.0;

// Loading checks each variant's frames, so these counts multiply into its cost;
// a pack past them is refused before any file is looked at.
inline constexpr std::size_t kMaxVariants = 64;
inline constexpr std::size_t kMaxAlternates = 32;
// Frame images over all variants (each strip counts once, each sequence image once).
inline constexpr std::int64_t kMaxFrameChecks = 200'000;

bool validPersonality(const Manifest::Personality& personality);
bool validSocial(const Manifest::Personality::Social& social);

// Everything that needs no files, in the loader's order: version, render,
// variants, colours, personality, required states, state clips and widths,
// transition and turn names, clips and widths. Throws the first PackError.
void validateManifest(const Manifest& manifest);

// The react effect's own rules; throws PackError::invalidEffect.
void validateEffect(const Manifest::Effect& effect);

}  // namespace pelto
