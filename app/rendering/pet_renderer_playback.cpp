/*
 * Runs a clip frame by frame, with an optional lead-in that plays once and then hands over to the
 * main clip. Both stages share showing_, frameIndex_ and the one frameTimer_, so starting either
 * first invalidates the timer, then swaps the clip and resets the index. Each tick goes through
 * advanceFrame, where an empty state marks a lead-in.
 */
#include "app/base/timers.hpp"
#include "app/rendering/pet_renderer.hpp"

namespace pelto {

void PetRenderer::playClip(const SpriteAnimation& clip, PetState state, bool repeats,
                           const SpriteAnimation* leadIn) {
    if (!leadIn) {
        continueAfterTransition(clip, state, repeats);
        return;
    }
    frameTimer_.invalidate();
    showing_ = *leadIn;
    frameIndex_ = 0;
    layoutSprite(*showing_);
    showFrame();
    effect_->setHidden(true);
    // The tick reads the lead-in from `showing`: any other clip on screen means
    // this timer was invalidated first.
    frameTimer_ = scheduleRepeatingInStep(timerOwner_, 1.0 / leadIn->fps, [this, clip, state, repeats] {
        advanceFrame(std::nullopt, false, [this, &clip, state, repeats] { continueAfterTransition(clip, state, repeats); });
    });
}

void PetRenderer::continueAfterTransition(const SpriteAnimation& clip, PetState state, bool repeats) {
    frameTimer_.invalidate();
    showing_ = clip;
    frameIndex_ = 0;
    layoutSprite(*showing_);
    showFrame();
    showReactEffect(state, repeats);
    // A single frame simply stays; no timer wakes up for it.
    if (showing_->frames.size() < 2) return;
    frameTimer_ = scheduleRepeatingInStep(timerOwner_, 1.0 / showing_->fps,
                                    [this, state, repeats] { advanceFrame(state, repeats, nullptr); });
}

void PetRenderer::advanceFrame(std::optional<PetState> state, bool repeats, const FollowUp& followUp) {
    const SpriteAnimation& clip = *showing_;
    const int count = static_cast<int>(clip.frames.size());
    // With 4 frames and loopStart 1, a looping clip shows 0, 1, 2, 3, 1, 2, 3; repeats makes a
    // clip without loop do the same.
    int next = 0;
    if (frameIndex_ + 1 < count) {
        next = frameIndex_ + 1;
    } else if (state && (clip.loop || repeats)) {
        // Only a main clip loops; a lead-in plays exactly once.
        next = clip.loopStart;
    } else {
        // Stop the timer before the follow-up: that call stores a new timer in the same field,
        // which a later invalidate would cancel.
        frameTimer_.invalidate();
        effect_->setHidden(true);
        if (followUp) followUp();
        return;
    }
    frameIndex_ = next;
    showFrame();
    showReactEffect(state, repeats);
    if (carriesProp_) placeCarriedProp();
}

void PetRenderer::showReactEffect(std::optional<PetState> state, bool repeats) {
    const bool shows = state == PetState::react && !repeats && reactEffect && !reactEffect->frames.empty();
    if (shows) {
        const auto last = static_cast<int>(reactEffect->frames.size()) - 1;
        // The effect may be shorter than the clip: with 3 effect frames, clip frame 5 shows effect
        // frame 2.
        const Image frame = reactEffect->frames[static_cast<std::size_t>(std::min(frameIndex_, last))];
        effect_->setContents(frameImages_.paintable(frame));
    }
    if (effect_->isHidden() == shows) effect_->setHidden(!shows);
}

}  // namespace pelto
