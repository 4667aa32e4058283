/*
 * Builds the walk clips for the photo section on a worker thread and works out the scale they are
 * drawn at.
 */
#include "app/choice/photo_previews.hpp"

#include <algorithm>
#include <cmath>

#include <QtConcurrent/QtConcurrentRun>

namespace pelto::choice {
namespace {

// Turns an exception into no clip, so one failed build doesn't cost the other clip or reach the
// future.
std::optional<SpriteAnimation> walkClip(const Pack& pack, const std::string& variantID,
                                        const std::optional<FurPalette>& fur) {
    try {
        return pack.animation(PetState::walk, variantID, fur);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

QFuture<PreviewClips> buildPreviewClips(Pack pack, std::string variantID, std::optional<FurPalette> fur,
                                        bool needsPlain) {
    // The task owns its pack, variant id and palette, so the caller's may change or go while it
    // runs.
    return QtConcurrent::run([pack = std::move(pack), variantID = std::move(variantID), fur, needsPlain] {
        PreviewClips clips;
        if (needsPlain) clips.plain = walkClip(pack, variantID, std::nullopt);
        if (fur) clips.recolored = walkClip(pack, variantID, fur);
        return clips;
    });
}

double previewCellScale(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return 1;
    const double scale = std::min(130.0 / frameWidth, 76.0 / frameHeight);
    // A 32x32 frame fits 2.375 times and is drawn at 2; a 200x100 one keeps 0.65, which rounding
    // down would make 0.
    return scale >= 1 ? std::floor(scale) : scale;
}

}  // namespace pelto::choice
