#include <algorithm>

#include "app/base/timers.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

// A pet that moves, rides a window or is dragged steps thirty times a second,
// and so does one with the pointer moving near it.
constexpr double kFastBeat = 1.0 / 30;
constexpr double kRestingBeat = 0.1;
// The longest a showing stage waits: what only the stage sees (the user back
// at the keyboard, the pointer coming near, windows moving) shows within it,
// or within half again as long for the first beat that falls into step.
constexpr double kDozingBeat = 1.0;
constexpr double kHiddenBeat = 1.0;
constexpr double kTimerSlack = 0.05;
constexpr double kNearDistance = 300;
// How old the pointer's place may be while it is far from every pet.
constexpr double kFarPointerAge = 0.25;

// Whether the pointer is near enough to a pet to be watched every beat.
bool nearAPet(const std::vector<std::unique_ptr<Pet>>& pets, Point pointer) {
    return std::any_of(pets.begin(), pets.end(), [pointer](const auto& pet) {
        return pet->spriteRect().insetBy(-kNearDistance, -kNearDistance).contains(pointer);
    });
}

std::optional<PetRenderer::Badge> badgeOf(const BehaviorEngine::Pose& pose) {
    if (pose.hearts) return PetRenderer::Badge::hearts;
    if (pose.asksForBreak) return PetRenderer::Badge::cup;
    if (pose.suggestsEmptyTrash) return PetRenderer::Badge::trashTip;
    if (pose.music) return PetRenderer::Badge::notes;
    if (isSlumber(pose.state)) return PetRenderer::Badge::zzz;
    return std::nullopt;
}

}  // namespace

void PetController::runBeat() {
    const double time = now();
    double resense = 1.0;
    for (const auto& pet : pets_) {
        if (pet->engine.isOnPlatform() && !pet->engine.isAsleep()) resense = 0.25;
    }
    for (const auto& pet : pets_) {
        if (pet->engine.isRiding()) resense = 0;
    }
    // A beat a second apart may come a hair early: it still re-senses.
    if (services_.platform.desktop().dock(screen_.displayNumber) != dockFrame_ ||
        time - lastWorldRefresh_ >= resense - kTimerSlack) {
        refreshWorld(time);
    }

    double interval = kHiddenBeat;
    // The steady beats keep in step with the frame timers, so that a beat and
    // a frame that fall due together wake the process once.
    bool steady = true;
    if (isShowing()) {
        const Point mouse = beatPointer(time);
        detectStrokes(mouse, time);
        stepEngines(time, mouse);
        handleScreenEdges();
        render(false);
        // What the beat changed takes the pointer now, not at the next paint.
        if (regionsStale_) updateRegions();
        updateSeamPanel();
        const bool moving = std::any_of(pets_.begin(), pets_.end(), [](const auto& pet) {
            return pet->engine.isDragged() || pet->engine.isRiding() || pet->engine.isMoving();
        });
        if (moving) {
            interval = kFastBeat;
        } else if (!nearAPet(pets_, mouse)) {
            // Resting or asleep with the pointer away: the next beat comes when
            // an engine or the duet has something timed to do.
            double due = BehaviorEngine::infinity;
            for (const auto& pet : pets_) due = std::min(due, pet->engine.nextDue());
            if (pets_.size() == 2 && duet_) due = std::min(due, duet_->nextDue(time));
            steady = due >= time + kDozingBeat;
            interval = steady ? kDozingBeat : std::clamp(due - time, kFastBeat, kDozingBeat);
        } else {
            interval = mouse == lastMouse_ ? kRestingBeat : kFastBeat;
        }
        lastMouse_ = mouse;
    }
    beat_.invalidate();
    lastInterval_ = interval;
    // A timed event is met when it is due, not at the next step.
    beat_ = steady ? scheduleOnceInStep(*this, interval, [this] { runBeat(); })
                   : scheduleOnce(*this, interval, [this] { runBeat(); });
    publishStatus();
}

