#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// The longest stretch of time one beat may move anything: a clock that jumps
// ahead (a sleeping machine, a stage beating once a second) must not fling the
// pet across the screen, and one that goes back moves nothing.
constexpr double kLongestStep = 0.25;

}  // namespace

void BehaviorEngine::advance(double now, const World& world, const Input& input) {
    // 1. Time step.
    const double raw = now - lastAdvance;
    lastAdvance = now;
    const double dt = raw > 0 ? std::min(raw, kLongestStep) : 0.0;

    // 2. Cursor geometry, from where the last beat left the pet.
    const double bhw = setup_.bodyHalfWidth;
    const double dx = input.cursor.x - pose_.position.x;
    const double dy = input.cursor.y - pose_.position.y;
    const double dist = std::hypot(dx, dy);
    const bool beside = bhw <= std::fabs(dx) && std::fabs(dx) <= 3 * bhw && -0.5 * bhw <= dy && dy <= 1.5 * bhw;
    const bool near = dist <= setup_.config.cursorRadius;

    // 3. Cursor motion.
    const double motion = lastCursor ? lastCursor->distance(input.cursor) : 0.0;
    lastCursor = input.cursor;

    // 4. Wiggling beside the pet builds up travel; holding still drains it.
    if (beside) {
        cursorTravel = motion + std::max(0.0, cursorTravel - overStep(0.5 * setup_.config.teaseDistance, dt));
    } else {
        cursorTravel = 0;
    }

    // 5. How long the cursor has lingered near and still.
    if (motion > 2 || dist > setup_.config.cursorRadius) cursorStillSince = now;

    // 6. The friend; its rummaging holds this pet's own off.
    friendPet = input.companion;
    if (friendPet && friendPet->isRummaging) rummagedAt = now;

    // 7. Take off the height the last pursuit hop added.
    pose_.position.y -= lifted;
    lifted = 0;

    // 8. Stay on the surface, ride a moved edge, fall off a vanished one.
    keepOnSurface(world, now);

    // 9. Badges.
    pose_.hearts = now < lovedUntil || (actHearts && isActing());
    pose_.asksForBreak = now < nudgesUntil;
    pose_.suggestsEmptyTrash = now < tipsUntil;

    // 10. Props in the air.
    flyProps(now);

    // 11. The pet's own reactions to the pointer; they may replace the activity.
    pointerReactions(now, world, input);

    // 12. The step of the activity as it is now.
    switch (kindOf(activity)) {
        case ActivityKind::resting:
            restingStep(std::get<activity::Resting>(activity).until, now, world, input, near);
            break;
        case ActivityKind::posing:
            posingStep(std::get<activity::Posing>(activity).until, now, world, input, near);
            break;
        case ActivityKind::walking: {
            const Journey journey = std::get<activity::Walking>(activity).journey;
            // The walk to bed is abandoned as soon as the user is back.
            if (std::holds_alternative<arrival::Sleep>(journey.then) && input.userIdle < setup_.config.sleepAfter) {
                rest(now);
            } else {
                walkStep(journey, world, now, dt);
            }
            break;
        }
        case ActivityKind::chasing:
            chaseStep(std::get<activity::Chasing>(activity).until, now, dt, world, input, dist);
            break;
        case ActivityKind::crouching:
            crouchStep(std::get<activity::Crouching>(activity).until, now, world, input, dist);
            break;
        case ActivityKind::jumping: {
            const auto jump = std::get<activity::Jumping>(activity);
            jumpStep(jump, world, now);
            break;
        }
        case ActivityKind::climbing:
            climbStep(std::get<activity::Climbing>(activity).top, world, now, dt);
            break;
        case ActivityKind::falling: {
            const auto falling = std::get<activity::Falling>(activity);
            fallStep(falling, world, now, dt);
            break;
        }
        case ActivityKind::lyingDown:
            lyingDownStep(std::get<activity::LyingDown>(activity), now);
            break;
        case ActivityKind::sleeping:
            sleepingStep(std::get<activity::Sleeping>(activity).requested, now, input);
            break;
        case ActivityKind::stretching: {
            const auto stretching = std::get<activity::Stretching>(activity);
            stretchStep(stretching.until, stretching.greet, now, world, input);
            break;
        }
        case ActivityKind::reacting:
            if (now >= std::get<activity::Reacting>(activity).until) rest(now);
            break;
        case ActivityKind::eating:
            if (now >= std::get<activity::Eating>(activity).until) rest(now);
            break;
        case ActivityKind::performing: {
            const auto performing = std::get<activity::Performing>(activity);
            // Going to sleep is abandoned as soon as the user is back.
            if (leadsToBed(performing.then) && input.userIdle < setup_.config.sleepAfter) {
                rest(now);
            } else if (now >= performing.until) {
                arrive(performing.then, now, world);
            }
            break;
        }
        case ActivityKind::laser: {
            const auto laser = std::get<activity::Laser>(activity);
            if (laser.dot) pose_.prop = Prop{cursorToy, input.cursor};
            laserStep(laser.until, now, dt, world, input);
            break;
        }
        case ActivityKind::juggling: {
            const auto juggling = std::get<activity::Juggling>(activity);
            juggleStep(juggling, now);
            break;
        }
        case ActivityKind::acting:
            actStep(std::get<activity::Acting>(activity).until, now, input);
            break;
        case ActivityKind::pursuing: {
            const auto pursuit = std::get<activity::Pursuing>(activity);
            pursuitStep(pursuit, now, dt, world);
            break;
        }
        case ActivityKind::dragged:
            break;
    }

    // 13. A pet sitting on a window top perches.
    perchFixUp(world);

    // 14. Whether the pointer was near, kept for the next beat: a resting pet
    // gives chase only when the pointer has just come near, and a pet with the
    // pointer near is not free for a scene with the other.
    cursorWasNear = near;
}

