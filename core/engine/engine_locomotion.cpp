/*
 * Moves the pet by walking, jumping, climbing and falling. A walk ends in its arrival or in a jump
 * to the next ground surface; a jump ends on a surface, on a wall to climb, or in a fall. Touching
 * down leads to land, which picks what comes next. A journey that can't start yet waits in
 * afterLanding across these phases, and onPlatform_ has to be set before land is called, since
 * land decides by it.
 */
#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// A jump's path under gravity from `from` to `to`, peaking `arc` above the
// higher end: launch speed and total time.
struct JumpPath {
    double launch = 0;
    double duration = 0;
};

// The apex is measured from the start, and the duration is the rise plus the drop from apex to
// target. With gravity 1000, an arc of 20 and equal heights, the launch speed is 200 and the jump
// takes 0.2 up and 0.2 down.
JumpPath jumpPath(Point from, Point to, double gravity, double arc) {
    const double dy = to.y - from.y;
    const double apex = std::max(dy, 0.0) + arc;
    const double launch = std::sqrt(2 * gravity * apex);
    const double duration = (launch + std::sqrt(2 * gravity * (apex - dy))) / gravity;
    return JumpPath{launch, duration};
}

}  // namespace

void BehaviorEngine::go(Journey journey, const World& world, double now) {
    if (isAirborne()) {
        const bool climbing = kindOf(activity) == ActivityKind::climbing;
        afterLanding = std::move(journey);
        // A jump or fall comes down by itself and then picks up the stored journey. A climb would
        // go on upward first, so it is broken off.
        if (climbing) fall();
        return;
    }
    if (onPlatform_) {
        afterLanding = std::move(journey);
        jumpDown(world, now);
        return;
    }
    // An older stored journey would otherwise be resumed at the next landing.
    afterLanding.reset();
    walk(std::move(journey));
}

void BehaviorEngine::walkStep(const Journey& journey, const World& world, double now, double dt) {
    const Surface surface = currentSurface(world);
    const double lo = surface.xRange.lower;
    const double hi = surface.xRange.upper;
    // The walk stops at the end of the current surface; the unclamped target is still needed below
    // to find the next one.
    const double goal = clamped(journey.target, lo, hi);

    double speed = setup_.config.walkSpeed;
    switch (journey.gait) {
        case Gait::walk: speed = setup_.config.walkSpeed; break;
        case Gait::run:
        case Gait::carry: speed = setup_.config.runSpeed; break;
        case Gait::stalk: speed = setup_.config.stalkSpeed; break;
    }
    if (isAct(journey.then) && cueSpeed) speed = *cueSpeed;
    const double step = overStep(speed, dt);

    Point& at = pose_.position;
    const double diff = goal - at.x;
    // Within one step of the goal the pet is placed on it exactly, so it can't swing back and
    // forth around it.
    const bool underway = std::fabs(diff) > step;
    if (underway) {
        pose_.facingRight = diff > 0;
        at.x += diff > 0 ? step : -step;
    } else {
        at.x = goal;
    }

    // Placed after the pet has moved and turned, so that the prop stays at its mouth.
    if (const auto carried = carriedProp(journey.then)) {
        const double forward = setup_.bodyHalfWidth * setup_.config.mouthReach.x;
        pose_.prop = Prop{*carried, Point{at.x + (pose_.facingRight ? forward : -forward),
                                         at.y + setup_.bodyHalfWidth * setup_.config.mouthReach.y}};
    }
    if (underway) return;

    // At the end of this ground surface with the target beyond it: jump across
    // a gap or a step, or slip over a seam onto the next one.
    if (!onPlatform_) {
        if (const auto next = world.groundAfter(surface, journey.target)) {
            // From a surface ending at 100, a next one starting at 120 is jumped to, while one
            // starting at 100 is entered by a nudge to 100.5.
            if (next->xRange.lower > hi || next->xRange.upper < lo) {
                // The journey keeps its original target, so land walks on toward it from the far
                // side.
                afterLanding = journey;
                const bool rightward = next->xRange.lower > hi;
                startJump(Point{rightward ? next->xRange.lower : next->xRange.upper, next->y}, landing::Floor{},
                          now);
                return;
            }
            if (at.x != journey.target) {
                at.x += journey.target > at.x ? 0.5 : -0.5;
                return;
            }
        }
    }

    // A fetch or a treat still in the air: wait for it on the spot.
    const bool waitsForProp =
        std::holds_alternative<arrival::PickUp>(journey.then) || std::holds_alternative<arrival::Nibble>(journey.then);
    if (waitsForProp && !propFlights.empty()) {
        pose_.state = PetState::idle;
        return;
    }
    arrive(journey.then, now, world);
}

