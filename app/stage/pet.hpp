#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/rendering/pet_renderer.hpp"
#include "app/stage/pet_character.hpp"
#include "core/engine/behavior_engine.hpp"
#include "core/engine/trackers/stroke_detector.hpp"
#include "core/engine/world.hpp"
#include "core/packs/animation_set.hpp"

namespace pelto::stage {

// One animal on the stage: its character, the clips built from the pack, its
// behaviour engine, its renderer, its size and the world of its screen. This
// is where a pack's data becomes engine tuning.
class Pet {
public:
    // The world of the pets' screen for a sprite size and the pack's anchor.
    using WorldBuilder = std::function<World(Size spriteSize, Point anchor)>;
    // Where a new pet stands in that world.
    using StartPoint = std::function<Point(const World&)>;
    // Whether a pack style has its own picture of the toy box.
    using BoxPicture = std::function<bool(const std::string& style)>;

    // Takes the character's clips as built ahead, or builds them, throwing what
    // building throws. The engine's time starts when the clips are built:
    // reading the clock before would count the loading as time the pet has
    // already lived. `pixelRatio` is that of the screen the pet is on
    // (ScreenInfo::pixelRatio).
    Pet(PetCharacter character, const PetTuning& tuning, const WorldBuilder& makeWorld,
        const StartPoint& startPoint, const std::function<double()>& now, Rng generator, BoxPicture hasBoxPicture,
        double pixelRatio = 1);
    ~Pet();
    Pet(const Pet&) = delete;
    Pet& operator=(const Pet&) = delete;

    // Everything that depends on the size step or on which clips the pack has.
    // The world is not rebuilt; callers that change the size re-sense.
    void rescale(int sizeStep);
    // Every change of the engine's setup comes through here, so that a
    // diagnostic lock holds after a rescale, a reload or a new pace alike.
    void adjustSetup(const std::function<void(EngineSetup&)>& change);
    // From now on every setup passes through `lock`; applies it at once.
    void lockConfig(std::function<void(BehaviorConfig&)> lock);
    // The pet moved to a screen of another pixel density; rescales at once.
    void setPixelRatio(double ratio, int sizeStep);
    double pixelRatio() const { return pixelRatio_; }
    // Another character in place: position, state and plans stay. With clips
    // built ahead it only swaps them in; else it throws like the constructor
    // and then changes nothing.
    void reloadCharacter(PetCharacter character, const PetTuning& tuning, bool keepsHabits);

    static PoseDurations poseDurations(const AnimationSet& animations, const Pack& pack);
    // The state the engine shows while stroked.
    static PetState pettingState(const Pack& pack);
    // The grip pixel (column, row from the top) of a held frame's mask: an
    // eighth of the way down its opaque part, at its first opaque column.
    static std::optional<std::pair<int, int>> gripPixel(const AlphaMask& mask);

    bool playsWithToys() const;
    // The sprite's frame in global screen points.
    Rect spriteRect() const;
    // Where a carried pet hangs from the pointer, from the bottom centre of its
    // frame; none without a held clip of its own.
    std::optional<Point> grabOffset() const;

    const PetCharacter& character() const { return character_; }
    const AnimationSet& animations() const { return animations_; }
    PetRenderer& renderer() { return *renderer_; }
    const PetRenderer& renderer() const { return *renderer_; }
    Size spriteSize() const { return spriteSize_; }
    // Frame pixels to screen pixels: the size step's scale times the screen's
    // pixel ratio.
    double scale() const { return scale_; }

    BehaviorEngine engine;
    World world;
    StrokeDetector strokes;
    // The replay counter last voiced (the beat's sound step).
    std::int64_t voicedReplay = 0;
    // The pose last pushed to the renderer; none forces the next push.
    std::optional<BehaviorEngine::Pose> renderedPose;

private:
    struct Start;
    static Start prepare(const PetCharacter& character, const PetTuning& tuning, const WorldBuilder& makeWorld,
                         const StartPoint& startPoint, double pixelRatio);
    Pet(Start start, PetCharacter character, const std::function<double()>& now, Rng generator,
        BoxPicture hasBoxPicture, double pixelRatio);
    // Frame pixels to screen pixels for a size step, on this pet's screen.
    double scaleFor(int sizeStep) const;
    void giveRenderer(const CharacterClips& clips);
    // What depends on the size and on the clips the pack paints.
    void setClipDependents(EngineSetup& setup) const;
    bool hasOwnClip(PetState state) const { return character_.pack.resolved(state) == state; }

    PetCharacter character_;
    AnimationSet animations_;
    std::unique_ptr<PetRenderer> renderer_;
    BoxPicture hasBoxPicture_;
    Size spriteSize_;
    double scale_ = 1;
    double pixelRatio_ = 1;
    std::function<void(BehaviorConfig&)> configLock_;
};

}  // namespace pelto::stage