void BehaviorEngine::chaseStep(double until, double now, double dt, const World& world, const Input& input,
                               double dist) {
    const Surface surface = currentSurface(world);
    const double target = clamped(input.cursor.x, surface.xRange);
    const double step = overStep(setup_.config.runSpeed, dt);
    const bool gaveUp = now >= until || dist > 2 * setup_.config.cursorRadius;
    if (std::fabs(target - pose_.position.x) > step) {
        move(target, step);
        if (gaveUp) rest(now);
        return;
    }
    pose_.position.x = target;
    if (gaveUp || onPlatform_) {
        rest(now);
        return;
    }
    // At the end of its floor with the cursor over the next screen's floor, the
    // pet runs on across.
    const auto next = world.groundAfter(surface, input.cursor.x);
    if (next && std::find(world.away.begin(), world.away.end(), *next) != world.away.end()) {
        walk(Journey{clampToSurface(world, input.cursor.x), Gait::run, arrival::Rest{}});
        return;
    }
    rest(now);
}

void BehaviorEngine::lyingDownStep(const activity::LyingDown& lying, double now) {
    if (now < lying.until) return;
    activity = activity::Sleeping{lying.requested};
    pose_.state = PetState::sleep;
    pose_.plain = friendPet ? touches(*friendPet) : false;
}

void BehaviorEngine::sleepingStep(bool requested, double now, const Input& input) {
    if (!requested && input.userIdle < std::min(dozedAt, setup_.config.sleepAfter)) {
        dozedAt = infinity;
        std::optional<Greeting> greet;
        if (setup_.config.greetsOnReturn) greet = Greeting::usual;
        activity = activity::Stretching{now + setup_.durations.stretch, greet};
        pose_.state = PetState::stretch;
        pose_.repeats = false;
        return;
    }
    // A friend that lies down beside the pet makes it show the main sleep clip.
    if (!pose_.plain && friendPet && friendPet->bedX &&
        std::fabs(friendPet->position.y - pose_.position.y) < 0.5 &&
        std::fabs(*friendPet->bedX - pose_.position.x) < setup_.bodyHalfWidth + friendPet->bodyHalfWidth) {
        pose_.plain = true;
    }
}

void BehaviorEngine::stretchStep(double until, std::optional<Greeting> greet, double now, const World& world,
                                 const Input& input) {
    if (now < until) return;
    double x = input.cursor.x;
    // The pet that gives way greets from its own side and leaves room for the other.
    if (setup_.givesWay && friendPet) {
        const double gap = (friendPet->bodyHalfWidth + setup_.bodyHalfWidth) * setup_.config.personalSpace;
        x += input.cursor.x <= pose_.position.x ? gap : -gap;
    }
    Arrival next = arrival::Rest{};
    if (greet) next = arrival::Greet{clampToSurface(world, x), *greet};
    if (setup_.durations.yawn > 0) {
        perform(PetState::yawn, setup_.durations.yawn, now, next);
    } else {
        arrive(next, now, world);
    }
}

void BehaviorEngine::flyProps(double now) {
    std::vector<Flight> flying;
    for (const Flight& flight : propFlights) {
        double progress = 1;
        if (flight.duration > 0) progress = std::clamp((now - flight.start) / flight.duration, 0.0, 1.0);
        Point at{flight.from.x + (flight.to.x - flight.from.x) * progress,
                 flight.from.y + (flight.to.y - flight.from.y) * progress};
        at.y += 4 * flight.arc * progress * (1 - progress);
        if (!flight.bone) {
            if (pose_.prop) {
                pose_.prop->position = at;
            } else {
                pose_.prop = Prop{Prop::Kind::ball, at};
            }
        } else if (*flight.bone < pose_.extraProps.size()) {
            // A flight naming a prop that is not there is carried on but moves nothing.
            pose_.extraProps[*flight.bone].position = at;
        }
        if (progress < 1) flying.push_back(flight);
    }
    propFlights = std::move(flying);

    // A toy mouse left on the floor goes at the first idle beat after its time.
    if (toyUntil > 0 && now >= toyUntil && isIdle()) {
        toyUntil = 0;
        if (pose_.prop && pose_.prop->kind == Prop::Kind::mouse) pose_.prop.reset();
    }
}

}  // namespace pelto