// Leaves onPlatform_ and afterLanding as they are; the first is settled when the jump ends, the
// second is for land to use.
void BehaviorEngine::startJump(Point to, Landing landing, double now) {
    activity = activity::Jumping{pose_.position, to, now, landing};
    face(to.x);
    pose_.state = PetState::jump;
    pose_.repeats = false;
}

void BehaviorEngine::jumpDown(const World& world, double now) {
    const Surface ground = world.groundAt(pose_.position.x);
    startJump(Point{clamped(pose_.position.x, ground.xRange), ground.y}, landing::Floor{}, now);
}

void BehaviorEngine::jumpStep(const activity::Jumping& jump, const World& world, double now) {
    const JumpPath path = jumpPath(jump.from, jump.to, setup_.config.gravity, setup_.config.jumpArc);
    const double elapsed = std::max(0.0, now - jump.start);
    // A path without a finite length (no gravity) lands at once.
    if (std::isfinite(path.duration) && path.duration > 0 && elapsed < path.duration) {
        // The position is computed from the start of the jump instead of being added up, so uneven
        // steps don't bend the path. With a launch of 200 and gravity 1000, the height gained
        // after 0.1 is 20 - 5 = 15.
        pose_.position.x = jump.from.x + (jump.to.x - jump.from.x) * elapsed / path.duration;
        pose_.position.y = jump.from.y + path.launch * elapsed - 0.5 * setup_.config.gravity * elapsed * elapsed;
        return;
    }
    pose_.position = jump.to;
    if (const auto* wall = std::get_if<landing::Wall>(&jump.landing)) {
        // The window may have moved during the jump, so the edge above is looked up again before
        // the climb begins.
        if (world.platformAt(Point{jump.to.x, wall->top})) {
            activity = activity::Climbing{wall->top};
            pose_.state = PetState::climb;
        } else {
            fall();
        }
        return;
    }
    bool found = false;
    // The landing place is checked again on arrival as well; if it has gone, the pet falls from
    // there.
    if (std::holds_alternative<landing::Edge>(jump.landing)) {
        found = world.platformAt(jump.to).has_value();
    } else {
        found = std::any_of(world.ground.begin(), world.ground.end(), [&](const Surface& s) {
            return std::fabs(s.y - jump.to.y) < 0.5 && s.xRange.contains(jump.to.x);
        });
    }
    if (!found) {
        fall();
        return;
    }
    onPlatform_ = std::holds_alternative<landing::Edge>(jump.landing);
    land(world, now);
}

void BehaviorEngine::climbStep(double top, const World& world, double now, double dt) {
    // Checked on every step, so a window that moves away in mid-climb drops the pet.
    if (!setup_.climbHeight || !world.platformAt(Point{pose_.position.x, top})) {
        fall();
        return;
    }
    pose_.position.y += overStep(setup_.config.climbSpeed, dt);
    // The top of the climbing sprite reaches the edge: hop onto it.
    if (pose_.position.y + *setup_.climbHeight >= top) startJump(Point{pose_.position.x, top}, landing::Edge{}, now);
}