Point PetController::beatPointer(double time) {
    // Each read is a round trip to the X server that wakes the process. Near
    // a pet the pointer is read every beat, for strokes and chases; far from
    // all of them a few times a second serves, where a walking pet's beat
    // would read it thirty times a second for nothing.
    const bool fresh = readPointerNow_ || time - pointerReadAt_ >= kFarPointerAge - kTimerSlack;
    readPointerNow_ = false;
    if (!fresh && !nearAPet(pets_, lastMouse_)) return lastMouse_;
    pointerReadAt_ = time;
    return services_.platform.desktop().pointerPosition();
}

void PetController::beatNow() {
    if (!isActive()) return;
    // A beat asked for by an event sees the pointer where it is now.
    readPointerNow_ = true;
    beat_.invalidate();
    runBeat();
}

void PetController::stepEngines(double time, Point mouse) {
    if (pets_.size() == 2 && duet_) {
        duet_->advance(time, pets_[0]->engine, pets_[1]->engine, {pets_[0]->world, pets_[1]->world},
                       Duet::Input{userIdle_, keyIdle_});
        reportDuetScene();
    }
    for (std::size_t i = 0; i < pets_.size(); ++i) {
        Pet& pet = *pets_[i];
        std::optional<Companion> companion;
        if (pets_.size() == 2) companion = pets_[1 - i]->engine.asCompanion();
        BehaviorEngine::Input input;
        input.cursor = mouse;
        input.userIdle = userIdle_;
        input.companion = companion;
        pet.engine.advance(time, pet.world, input);
    }
    Pet* front = nullptr;
    for (const auto& pet : pets_) {
        if (pet->engine.isDragged()) {
            front = pet.get();
            break;
        }
    }
    if (!front && duet_ && duet_->front()) front = pets_[static_cast<std::size_t>(*duet_->front())].get();
    if (!front || front == frontPet_ || pets_.size() != 2) return;
    // The front pet is drawn last.
    stageOrder_.erase(std::find(stageOrder_.begin(), stageOrder_.end(), front));
    stageOrder_.push_back(front);
    frontPet_ = front;
    panel_->mouseView().update();
}

void PetController::render(bool force) {
    const Point origin = panel_->frame().origin;
    const auto relative = [&](Point p) { return Point{p.x - origin.x, p.y - origin.y}; };
    for (const auto& pet : pets_) {
        const BehaviorEngine::Pose& pose = pet->engine.pose();
        if (!force && pet->renderedPose && *pet->renderedPose == pose) continue;
        pet->renderedPose = pose;
        const Rect sprite = pet->spriteRect();
        const Rect spriteFrame{relative(sprite.origin), sprite.size};
        std::optional<Prop> prop;
        if (pose.prop) prop = Prop{pose.prop->kind, relative(pose.prop->position)};
        std::vector<Prop> extras;
        for (const Prop& extra : pose.extraProps) extras.push_back(Prop{extra.kind, relative(extra.position)});
        std::optional<Point> bin;
        if (pose.bin) bin = relative(*pose.bin);
        pet->renderer().applyPose(pose.state, pose.repeats, static_cast<int>(pose.replay), pose.facingRight, prop, spriteFrame, extras,
                                  badgeOf(pose), bin, pose.plain);
        if (pose.replay != pet->voicedReplay) {
            pet->voicedReplay = pose.replay;
            sound_.play(pet->character().pack.reactSoundPath());
        }
    }
}

Pet* PetController::petUnder(Point point) {
    Pet* lastHit = nullptr;
    bool frontHit = false;
    for (const auto& pet : pets_) {
        const PetRenderer& renderer = pet->renderer();
        const SpriteAnimation* clip = renderer.showing();
        if (!clip) continue;
        const AlphaMask& mask = clip->masks[static_cast<std::size_t>(renderer.frameIndex())];
        const Rect r = pet->spriteRect();
        const double scale = pet->scale();
        const Point local{(mask.width() * scale - r.width()) / 2 + (point.x - r.minX()),
                          clip->baseline * scale + (point.y - r.minY() - renderer.lifted())};
        if (!mask.isOpaque(local, scale, !pet->engine.pose().facingRight)) continue;
        lastHit = pet.get();
        if (pet.get() == frontPet_) frontHit = true;
    }
    return frontHit ? frontPet_ : lastHit;
}

std::optional<std::filesystem::path> PetController::reactSoundPath() const {
    return pets_.front()->character().pack.reactSoundPath();
}

}  // namespace pelto::stage
