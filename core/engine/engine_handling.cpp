/*
 * Handles direct contact from the user: clicks, strokes, dragging, calls to come or sleep, and the
 * pet's own responses to a nearby pointer. A drag runs from beginDrag() through drag() to
 * endDrag(), which hands the pet over to falling. Clicks, tricks and sleep requests are ignored
 * while it is airborne or held. Petting and tickling share lovedUntil, which also holds back the
 * ambush, so affection outranks hunting.
 */
#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

void BehaviorEngine::click(double now) {
    if (isAirborne() || isDragged()) return;
    afterLanding.reset();
    clearProps();
    nudgesUntil = 0;
    // The pose is checked besides the activity, so a nap or a scene's slumber startles too.
    // Without a startle duration the ordinary reaction is used.
    if ((isAsleep() || isSlumber(pose_.state)) && setup_.durations.startle > 0) {
        react(PetState::startle, setup_.durations.startle, now);
    } else {
        react(PetState::react, setup_.durations.react, now);
    }
}

void BehaviorEngine::trick(double now) {
    if (isAirborne() || isDragged()) return;
    afterLanding.reset();
    clearProps();
    nudgesUntil = 0;
    react(PetState::trick, setup_.durations.trick, now);
}

// Meant to be called for stroke after stroke. Hearts and the affection time are renewed on every
// call, but the pose changes only if the current activity may be interrupted.
void BehaviorEngine::pet(double now) {
    if (!petting) {
        petting = Petting{now, now};
    } else {
        // A gap of petDuration or more starts a new session. With a duration of 2, strokes at 0, 1
        // and 2.5 keep since at 0, and the next one at 5 moves it to 5.
        if (now - petting->last >= setup_.config.petDuration) petting->since = now;
        petting->last = now;
    }
    lovedUntil = now + setup_.config.petDuration;
    pose_.hearts = true;
    pose_.asksForBreak = false;
    nudgesUntil = 0;

    bool settles = false;
    switch (kindOf(activity)) {
        case ActivityKind::resting: settles = true; break;
        case ActivityKind::posing: settles = pose_.state != PetState::sleep; break;
        case ActivityKind::walking: {
            const Arrival& then = std::get<activity::Walking>(activity).journey.then;
            // Strokes stop a plain walk or one heading for a scene's act. Walks with another
            // purpose, such as eating, carry on with hearts showing.
            settles = std::holds_alternative<arrival::Rest>(then) || isAct(then);
            break;
        }
        case ActivityKind::acting: settles = !isSlumber(pose_.state); break;
        default: break;
    }
    if (!settles) return;
    activity = activity::Posing{now + setup_.config.petDuration};
    // Already in a petting pose, the pet just gets more time. Going on would roll for the belly
    // again at each stroke.
    if (pose_.state == setup_.pettingState || pose_.state == PetState::bellyUp) return;
    const bool belly = setup_.config.bellyChance > 0 && generator.chance(setup_.config.bellyChance);
    pose_.state = belly ? PetState::bellyUp : setup_.pettingState;
    pose_.repeats = false;
}

void BehaviorEngine::tickle(double now) {
    // Belly up is let through even when the pet is not idle, so a tickle can prolong that pose.
    if (!isIdle() && pose_.state != PetState::bellyUp) return;
    if (isDozing() || pose_.state == PetState::sleep) return;
    lovedUntil = now + setup_.config.tickleDuration;
    pose_.hearts = true;
    activity = activity::Posing{lovedUntil};
    if (pose_.state != PetState::bellyUp) {
        pose_.state = PetState::bellyUp;
        pose_.repeats = false;
    }
}

// Can take over from any activity, a jump or fall included, so the flags those leave behind are
// cleared here.
void BehaviorEngine::beginDrag() {
    activity = activity::Dragged{};
    onPlatform_ = false;
    tumbled = false;
    // A climb cut short must not leave its knock waiting for some later landing.
    knocksAfterClimb = false;
    toyUntil = 0;
    lifted = 0;
    afterLanding.reset();
    clearProps();
    pose_.state = PetState::held;
    pose_.repeats = true;
}

