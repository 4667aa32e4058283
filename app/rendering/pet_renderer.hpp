#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "app/base/timer_handle.hpp"
#include "app/rendering/badge.hpp"
#include "app/rendering/frame_image.hpp"
#include "app/rendering/layer_view.hpp"
#include "app/rendering/prop_art.hpp"
#include "core/base/geometry.hpp"
#include "core/engine/prop.hpp"
#include "core/engine/rng.hpp"
#include "core/packs/animation_set.hpp"
#include "core/packs/pet_state.hpp"
#include "core/packs/sprite_animation.hpp"

namespace pelto {

// Draws one pet: a small layer tree (the sprite with the react effect inside it,
// the prop, the extra props, the trash bin, the front of the box and the badge)
// that the stage hands a pose at every beat in which the pose changed. Between
// beats the renderer plays the pose's clip on its own frame timer, reporting
// each visible change through its view's dirty handler.
//
// Coordinates are the view's points with y upward. Frame images face right; a
// pet facing left shows them mirrored about the sprite's vertical centre line.
// Main thread only.
class PetRenderer {
public:
    using Badge = pelto::Badge;

    // The restart key of the clip started last: a pose with the same key keeps
    // the running clip.
    struct Playing {
        PetState state = PetState::idle;
        bool repeats = false;
        int replay = 0;

        friend bool operator==(const Playing&, const Playing&) = default;
    };

    // Alternates are drawn from `rng`; the default seeds it from the system's
    // random device.
    explicit PetRenderer(Rng rng = deviceSeededRng());
    ~PetRenderer();
    PetRenderer(const PetRenderer&) = delete;
    PetRenderer& operator=(const PetRenderer&) = delete;

    static Rng deviceSeededRng();

    // Set from outside when the pet is made or changes character.
    std::optional<AnimationSet> animations;
    std::optional<SpriteEffect> reactEffect;
    // The pack style that selects prop pictures, and the folder of the styles.
    std::string propStyle;
    std::filesystem::path propFolder = PropArt::folder();
    // Debug locks: a clip index used in place of a random alternate, and
    // whether transition and turn clips play.
    std::optional<int> fixedPose;
    bool playsTransitions = true;

    // What the overlay paints for this pet.
    LayerView& view() { return view_; }
    const LayerView& view() const { return view_; }

    // The sprite's magnification: bilinear for smooth packs, nearest for pixel packs.
    void setSmoothScaling(bool smooth);

    // A new size: the sprite size (only its height is kept, as the base length
    // of prop pictures) and the points per frame pixel. A showing clip is laid
    // out again at once; props, bones, bin and badge are redrawn by the next pose.
    void configure(Size spriteSize, double scale);

    // Stops playback: no frame timer, and the next pose restarts its clip.
    void stop();

    // Draws a pose. `spriteFrame` is the sprite's rectangle in view points; the
    // clip's baseline stands on its bottom edge, at its horizontal middle.
    void applyPose(PetState state, bool repeats, int replay, bool facingRight, const std::optional<Prop>& prop,
                   const Rect& spriteFrame, const std::vector<Prop>& extraProps, std::optional<Badge> badge,
                   std::optional<Point> bin, bool plain);

    // The clip on screen (a transition or turn clip while one plays) and its
    // shown frame, for hit tests.
    const SpriteAnimation* showing() const { return showing_ ? &*showing_ : nullptr; }
    int frameIndex() const { return frameIndex_; }
    // The main clip of the pose and its index in the state's clip list.
    const SpriteAnimation* current() const { return current_ ? &*current_ : nullptr; }
    int poseIndex() const { return poseIndex_; }
    const std::optional<Playing>& playing() const { return playing_; }
    // How far a cushion lifts the pet, in points.
    double lifted() const { return lifted_; }
    const Rect& spriteFrame() const { return spriteFrame_; }
    bool isFacingRight() const { return isFacingRight_; }
    double scale() const { return scale_; }
    double spriteHeight() const { return spriteHeight_; }
    bool hasFrameTimer() const { return frameTimer_.isValid(); }

