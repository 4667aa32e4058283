#pragma once

#include <optional>
#include <string>

#include <QFuture>

#include "core/packs/fur_palette.hpp"
#include "core/packs/pack.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto::choice {

// The walk clips the photo section shows side by side: the variant as it is,
// and in the chosen fur colours.
struct PreviewClips {
    std::optional<SpriteAnimation> plain;
    std::optional<SpriteAnimation> recolored;
};

// Builds the clips on the global thread pool: the plain one only when asked
// (it is kept once built), the recoloured one only with a palette. A clip
// that fails to build is none, and the cell stays empty.
QFuture<PreviewClips> buildPreviewClips(Pack pack, std::string variantID, std::optional<FurPalette> fur,
                                        bool needsPlain);

// The scale a clip is drawn at in a 130 x 76 cell: as large as fits, in whole
// steps when that is at least 1, so pixel art stays crisp.
double previewCellScale(int frameWidth, int frameHeight);

}  // namespace pelto::choice
