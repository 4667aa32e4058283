#pragma once

#include "core/packs/manifest.hpp"

// The validity rules of a decoded manifest. The loader applies them in a fixed
// order and reports the first failure as a PackError.
namespace pelto {

// The largest drawing scale a pack may ask for. Beyond it a sprite would cover
// any screen many times over, and an overflowing literal reads as infinity.
inline constexpr double kMaxDefaultScale = 64.0;

bool validPersonality(const Manifest::Personality& personality);
bool validSocial(const Manifest::Personality::Social& social);

// Everything that needs no files, in the loader's order: version, render,
// variants, colours, personality, required states, state clips and widths,
// transition and turn names, clips and widths. Throws the first PackError.
void validateManifest(const Manifest& manifest);

// The react effect's own rules; throws PackError::invalidEffect.
void validateEffect(const Manifest::Effect& effect);

}  // namespace pelto
