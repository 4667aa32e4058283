#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

void BehaviorEngine::click(double now) {
    if (isAirborne() || isDragged()) return;
    afterLanding.reset();
    clearProps();
    nudgesUntil = 0;
    if ((isAsleep() || isSlumber(pose.state)) && durations.startle > 0) {
        react(PetState::startle, durations.startle, now);
    } else {
        react(PetState::react, durations.react, now);
    }
}

void BehaviorEngine::trick(double now) {
    if (isAirborne() || isDragged()) return;
    afterLanding.reset();
    clearProps();
    nudgesUntil = 0;
    react(PetState::trick, durations.trick, now);
}

void BehaviorEngine::pet(double now) {
    if (!petting) {
        petting = Petting{now, now};
    } else {
        if (now - petting->last >= config.petDuration) petting->since = now;
        petting->last = now;
    }
    lovedUntil = now + config.petDuration;
    pose.hearts = true;
    pose.asksForBreak = false;
    nudgesUntil = 0;

    bool settles = false;
    switch (kindOf(activity)) {
        case ActivityKind::resting: settles = true; break;
        case ActivityKind::posing: settles = pose.state != PetState::sleep; break;
        case ActivityKind::walking: {
            const Arrival& then = std::get<activity::Walking>(activity).journey.then;
            settles = std::holds_alternative<arrival::Rest>(then) || isAct(then);
            break;
        }
        case ActivityKind::acting: settles = !isSlumber(pose.state); break;
        default: break;
    }
    if (!settles) return;
    activity = activity::Posing{now + config.petDuration};
    if (pose.state == pettingState || pose.state == PetState::bellyUp) return;
    const bool belly = config.bellyChance > 0 && generator.chance(config.bellyChance);
    pose.state = belly ? PetState::bellyUp : pettingState;
    pose.repeats = false;
}

void BehaviorEngine::tickle(double now) {
    if (!isIdle() && pose.state != PetState::bellyUp) return;
    if (isDozing() || pose.state == PetState::sleep) return;
    lovedUntil = now + config.tickleDuration;
    pose.hearts = true;
    activity = activity::Posing{lovedUntil};
    if (pose.state != PetState::bellyUp) {
        pose.state = PetState::bellyUp;
        pose.repeats = false;
    }
}

void BehaviorEngine::beginDrag() {
    activity = activity::Dragged{};
    isOnPlatform = false;
    tumbled = false;
    knocksAfterClimb = false;
    toyUntil = 0;
    lifted = 0;
    afterLanding.reset();
    clearProps();
    pose.state = PetState::held;
    pose.repeats = true;
}

void BehaviorEngine::drag(Point to, const World& world) {
    if (!isDragged() || !to.isFinite()) return;
    const Rect& bounds = world.bounds;
    pose.position = Point{clamped(to.x, bounds.minX(), bounds.maxX()), clamped(to.y, bounds.minY(), bounds.maxY())};
}

void BehaviorEngine::endDrag(Velocity velocity) {
    if (!isDragged()) return;
    // The stage measures the throw over its last time step, which can be zero:
    // a component that is not a number must not become the pet's position.
    if (!std::isfinite(velocity.dx)) velocity.dx = 0;
    if (!std::isfinite(velocity.dy)) velocity.dy = 0;
    const double speed = std::hypot(velocity.dx, velocity.dy);
    if (speed > config.maxFlingSpeed) {
        const double scale = config.maxFlingSpeed / speed;
        velocity = Velocity{velocity.dx * scale, velocity.dy * scale};
    }
    startFalling(true, velocity);
}

void BehaviorEngine::drop(Point at) {
    if (!at.isFinite()) return;
    afterLanding.reset();
    lifted = 0;
    clearProps();
    pose.position = at;
    startFalling(false, Velocity{});
}

void BehaviorEngine::comeHere(double toX, double now, const World& world) {
    if (isDragged()) return;
    lastAdvance = now;
    clearProps();
    const double target = clamped(toX, world.groundAt(toX).xRange);
    go(Journey{target, Gait::run, arrival::Rest{}}, world, now);
}