void BehaviorEngine::drag(Point to, const World& world) {
    // A point that is not finite is ignored, and the pet stays where the last good one put it.
    if (!isDragged() || !to.isFinite()) return;
    const Rect& bounds = world.bounds;
    pose_.position = Point{clamped(to.x, bounds.minX(), bounds.maxX()), clamped(to.y, bounds.minY(), bounds.maxY())};
}

void BehaviorEngine::endDrag(Velocity velocity) {
    if (!isDragged()) return;
    // The stage measures the throw over its last time step, which can be zero:
    // a component that is not a number must not become the pet's position.
    if (!std::isfinite(velocity.dx)) velocity.dx = 0;
    if (!std::isfinite(velocity.dy)) velocity.dy = 0;
    const double speed = std::hypot(velocity.dx, velocity.dy);
    // Both components are scaled alike, so the throw keeps its direction. At a limit of 2500, a
    // throw of 3000 by 4000 has speed 5000 and becomes 1500 by 2000.
    if (speed > setup_.config.maxFlingSpeed) {
        const double scale = setup_.config.maxFlingSpeed / speed;
        velocity = Velocity{velocity.dx * scale, velocity.dy * scale};
    }
    startFalling(true, velocity);
}

void BehaviorEngine::drop(Point at) {
    if (!at.isFinite()) return;
    afterLanding.reset();
    lifted = 0;
    clearProps();
    pose_.position = at;
    startFalling(false, Velocity{});
}

// Uses the floor under the requested point, not under the pet, so a call may lead to another floor
// segment.
void BehaviorEngine::comeHere(double toX, double now, const World& world) {
    if (isDragged()) return;
    lastAdvance = now;
    clearProps();
    const double target = clamped(toX, world.groundAt(toX).xRange);
    go(Journey{target, Gait::run, arrival::Rest{}}, world, now);
}

void BehaviorEngine::sleepNow(double now) {
    if (isAirborne() || isDragged()) return;
    // A pet already acting asleep passes straight into requested sleep, without getting up to lie
    // down again.
    if (isActing() && isSlumber(pose_.state)) {
        activity = activity::Sleeping{true};
        pose_.state = PetState::sleep;
        return;
    }
    afterLanding.reset();
    clearProps();
    activity = activity::LyingDown{now + setup_.durations.lie, true};
    pose_.state = PetState::lie;
    pose_.repeats = false;
}

void BehaviorEngine::wake(double now) { wakeUp(false, now); }

