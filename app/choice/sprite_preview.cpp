/*
 * Plays one clip by computing the frame from wall time instead of counting timer shots, so a late
 * shot skips frames rather than slowing the clip. A new clip, clock or still setting goes through
 * restart(), which rebuilds the timer; scale and smoothing only need a repaint. paint() reads the
 * index that tick() last stored.
 */
#include "app/choice/sprite_preview.hpp"

#include "app/base/timers.hpp"
#include "app/choice/frame_drawing.hpp"
#include "app/choice/preview_poses.hpp"
#include "app/rendering/frame_image.hpp"

namespace pelto::choice {

SpritePreview::SpritePreview(QQuickItem* parent) : QQuickPaintedItem(parent), clock_(&systemClock()) {
    setAntialiasing(false);
}

void SpritePreview::setAnimation(SpriteAnimation animation) {
    animation_ = std::move(animation);
    updateImplicitSize();
    restart();
}

void SpritePreview::setSprite(const QVariant& sprite) {
    setAnimation(sprite.canConvert<SpriteAnimation>() ? sprite.value<SpriteAnimation>() : SpriteAnimation{});
    emit spriteChanged();
}

void SpritePreview::setIsStill(bool still) {
    if (still == isStill_) return;
    isStill_ = still;
    restart();
    emit isStillChanged();
}

void SpritePreview::setClock(const Clock& clock) {
    // Only the address is kept, so the clock must outlive its use here.
    clock_ = &clock;
    restart();
}

void SpritePreview::setPixelScale(double scale) {
    if (scale == pixelScale_) return;
    pixelScale_ = scale;
    updateImplicitSize();
    update();
    emit pixelScaleChanged();
}

void SpritePreview::setIsSmooth(bool smooth) {
    if (smooth == isSmooth_) return;
    isSmooth_ = smooth;
    // Also the texture the item is painted into is then sampled without blending
    // neighbours, so pixel art keeps hard edges at any position.
    setSmooth(smooth);
    update();
    emit isSmoothChanged();
}

bool SpritePreview::playable() const { return !animation_.frames.empty() && animation_.fps > 0; }

void SpritePreview::restart() {
    timer_.invalidate();
    // Back to the first frame, which a still preview keeps and which is in range for a shorter new
    // clip.
    frameIndex_ = 0;
    if (playable() && !isStill_) {
        // Moves to the clock's frame at once; otherwise the first frame would show until the
        // timer's first shot.
        tick();
        timer_ = scheduleRepeating(*this, 1.0 / animation_.fps, [this] { tick(); }, Qt::PreciseTimer);
    }
    update();
}

void SpritePreview::tick() {
    // With 8 frames at 10 fps, 2.35 s is step 23, and 23 modulo 8 shows frame 7.
    const auto index = spriteFrameIndex(animation_.frames.size(), animation_.fps, previewSeconds(clock_->wallSeconds()));
    if (index == frameIndex_) return;
    frameIndex_ = index;
    update();
}

void SpritePreview::updateImplicitSize() {
    const ClipFrames& frames = animation_.frames;
    setImplicitSize(frames.width() * pixelScale_, frames.height() * pixelScale_);
}

void SpritePreview::paint(QPainter* painter) {
    // A still clip needs no rate: its first frame is shown.
    if (animation_.frames.empty() || (!isStill_ && !playable()) || frameIndex_ >= animation_.frames.size()) return;
    const QImage frame = frameImage(animation_.frames[frameIndex_]);
    if (frame.isNull()) return;
    const QSizeF size(frame.width() * pixelScale_, frame.height() * pixelScale_);
    // A clip larger than the item gets a negative origin and stays centred: 60 wide in 40 starts
    // at -10.
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    drawFrame(*painter, frame, target, isSmooth_);
}

}  // namespace pelto::choice