void BehaviorEngine::sleepNow(double now) {
    if (isAirborne() || isDragged()) return;
    if (isActing() && isSlumber(pose.state)) {
        activity = activity::Sleeping{true};
        pose.state = PetState::sleep;
        return;
    }
    afterLanding.reset();
    clearProps();
    activity = activity::LyingDown{now + durations.lie, true};
    pose.state = PetState::lie;
    pose.repeats = false;
}

void BehaviorEngine::wake(double now) { wakeUp(false, now); }

void BehaviorEngine::pointerReactions(double now, const World& world, const Input& input) {
    const double bhw = bodyHalfWidth;
    const Point c = input.cursor;
    const Point p = pose.position;
    const double dx = c.x - p.x;
    const double dy = c.y - p.y;

    // Ambush: from a window edge, at the pointer (or a running friend) passing
    // low beneath it. One chance per sighting.
    std::optional<double> spot;
    if (isOnPlatform) {
        auto inZone = [&](Point q) {
            return bhw * config.ambushReach >= std::fabs(q.x - p.x) && q.y < p.y - bhw &&
                   q.y <= world.groundAt(q.x).y + 2 * bhw;
        };
        if (inZone(c)) {
            spot = c.x <= p.x ? c.x + bhw * config.pounceReach : c.x - bhw * config.pounceReach;
        } else if (friendPet && !friendPet->isStill && inZone(friendPet->position)) {
            const double gap = (friendPet->bodyHalfWidth + bhw) * config.personalSpace;
            spot = p.x >= friendPet->position.x ? friendPet->position.x + gap : friendPet->position.x - gap;
        }
        if (spot && !preyWasBelow && isIdle() && now >= lovedUntil && now >= watchesUntil &&
            now - ambushedAt >= config.ambushCooldown && generator.chance(config.ambushChance)) {
            prey = *spot;
            ambushedAt = now;
            pose.facingRight = *spot >= p.x;
            const PetState crouch = durations.peek > 0 ? PetState::peek : PetState::sit;
            perform(crouch, config.ambushDelay, now, arrival::Hunt{hunt::Plunge{}});
        }
    }
    preyWasBelow = isOnPlatform && spot.has_value();

    // A pointer hovering in a zone fires once it has stayed `delay` while the pet
    // rests; then it waits for the pointer to leave the zone.
    auto hovered = [&](bool inZone, std::optional<double>& since, double delay) {
        if (!inZone) {
            since.reset();
            return false;
        }
        if (!since) since = now;
        if (now - *since < delay || kindOf(activity) != ActivityKind::resting) return false;
        since = infinity;
        return true;
    };

    // Reaching up for a pointer hovering over the head.
    const bool inReach = std::fabs(dx) < 0.8 * bhw && 1.4 * bhw <= dy && dy <= 3.2 * bhw;
    if (hovered(inReach, reachSince, config.reachDelay)) {
        perform(PetState::trick, durations.trick, now, arrival::Rest{});
    }

    // Pawing at a pointer close beside the feet.
    const bool inPaw = 0.9 * bhw <= std::fabs(dx) && std::fabs(dx) <= 1.6 * bhw && 0.3 * bhw <= dy && dy <= bhw;
    if (hovered(inPaw, pawSince, config.pawDelay)) {
        pose.facingRight = c.x > p.x;
        perform(PetState::paw, config.pawDuration, now, arrival::Rest{});
        pose.repeats = true;
    }
}

void BehaviorEngine::crouchStep(double until, double now, const World& world, const Input& input, double dist) {
    if (dist > 2 * config.cursorRadius) {
        rest(now);
        return;
    }
    const Point c = input.cursor;
    const Point p = pose.position;
    if (now < until) {
        face(c.x);
        return;
    }
    const double bhw = bodyHalfWidth;
    double landingX = p.x <= c.x ? c.x - bhw * config.pounceReach : c.x + bhw * config.pounceReach;
    const double reach = bhw * config.jumpReach;
    landingX = clamped(landingX, p.x - reach, p.x + reach);
    landingX = clamped(landingX, currentSurface(world).xRange);
    if (isOnPlatform) {
        startJump(Point{landingX, p.y}, landing::Edge{}, now);
    } else {
        startJump(Point{landingX, p.y}, landing::Floor{}, now);
    }
}

}  // namespace pelto