// Runs three checks in turn: an ambush from a ledge, reaching up, and pawing. What it remembers
// between calls makes each fire once per visit instead of at every step.
void BehaviorEngine::pointerReactions(double now, const World& world, const Input& input) {
    const double bhw = setup_.bodyHalfWidth;
    const Point c = input.cursor;
    const Point p = pose_.position;
    const double dx = c.x - p.x;
    const double dy = c.y - p.y;

    // Ambush: from a window edge, at the pointer (or a running friend) passing
    // low beneath it. One chance per sighting.
    std::optional<double> spot;
    if (onPlatform_) {
        auto inZone = [&](Point q) {
            // Heights grow upward. The target must be more than one half width below the pet and
            // at most two above the floor beneath the target.
            return bhw * setup_.config.ambushReach >= std::fabs(q.x - p.x) && q.y < p.y - bhw &&
                   q.y <= world.groundAt(q.x).y + 2 * bhw;
        };
        if (inZone(c)) {
            // Lands on the pet's side of the pointer. With the pet at 150, the pointer at 100, a
            // half width of 20 and a pounceReach of 1.5, the spot is 130.
            spot = c.x <= p.x ? c.x + bhw * setup_.config.pounceReach : c.x - bhw * setup_.config.pounceReach;
        } else if (friendPet && !friendPet->isStill && inZone(friendPet->position)) {
            const double gap = (friendPet->bodyHalfWidth + bhw) * setup_.config.personalSpace;
            spot = p.x >= friendPet->position.x ? friendPet->position.x + gap : friendPet->position.x - gap;
        }
        // The chance comes last, so it is rolled only when the ambush could really happen.
        if (spot && !preyWasBelow && isIdle() && now >= lovedUntil && now >= watchesUntil &&
            now - ambushedAt >= setup_.config.ambushCooldown && generator.chance(setup_.config.ambushChance)) {
            prey = *spot;
            ambushedAt = now;
            pose_.facingRight = *spot >= p.x;
            const PetState crouch = setup_.durations.peek > 0 ? PetState::peek : PetState::sit;
            perform(crouch, setup_.config.ambushDelay, now, arrival::Hunt{hunt::Plunge{}});
        }
    }
    // Must follow the test above, which needs the previous call's value. A sighting is used up
    // even if the roll failed or the pet was busy.
    preyWasBelow = onPlatform_ && spot.has_value();

    // A pointer hovering in a zone fires once it has stayed `delay` while the pet
    // rests; then it waits for the pointer to leave the zone.
    auto hovered = [&](bool inZone, std::optional<double>& since, double delay) {
        if (!inZone) {
            since.reset();
            return false;
        }
        // The wait starts when the pointer enters the zone, even if the pet is busy then, so it
        // may fire as soon as the pet rests.
        if (!since) since = now;
        if (now - *since < delay || kindOf(activity) != ActivityKind::resting) return false;
        // Subtracting infinity from now gives minus infinity, which stays below any delay. This
        // blocks a second firing until leaving the zone resets the timer.
        since = infinity;
        return true;
    };

    // Reaching up for a pointer hovering over the head.
    const bool inReach = std::fabs(dx) < 0.8 * bhw && 1.4 * bhw <= dy && dy <= 3.2 * bhw;
    // With a half width of 20, the pointer must be less than 16 to either side and 28 to 64 above
    // the pet's position.
    if (hovered(inReach, reachSince, setup_.config.reachDelay)) {
        perform(PetState::trick, setup_.durations.trick, now, arrival::Rest{});
    }

    // Pawing at a pointer close beside the feet.
    const bool inPaw = 0.9 * bhw <= std::fabs(dx) && std::fabs(dx) <= 1.6 * bhw && 0.3 * bhw <= dy && dy <= bhw;
    // With a half width of 20 this zone spans 18 to 32 sideways and 6 to 20 up, so it never
    // overlaps the reaching zone.
    if (hovered(inPaw, pawSince, setup_.config.pawDelay)) {
        pose_.facingRight = c.x > p.x;
        perform(PetState::paw, setup_.config.pawDuration, now, arrival::Rest{});
        pose_.repeats = true;
    }
}

// Waits in a crouch facing the pointer until the time is up, then leaps. The distance is checked
// first, so a pointer that gets away cancels the leap even at the last moment.
void BehaviorEngine::crouchStep(double until, double now, const World& world, const Input& input, double dist) {
    if (dist > 2 * setup_.config.cursorRadius) {
        rest(now);
        return;
    }
    const Point c = input.cursor;
    const Point p = pose_.position;
    if (now < until) {
        face(c.x);
        return;
    }
    const double bhw = setup_.bodyHalfWidth;
    double landingX = p.x <= c.x ? c.x - bhw * setup_.config.pounceReach : c.x + bhw * setup_.config.pounceReach;
    const double reach = bhw * setup_.config.jumpReach;
    // Limits the leap to the pet's reach. From 100 with a reach of 100, a landing meant for 270
    // becomes 200. The surface is applied after this, so its ends have the final say.
    landingX = clamped(landingX, p.x - reach, p.x + reach);
    landingX = clamped(landingX, currentSurface(world).xRange);
    // The leap ends at the height it began, so the kind of landing has to match what the pet is
    // standing on.
    if (onPlatform_) {
        startJump(Point{landingX, p.y}, landing::Edge{}, now);
    } else {
        startJump(Point{landingX, p.y}, landing::Floor{}, now);
    }
}

}  // namespace pelto
