/*
 * Turns pointer input into what the pets do: clicks, tricks, drags with a throw, long presses,
 * scrolling and strokes. A press begins in mouseDown and ends in mouseUp or longPressed, and
 * press_ holds the pet it belongs to in between. Dragging starts once the pointer has moved far
 * enough, which cancels the long press. dragTrail_ keeps the latest samples for the speed at
 * release.
 */
#include <algorithm>
#include <cmath>

#include "app/base/timers.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

constexpr double kLongPress = 0.6;
// Moving up to this far still counts as a click or a long press.
constexpr double kPickUpDistance = 4;
constexpr double kTrailLength = 0.1;
constexpr double kShortestTrail = 0.01;

}  // namespace

// Starting and ending a press goes through here, so that the panel's hold on the pointer matches
// press_.
void PetController::setPress(std::optional<Press> press) {
    press_ = press;
    panel_->setHoldsPointer(press_.has_value());
}

void PetController::mouseDown(Point point) {
    // The press came by the region of the last paint: what it hit is what was
    // drawn there, even when the pet has moved on since.
    Pet* pet = paintedPetUnder(point);
    if (!pet) pet = petUnder(point);
    if (!pet) return;
    // The offset from pointer to pet is kept, so the pet does not jump to the pointer when lifted.
    setPress(Press{pet, point, pet->engine.pose().position - point});
    dragTrail_.clear();
    longPressTimer_.invalidate();
    longPressTimer_ = scheduleOnce(*this, kLongPress, [this] { longPressed(); });
}

void PetController::mouseDragged(Point point) {
    if (!press_) return;
    Pet& pet = *press_->pet;
    if (!pet.engine.isDragged()) {
        if (press_->start.distance(point) <= kPickUpDistance) return;
        longPressTimer_.invalidate();
        pet.engine.beginDrag();
        // A pet with a grab point of its own hangs from it: an offset of (10, 30) puts the pet at
        // the pointer minus (10, 30).
        if (const auto offset = pet.grabOffset()) press_->grabOffset = Point{-offset->x, -offset->y};
    }
    if (!screen_.frame.contains(point)) {
        for (const auto& info : services_.platform.desktop().screens()) {
            if (info.frame.contains(point)) {
                cross(pet, info);
                break;
            }
        }
    }
    const double time = now();
    dragTrail_.push_back({time, point});
    // Old samples go, so a slow carry before a quick flick does not dilute the throw.
    std::erase_if(dragTrail_, [time](const DragSample& sample) { return time - sample.time > kTrailLength; });
    pet.engine.drag(point + press_->grabOffset, pet.world);
    render(false);
    updateSeamPanel();
}

void PetController::mouseUp(int clickCount) {
    longPressTimer_.invalidate();
    // After a long press press_ is already empty, so the release adds no click.
    if (!press_) return;
    Pet& pet = *press_->pet;
    setPress(std::nullopt);
    const double time = now();
    Interaction kind = Interaction::click;
    if (pet.engine.isDragged()) {
        pet.engine.endDrag(dragVelocity(time));
        kind = Interaction::drag;
    } else if (clickCount < 2) {
        pet.engine.click(time);
    } else {
        pet.engine.trick(time);
        kind = Interaction::trick;
    }
    emit interacted(kind);
    beatNow();
}

Velocity PetController::dragVelocity(double time) const {
    if (dragTrail_.empty()) return {};
    const DragSample& first = dragTrail_.front();
    const DragSample& last = dragTrail_.back();
    // A single sample has span 0 and is caught below before the division.
    const double span = last.time - first.time;
    // A pointer that rested before the release sets the pet down.
    if (time - last.time >= kTrailLength || span <= kShortestTrail) return {};
    // From x 100 to 140 in 0.08 seconds gives 500 a second.
    return {(last.point.x - first.point.x) / span, (last.point.y - first.point.y) / span};
}

void PetController::longPressed() {
    if (!press_) return;
    Pet& pet = *press_->pet;
    if (pet.engine.isDragged()) return;
    setPress(std::nullopt);
    const double time = now();
    if (pet.engine.isDozing()) {
        pet.engine.wake(time);
    } else {
        pet.engine.sleepNow(time);
    }
    beatNow();
}

void PetController::scrolled(Point point) {
    Pet* pet = petUnder(point);
    if (!pet) return;
    // Asked before tickle changes the engine; while hearts show, further scrolling is not reported
    // again.
    if (!pet->engine.pose().hearts) emit interacted(Interaction::pet);
    pet->engine.tickle(now());
    beatNow();
}

void PetController::detectStrokes(Point mouse, double time) {
    if (press_) return;
    Pet* target = nullptr;
    double nearest = 0;
    for (const auto& pet : pets_) {
        const Rect r = pet->spriteRect();
        if (!r.contains(mouse)) continue;
        const double distance = std::fabs(r.midX() - mouse.x);
        // Where sprites overlap, the one whose middle is nearest the pointer takes the stroke.
        if (!target || distance < nearest) {
            target = pet.get();
            nearest = distance;
        }
    }
    std::vector<Pet*> stroked;
    for (const auto& pet : pets_) {
        // Every pet is updated, including those not under the pointer, so each tracker learns when
        // the pointer has left it.
        if (pet->strokes.update(mouse.x, pet.get() == target, time)) stroked.push_back(pet.get());
    }
    for (Pet* pet : stroked) {
        if (!pet->engine.pose().hearts) emit interacted(Interaction::pet);
        pet->engine.pet(time);
    }
}

}  // namespace pelto::stage