void BehaviorEngine::startFalling(bool byUser, Velocity velocity) {
    activity = activity::Falling{velocity, byUser};
    onPlatform_ = false;
    // A slow sideways drift of 10 or less keeps the present facing.
    if (std::fabs(velocity.dx) > 10) pose_.facingRight = velocity.dx > 0;
    pose_.state = PetState::fall;
    pose_.repeats = false;
}

void BehaviorEngine::fall() { startFalling(false, Velocity{}); }

void BehaviorEngine::fallStep(const activity::Falling& falling, const World& world, double now, double dt) {
    double vx = falling.velocity.dx;
    // Gravity is applied first, and this step's movement already uses the new speed.
    double vy = falling.velocity.dy - overStep(setup_.config.gravity, dt);
    const Point before = pose_.position;
    double x = before.x + overStep(vx, dt);
    double y = before.y + overStep(vy, dt);

    const Rect& bounds = world.bounds;
    if (x < bounds.minX() || x > bounds.maxX()) {
        x = std::clamp(x, bounds.minX(), bounds.maxX());
        vx = 0;
    }
    if (y > bounds.maxY() && vy > 0) {
        y = bounds.maxY();
        vy = 0;
    }

    // A pet thrown by the user catches any window edge; one that lost its ledge
    // only a window top. Either way the highest edge at or below where it was.
    const std::vector<Surface>& candidates = falling.byUser ? world.platforms : world.climbable;
    const Surface* caught = nullptr;
    for (const Surface& surface : candidates) {
        // Compares with the height before the step, so a fast fall can't pass through an edge.
        // Going from 105 to 95 with edges at 100 and 60, the one at 100 is caught.
        if (!surface.xRange.contains(x) || before.y < surface.y) continue;
        if (!caught || surface.y > caught->y) caught = &surface;
    }
    const Surface landingSurface = caught ? *caught : world.groundAt(x);

    // A pet still rising doesn't land, even at the height of a surface.
    if (vy <= 0 && y <= landingSurface.y) {
        pose_.position = Point{clamped(x, landingSurface.xRange), landingSurface.y};
        onPlatform_ = caught != nullptr;
        land(world, now);
        return;
    }
    pose_.position = Point{x, y};
    // The byUser flag has to be carried along, as it chooses the candidate edges again on the next
    // step.
    activity = activity::Falling{Velocity{vx, vy}, falling.byUser};
}

// Chooses what follows a touchdown, in order: a stored journey, a knock after a climb, regaining
// composure after a tumble, a pause while watching, then rest. Both flags are cleared at the
// start, so they don't carry over to a later landing even if the journey wins.
void BehaviorEngine::land(const World& world, double now) {
    const bool knock = knocksAfterClimb && onPlatform_;
    knocksAfterClimb = false;
    const bool tumble = tumbled;
    tumbled = false;

    if (afterLanding) {
        const Journey journey = *afterLanding;
        if (std::fabs(journey.target - pose_.position.x) >= 0.5) {
            if (onPlatform_) {
                // The journey stays stored through the jump down, so the landing on the ground
                // comes back here and walks it.
                jumpDown(world, now);
            } else {
                afterLanding.reset();
                walk(journey);
            }
            return;
        }
        // The pet is at its target, but this arrival can't be carried out on a ledge, so it goes
        // down first.
        if (!worksOnLedge(journey.then) && onPlatform_) {
            jumpDown(world, now);
            return;
        }
        afterLanding.reset();
        perform(PetState::idle, setup_.config.landingPause, now, journey.then);
        return;
    }
    if (knock) {
        perform(PetState::idle, setup_.config.landingPause, now, arrival::Hunt{hunt::Knock{}});
        return;
    }
    if (tumble && setup_.config.composureDuration > 0) {
        // Unlike rest, perform leaves props alone, so they are cleared here.
        clearProps();
        perform(PetState::standwash, setup_.config.composureDuration, now, arrival::Rest{});
        return;
    }
    if (now < watchesUntil) {
        perform(PetState::idle, setup_.config.landingPause, now, arrival::Rest{});
        return;
    }
    rest(now);
}

}  // namespace pelto
