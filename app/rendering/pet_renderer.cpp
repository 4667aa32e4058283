#include "app/rendering/pet_renderer.hpp"

#include <cmath>
#include <random>

namespace pelto {

PetRenderer::PetRenderer(Rng rng) : rng_(std::move(rng)) {
    Layer& root = view_.root();
    bin_ = &root.addSublayer();
    prop_ = &root.addSublayer();
    sprite_ = &root.addSublayer();
    cover_ = &root.addSublayer();
    badge_ = &root.addSublayer();
    effect_ = &sprite_->addSublayer();

    cover_->setHidden(true);
    cover_->setZPosition(1);
    effect_->setSmoothScaling(false);
    for (Layer* layer : {prop_, bin_, badge_, effect_}) layer->setHidden(true);
    effect_->setAnchorPoint({0, 0});
    sprite_->setAnchorPoint({0.5, 0});
}

PetRenderer::~PetRenderer() {
    frameTimer_.invalidate();
    snoreTimer_.invalidate();
}

Rng PetRenderer::deviceSeededRng() {
    std::random_device device;
    const std::uint64_t high = device();
    return Rng((high << 32) ^ device());
}

void PetRenderer::setSmoothScaling(bool smooth) { sprite_->setSmoothScaling(smooth); }

void PetRenderer::configure(Size spriteSize, double scale) {
    spriteHeight_ = spriteSize.height;
    scale_ = scale;
    if (showing_) layoutSprite(*showing_);

    if (reactEffect && !reactEffect->frames.empty()) {
        const ClipFrames& frames = reactEffect->frames;
        effect_->setBounds(Rect(0, 0, frames.width() * scale, frames.height() * scale));
        effect_->setPosition({reactEffect->offset.x * scale, reactEffect->offset.y * scale});
    }

    // The pictures around the pet are drawn again at the new size by the next pose.
    propKind_.reset();
    bin_->setContents({});
    for (Layer* bone : bones_) bone->setContents({});
    snoreTimer_.invalidate();
    badgeKind_.reset();
    badge_->setHidden(true);
}

void PetRenderer::stop() {
    frameTimer_.invalidate();
    playing_.reset();
    snoreTimer_.invalidate();
    badgeKind_.reset();
    badge_->setHidden(true);
}

void PetRenderer::layoutSprite(const SpriteAnimation& clip) {
    // The size is known without decoding a frame.
    const int width = clip.frames.width();
    const int height = clip.frames.height();
    // std::round takes halves away from zero: 82.5 points become 83.
    const Rect bounds(0, 0, std::round(width * scale_), std::round(height * scale_));
    if (sprite_->bounds() != bounds) sprite_->setBounds(bounds);
    const Point anchor{0.5, height > 0 ? static_cast<double>(clip.baseline) / height : 0.0};
    if (sprite_->anchorPoint() != anchor) sprite_->setAnchorPoint(anchor);
}

void PetRenderer::showFrame() {
    // Frames are wrapped once per distinct frame; another character's clips
    // start the cache afresh, so it never holds frames no clip uses. A frame is
    // decoded here, the first time its clip shows it.
    const void* clips = animations ? animations->byState.front().get() : nullptr;
    if (clips != cachedClips_) {
        frameImages_.clear();
        cachedClips_ = clips;
    }
    const Image frame = showing_->frames[static_cast<std::size_t>(frameIndex_)];
    sprite_->setContents(frameImages_.paintable(frame));
}

}  // namespace pelto
