/*
 * Turns a character's pack into a live pet and keeps engine, renderer and sprite size in step with
 * it. Construction runs from clips through scale, sprite size, world and start point to the
 * engine. Later changes of size step, screen density or character meet in rescale(), which derives
 * the size-dependent values anew from the pack. Engine setups change through adjustSetup(), where
 * a lock has the last word.
 */
#include "app/stage/pet.hpp"

#include <cmath>

namespace pelto::stage {
namespace {

// A ratio the toolkit cannot mean would make the pet vanish or fill the screen.
double usableRatio(double ratio) { return ratio > 0 && std::isfinite(ratio) ? ratio : 1; }

}  // namespace

// Carries what the members need at initialisation. The engine is constructed first, yet its start
// position comes out of the finished world, so both are worked out before any member exists.
struct Pet::Start {
    std::shared_ptr<const CharacterClips> clips;
    double scale;
    Size spriteSize;
    World world;
    BehaviorConfig config;
    Point position;
};

Pet::Start Pet::prepare(const PetCharacter& character, const PetTuning& tuning, const WorldBuilder& makeWorld,
                        const StartPoint& startPoint, double pixelRatio) {
    // The steps form a chain: makeWorld needs the sprite size, startPoint needs the world. Clips
    // that fail to build throw before either callback runs.
    std::shared_ptr<const CharacterClips> clips = clipsOf(character);
    const double scale = PetTuning::scale(character.pack, tuning.sizeStep) * usableRatio(pixelRatio);
    const Size size = stage::spriteSize(character.pack, scale);
    World world = makeWorld(size, character.pack.anchor());
    const auto& personality = character.pack.manifest().personality;
    BehaviorConfig config;
    config.setHabits(personality);
    config.setPace(personality, tuning.speed, tuning.activity);
    const Point position = startPoint(world);
    return {std::move(clips), scale, size, std::move(world), config, position};
}

Pet::Pet(PetCharacter character, const PetTuning& tuning, const WorldBuilder& makeWorld,
         const StartPoint& startPoint, const std::function<double()>& now, Rng generator, BoxPicture hasBoxPicture,
         double pixelRatio)
    // The character is copied, not moved: the order in which arguments are
    // evaluated is open, and prepare() reads it.
    : Pet(prepare(character, tuning, makeWorld, startPoint, pixelRatio), character, now, std::move(generator),
          std::move(hasBoxPicture), usableRatio(pixelRatio)) {
    // The delegated constructor sets neither climb height nor duet poses and gives the renderer no
    // size; this call fills them in.
    rescale(tuning.sizeStep);
}

Pet::Pet(Start start, PetCharacter character, const std::function<double()>& now, Rng generator,
         BoxPicture hasBoxPicture, double pixelRatio)
    : engine(start.position, now(),
             EngineSetup{.config = start.config,
                         .durations = poseDurations(start.clips->animations, character.pack),
                         .bodyHalfWidth = start.spriteSize.width / 2,
                         .pettingState = pettingState(character.pack)},
             generator),
      world(std::move(start.world)),
      character_(std::move(character)),
      animations_(start.clips->animations),
      // The renderer draws its alternates from a generator of its own, seeded
      // from the pet's so that a seeded stage repeats itself.
      renderer_(std::make_unique<PetRenderer>(Rng(generator.next()))),
      hasBoxPicture_(std::move(hasBoxPicture)),
      spriteSize_(start.spriteSize),
      scale_(start.scale),
      pixelRatio_(pixelRatio) {
    // The pet keeps its own copy; the character does not hold the clips twice.
    character_.clips = nullptr;
    giveRenderer(*start.clips);
}

Pet::~Pet() = default;

void Pet::giveRenderer(const CharacterClips& clips) {
    PetRenderer& r = *renderer_;
    r.animations = clips.animations;
    r.reactEffect = clips.effect;
    r.propStyle = character_.pack.manifest().style;
    r.setSmoothScaling(character_.pack.manifest().render.filter == Manifest::Render::Filter::linear);
    // The next pose starts its clip from the beginning.
    r.stop();
}

PetState Pet::pettingState(const Pack& pack) {
    if (pack.resolved(PetState::petted) == PetState::petted) return PetState::petted;
    return pack.manifest().species == Species::dog ? PetState::sit : PetState::lie;
}

PoseDurations Pet::poseDurations(const AnimationSet& animations, const Pack& pack) {
    const auto length = [&](PetState state, double whenLooping) {
        // A looping clip has no end of its own, so the given length applies: a looping lie lasts
        // 2.0, a one-shot lie as long as its clip.
        const SpriteAnimation& clip = animations[state];
        return clip.loop ? whenLooping : clip.duration();
    };
    // These three poses exist only where the pack paints them; a fallback
    // clip would make the engine act a pose the pet does not have.
    const auto ownLength = [&](PetState state) {
        return pack.resolved(state) == state ? animations[state].duration() : 0.0;
    };
    return PoseDurations(length(PetState::react, 1.0), length(PetState::stretch, 1.0), length(PetState::lie, 2.0),
                         length(PetState::trick, 1.5), ownLength(PetState::yawn), ownLength(PetState::startle),
                         ownLength(PetState::peek));
}

double Pet::scaleFor(int sizeStep) const { return PetTuning::scale(character_.pack, sizeStep) * pixelRatio_; }

void Pet::setPixelRatio(double ratio, int sizeStep) {
    // Made usable before the comparison: NaN equals nothing, so a raw one would rescale on every
    // call.
    ratio = usableRatio(ratio);
    if (ratio == pixelRatio_) return;
    pixelRatio_ = ratio;
    rescale(sizeStep);
}

void Pet::adjustSetup(const std::function<void(EngineSetup&)>& change) {
    // The change edits a copy and the lock runs after it, so a locked value survives whatever the
    // change wrote.
    EngineSetup setup = engine.setup();
    change(setup);
    if (configLock_) configLock_(setup.config);
    engine.configure(std::move(setup));
}

void Pet::lockConfig(std::function<void(BehaviorConfig&)> lock) {
    configLock_ = std::move(lock);
    // An empty change is enough to send the current setup through the new lock. An empty lock ends
    // the locking, but values already forced stay until a later change sets them.
    adjustSetup([](EngineSetup&) {});
}

void Pet::rescale(int sizeStep) {
    // Scale and sprite size come first because setClipDependents() reads both.
    scale_ = scaleFor(sizeStep);
    spriteSize_ = stage::spriteSize(character_.pack, scale_);
    adjustSetup([this](EngineSetup& setup) { setClipDependents(setup); });
    renderer_->configure(spriteSize_, scale_);
}

void Pet::setClipDependents(EngineSetup& setup) const {
    setup.bodyHalfWidth = spriteSize_.width / 2;
    // Measured on the first climb frame: 24 filled rows at scale 3 give 72.
    setup.climbHeight = hasOwnClip(PetState::climb)
                            ? std::optional<double>(animations_[PetState::climb].masks.front().filledHeight() * scale_)
                            : std::nullopt;

    // Fresh defaults rather than the setup's present values: once a pack without a clip has set a
    // duration to 0, a reload to a pack with that clip must bring it back.
    const BehaviorConfig defaults;
    BehaviorConfig& config = setup.config;
    config.kneadDuration = hasOwnClip(PetState::knead) ? defaults.kneadDuration : 0;
    config.wiggleDuration = hasOwnClip(PetState::wiggle) ? defaults.wiggleDuration : 0;
    config.rubDuration = hasOwnClip(PetState::rub) ? defaults.rubDuration : 0;
    config.bringsGift = character_.pack.manifest().species == Species::cat;
    config.composureDuration = hasOwnClip(PetState::standwash) ? defaults.composureDuration : 0;
    config.toyWeight = playsWithToys() ? defaults.toyWeight : 0;

    setup.duetPoses.clear();
    for (PetState pose : {PetState::lick, PetState::lean, PetState::kiss, PetState::cuddle}) {
        if (hasOwnClip(pose)) setup.duetPoses.insert(pose);
    }
}

void Pet::reloadCharacter(PetCharacter character, const PetTuning& tuning, bool keepsHabits) {
    const std::shared_ptr<const CharacterClips> clips = clipsOf(character);  // throws before anything changes
    animations_ = clips->animations;
    // Replaced before the setup is adjusted, since the calls below read the pack from character_.
    // The local pointer keeps the clips alive when the member is cleared.
    character_ = std::move(character);
    character_.clips = nullptr;
    adjustSetup([&](EngineSetup& setup) {
        const auto& personality = character_.pack.manifest().personality;
        if (!keepsHabits) setup.config.setHabits(personality);
        setup.config.setPace(personality, tuning.speed, tuning.activity);
        setup.durations = poseDurations(animations_, character_.pack);
        setup.pettingState = pettingState(character_.pack);
    });
    giveRenderer(*clips);
    // Needed even at an unchanged size step: the new pack may differ in frame size, default scale
    // or clips.
    rescale(tuning.sizeStep);
}

bool Pet::playsWithToys() const {
    if (character_.pack.manifest().species != Species::cat) return false;
    return hasBoxPicture_ && hasBoxPicture_(character_.pack.manifest().style);
}

Rect Pet::spriteRect() const {
    const Point anchor = character_.pack.anchor();
    const Point position = engine.pose().position;
    // The anchor is a fraction of the sprite that lands on the pet's position: at x 100, with
    // anchor 0.5 and width 33, the left edge is 83.5, rounded to 84.
    return Rect{roundedHalfAway(position.x - anchor.x * spriteSize_.width),
                roundedHalfAway(position.y - anchor.y * spriteSize_.height), spriteSize_.width, spriteSize_.height};
}

std::optional<std::pair<int, int>> Pet::gripPixel(const AlphaMask& mask) {
    const int w = mask.width();
    const int h = mask.height();
    const int filled = mask.filledHeight();
    if (filled == 0 || w == 0) return std::nullopt;
    // Counts the filled rows as the bottom ones: height 32 with 16 filled gives row 16 + 2 = 18.
    // Fewer than 8 filled rows give the topmost of them. An empty mask has to leave earlier, as
    // its row would be 32, past the end.
    const int row = (h - filled) + filled / 8;
    const auto& opaque = mask.opaque();
    for (int column = 0; column < w; ++column) {
        if (opaque[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(column)]) {
            return std::make_pair(column, row);
        }
    }
    return std::nullopt;
}

std::optional<Point> Pet::grabOffset() const {
    if (!hasOwnClip(PetState::held)) return std::nullopt;
    const AlphaMask& mask = animations_[PetState::held].masks.front();
    const auto grip = gripPixel(mask);
    if (!grip) return std::nullopt;
    const auto [column, row] = *grip;
    // Distance from the frame's middle to six columns right of the grip: column 14 of 32 gives 4
    // columns, or 8 at scale 2. Facing left mirrors it to -8.
    double x = (column + 6 - mask.width() / 2) * scale_;
    if (!engine.pose().facingRight) x = -x;
    // Rows count down from the top but the offset goes up from the bottom, so row 18 of 32 at
    // scale 2 lies 28 up.
    return Point{x, (mask.height() - row) * scale_};
}

}  // namespace pelto::stage
