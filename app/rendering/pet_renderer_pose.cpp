#include <algorithm>

#include "app/rendering/pet_renderer.hpp"

namespace pelto {

void PetRenderer::applyPose(PetState state, bool repeats, int replay, bool facingRight,
                            const std::optional<Prop>& prop, const Rect& spriteFrame,
                            const std::vector<Prop>& extraProps, std::optional<Badge> badge,
                            std::optional<Point> bin, bool plain) {
    // The lift first: everything below stands on the lifted frame.
    lifted_ = cushionLift(prop, spriteFrame);
    const Rect shown = spriteFrame.offsetBy(0, lifted_);
    const Point position{shown.midX(), shown.minY()};
    if (sprite_->position() != position) sprite_->setPosition(position);

    const SpriteAnimation* turn = faceTo(facingRight, state);

    const Playing pose{state, repeats, replay};
    const Restart restart = restartDecision(pose, plain, turn);
    if (restart.restarts) {
        startClip(state, repeats, plain, restart.leadIn);
        // Stored even when nothing could play, so the same pose does not try again.
        playing_ = pose;
    } else if (turn && current_) {
        // Turning on the spot: the turn plays, then the same clip from its start.
        playClip(*current_, state, repeats, turn);
    }

    showProp(prop);
    maskSpriteInBox(state, prop, shown);
    showExtraProps(extraProps);
    showBin(bin);
    spriteFrame_ = shown;
    carryProp(state, prop);
    showBadge(badge, facingRight, shown);
}

const SpriteAnimation* PetRenderer::faceTo(bool facingRight, PetState state) {
    if (facingRight == isFacingRight_) return nullptr;
    isFacingRight_ = facingRight;
    // The sprite's anchor x is 0.5, so it flips about its centre line, and the
    // react effect inside it flips along.
    sprite_->setMirrored(!facingRight);
    if (!playsTransitions || !playing_ || !animations) return nullptr;
    return animations->turn(state);
}

PetRenderer::Restart PetRenderer::restartDecision(const Playing& pose, bool plain,
                                                  const SpriteAnimation* turn) const {
    if (!playing_) return {true, turn};
    if (playing_->state == pose.state) {
        const bool sameKey = playing_->repeats == pose.repeats && playing_->replay == pose.replay;
        if (sameKey && (!plain || poseIndex_ == 0)) return {false, nullptr};
        return {true, turn};
    }
    if (!playsTransitions || !animations) return {true, nullptr};
    // A transition carries the pet into the new state; it wins over a turn.
    if (const SpriteAnimation* transition = animations->transition(playing_->state, pose.state)) {
        return {true, transition};
    }
    return {true, turn};
}

void PetRenderer::startClip(PetState state, bool repeats, bool plain, const SpriteAnimation* leadIn) {
    if (!animations) return;
    const AnimationSet::ClipList& clips = animations->poses(state);
    const std::size_t index = clipIndex(clips.size(), plain);
    poseIndex_ = static_cast<int>(index);
    current_ = clips[index];
    playClip(*current_, state, repeats, leadIn);
}

std::size_t PetRenderer::clipIndex(std::size_t clipCount, bool plain) {
    if (!plain && !fixedPose) return rng_.index(clipCount);
    // A fixed index past the end shows the last clip; one below 0 the main clip.
    const int wanted = std::max(fixedPose.value_or(0), 0);
    return std::min(clipCount - 1, static_cast<std::size_t>(wanted));
}

}  // namespace pelto