    const Layer& sprite() const { return *sprite_; }
    const Layer& effect() const { return *effect_; }
    const Layer& prop() const { return *prop_; }
    const Layer& bin() const { return *bin_; }
    const Layer& badge() const { return *badge_; }
    const Layer& cover() const { return *cover_; }

    // The pictures around the pet, for tests and tools.
    std::size_t boneCount() const { return bones_.size(); }
    const Layer& bone(std::size_t index) const { return *bones_.at(index); }
    const std::optional<Prop::Kind>& propKind() const { return propKind_; }
    const std::optional<Badge>& badgeKind() const { return badgeKind_; }
    bool carriesProp() const { return carriesProp_; }
    bool hasSnoreTimer() const { return snoreTimer_.isValid(); }
    bool repaintsBadge() const { return badgeRepaint_.isValid(); }

private:
    // What the restart decision settled: whether the pose restarts its clip,
    // and the clip played once before the main clip.
    struct Restart {
        bool restarts = false;
        const SpriteAnimation* leadIn = nullptr;
    };

    // Follows a main clip once its lead-in has played.
    using FollowUp = std::function<void()>;

    // Layout and frames.
    void layoutSprite(const SpriteAnimation& clip);
    void showFrame();

    // Pose application.
    const SpriteAnimation* faceTo(bool facingRight, PetState state);
    Restart restartDecision(const Playing& pose, bool plain, const SpriteAnimation* turn) const;
    void startClip(PetState state, bool repeats, bool plain, const SpriteAnimation* leadIn);
    std::size_t clipIndex(std::size_t clipCount, bool plain);

    // Playback.
    void playClip(const SpriteAnimation& clip, PetState state, bool repeats, const SpriteAnimation* leadIn);
    void continueAfterTransition(const SpriteAnimation& clip, PetState state, bool repeats);
    void advanceFrame(std::optional<PetState> state, bool repeats, const FollowUp& followUp);
    void showReactEffect(std::optional<PetState> state, bool repeats);

    // The steps around the sprite: the cushion lift before it is placed, then
    // the prop and box, extra props, bin, carried prop and badge.
    double cushionLift(const std::optional<Prop>& prop, const Rect& spriteFrame) const;
    void showProp(const std::optional<Prop>& prop);
    void maskSpriteInBox(PetState state, const std::optional<Prop>& prop, const Rect& shownFrame);
    void showExtraProps(const std::vector<Prop>& extraProps);
    void showBin(std::optional<Point> bin);
    void carryProp(PetState state, const std::optional<Prop>& prop);
    void placeCarriedProp();
    void showBadge(std::optional<Badge> badge, bool facingRight, const Rect& shownFrame);
    void rebuildBadge(std::optional<Badge> badge, bool facingRight);
    void animateBadge(Badge badge);
    void startSnore();

    // Owns the timers, so none outlives the renderer.
    QObject timerOwner_;
    Rng rng_;
    FrameImageCache frameImages_;
    // The clips the cache was filled from; other clips start it afresh.
    const void* cachedClips_ = nullptr;

    LayerView view_;
    Layer* sprite_ = nullptr;
    Layer* effect_ = nullptr;
    Layer* prop_ = nullptr;
    std::vector<Layer*> bones_;
    std::vector<std::optional<Prop::Kind>> boneKinds_;
    Layer* bin_ = nullptr;
    Layer* badge_ = nullptr;
    std::optional<Badge> badgeKind_;
    std::optional<Playing> playing_;
    TimerHandle frameTimer_;
    bool isFacingRight_ = true;
    std::optional<Prop::Kind> propKind_;
    // The front of the box; the pet inside the box is masked by the sprite's
    // clip path.
    Layer* cover_ = nullptr;
    bool carriesProp_ = false;
    Rect spriteFrame_{0, 0, 0, 0};
    double lifted_ = 0;
    double spriteHeight_ = 0;
    double scale_ = 1.0;
    std::optional<Point> headSpot_;
    bool snoreFacesRight_ = true;
    TimerHandle snoreTimer_;
    // Repaints a moving badge; it stops by itself once the badge is gone.
    TimerHandle badgeRepaint_;
    std::optional<SpriteAnimation> current_;
    int poseIndex_ = 0;
    std::optional<SpriteAnimation> showing_;
    int frameIndex_ = 0;
};

}  // namespace pelto
