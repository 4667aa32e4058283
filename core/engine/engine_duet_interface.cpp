/*
 * Lets a scene direct the pet cue by cue and shows another pet what this one is doing. A cue
 * enters through follow(), which either acts on the spot or attaches the act to a walk or a leap;
 * startActing() then sets the pose and actStep() ends it. cueProgress() finds the cue at whichever
 * of these stages it has reached, and release() relies on that to cancel it. Times are compared
 * with lastAdvance where a method is given no clock, so that field must be kept current.
 */
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// The pointer refers into the activity itself, so it must not be kept once activity is assigned
// again. Activities other than walking and performing yield nullptr.
const Arrival* arrivalAhead(const Activity& activity) {
    if (const auto* walking = std::get_if<activity::Walking>(&activity)) return &walking->journey.then;
    if (const auto* performing = std::get_if<activity::Performing>(&activity)) return &performing->then;
    return nullptr;
}

}  // namespace

// Builds a snapshot for the other pet. bedX is filled in only when this pet sleeps, is acting
// asleep or is on its way to sleep; otherwise it keeps the value Companion starts with.
Companion BehaviorEngine::asCompanion() const {
    Companion me;
    me.position = pose_.position;
    me.bodyHalfWidth = setup_.bodyHalfWidth;
    me.isStill = !isMoving() && !isDragged();
    // The Trash tip outlives the rummage itself; while it shows the pet still
    // counts as busy there, so the friend keeps its own rummaging off.
    me.isRummaging = lastAdvance < tipsUntil;
    switch (kindOf(activity)) {
        case ActivityKind::walking: {
            const Journey& journey = std::get<activity::Walking>(activity).journey;
            me.isSettled = false;
            // The bed is where the walk ends, so the spot is claimed before the pet gets there.
            if (std::holds_alternative<arrival::Sleep>(journey.then)) me.bedX = journey.target;
            // Replaces the value taken from the tip's clock above: for a walk, what awaits at its
            // end decides.
            me.isRummaging = isRummage(journey.then);
            break;
        }
        case ActivityKind::performing: {
            const Arrival& then = std::get<activity::Performing>(activity).then;
            me.isSettled = true;
            // A performing pet already stands at its place, so its own position serves as the bed
            // instead of a journey's target.
            if (leadsToBed(then)) me.bedX = pose_.position.x;
            me.isRummaging = isRummage(then);
            break;
        }
        case ActivityKind::posing:
        case ActivityKind::reacting:
        case ActivityKind::eating:
        case ActivityKind::juggling:
            me.isSettled = true;
            break;
        case ActivityKind::lyingDown:
        case ActivityKind::sleeping:
            me.isSettled = true;
            me.bedX = pose_.position.x;
            break;
        case ActivityKind::acting:
            me.isSettled = true;
            // A scene can have the pet act asleep without the sleeping activity, so the pose has
            // to be checked as well.
            if (isSlumber(pose_.state)) me.bedX = pose_.position.x;
            break;
        default:
            me.isSettled = false;
            break;
    }
    return me;
}

// Stricter than isIdle(): the pet must also have no prop, no pointer close by at the last check,
// and no tip, affection or nudge still running.
bool BehaviorEngine::isFree() const {
    return isIdle() && !cursorWasNear && !pose_.prop && lastAdvance >= tipsUntil && lastAdvance >= lovedUntil &&
           lastAdvance >= nudgesUntil;
}

// Takes the next cue of a scene. The old cue's progress has to be read before anything is reset,
// because it decides whether a bowl or mouse stays in view.
void BehaviorEngine::follow(const Cue& cue, double now, const World& world) {
    if (isAirborne() || isDragged()) return;
    // A meal or a gift lasts from one step of a scene to the next.
    const bool propsSurvive = pose_.prop &&
                              (pose_.prop->kind == Prop::Kind::bowl || pose_.prop->kind == Prop::Kind::mouse) &&
                              cueProgress() != CueProgress::none;
    lastAdvance = now;
    afterLanding.reset();
    if (!propsSurvive) {
        toyUntil = 0;
        clearProps();
    }
    cueSpeed = cue.speed;
    if (cue.target) {
        // Kept on the surface the pet stands on: a scene never sends it over to
        // another floor segment or up onto the Dock.
        const double goal = clamped(*cue.target, currentSurface(world).xRange);
        // Half a unit counts as being there: with the pet at 100, a goal of 100.4 starts the act
        // at once, while 101 starts a journey.
        if (std::fabs(goal - pose_.position.x) > 0.5) {
            const Arrival act = arrival::Act{cue};
            switch (cue.stride) {
                case Cue::Stride::walk:
                    walk(Journey{goal, Gait::walk, act});
                    break;
                case Cue::Stride::run:
                    walk(Journey{goal, cue.gift ? Gait::carry : Gait::run, act});
                    break;
                case Cue::Stride::stalk:
                    walk(Journey{goal, Gait::stalk, act});
                    break;
                case Cue::Stride::leap:
                    // The jump is given only a point and a kind of landing, so the act waits in
                    // afterLanding, where cueProgress() and release() look for it during the
                    // flight.
                    afterLanding = Journey{goal, Gait::walk, act};
                    startJump({goal, pose_.position.y},
                              onPlatform_ ? Landing{landing::Edge{}} : Landing{landing::Floor{}}, now);
                    break;
            }
            return;
        }
    }
    // Reached when the cue names no target or the pet is already at it.
    startActing(cue, now);
}

// Begins the act at the current position. The pet must turn first, because the side on which a
// gift or bowl appears follows from facingRight.
void BehaviorEngine::startActing(const Cue& cue, double now) {
    if (cue.facing) face(*cue.facing);
    activity = activity::Acting{now + cue.duration};
    pose_.state = cue.state;
    pose_.repeats = false;
    pose_.plain = true;
    actHearts = cue.hearts;
    // Hearts earned by recent petting stay on even if the cue itself asks for none.
    pose_.hearts = cue.hearts || now < lovedUntil;
    if (cue.voiced) ++pose_.replay;
    const double side = pose_.facingRight ? 1.0 : -1.0;
    if (cue.gift) {
        pose_.prop = Prop{Prop::Kind::mouse, {pose_.position.x + side * setup_.bodyHalfWidth, pose_.position.y}};
    }
    // The pose holds a single prop, so a cue with both a gift and a meal ends up showing the bowl.
    if (cue.meal) {
        const double reach = setup_.bodyHalfWidth * setup_.config.eatingReach;
        pose_.prop = Prop{Prop::Kind::bowl, {pose_.position.x + side * reach, pose_.position.y}};
        pose_.repeats = true;
    }
}

// The pose is held for cueLinger past its end, which leaves time for the next cue to arrive
// without a rest in between. With an end at 10 and a linger of 0.5, the pet rests from 10.5 on.
void BehaviorEngine::actStep(double until, double now, const Input& input) {
    // Tested before the timeout, so a pet acting asleep beside a user idle long enough goes on
    // sleeping instead of getting up.
    if (isSlumber(pose_.state) && input.userIdle >= setup_.config.sleepAfter) {
        sleepOn(input.userIdle);
    } else if (now >= until + setup_.config.cueLinger) {
        rest(now);
    }
}

// An act reads as finished once its time is up, even though the activity stays Acting through the
// linger.
CueProgress BehaviorEngine::cueProgress() const {
    if (const auto* acting = std::get_if<activity::Acting>(&activity)) {
        return lastAdvance >= acting->until ? CueProgress::finished : CueProgress::underway;
    }
    if (const Arrival* then = arrivalAhead(activity); then && isAct(*then)) return CueProgress::underway;
    if (isAirborne() && afterLanding && isAct(afterLanding->then)) return CueProgress::underway;
    return CueProgress::none;
}

void BehaviorEngine::release(double now) {
    if (cueProgress() == CueProgress::none) return;
    // A jump cannot be stopped midway, so only the act waiting behind it is dropped and the
    // landing goes ahead.
    if (isAirborne()) {
        afterLanding.reset();
    } else {
        rest(now);
    }
}

// Turns a slumber that was part of a scene into real sleep. It is stored as not requested, unlike
// the sleep that sleepNow() starts, and sleepsOnRequest() reports that difference.
void BehaviorEngine::sleepOn(double userIdle) {
    if (!isActing() || !isSlumber(pose_.state)) return;
    activity = activity::Sleeping{false};
    pose_.state = PetState::sleep;
    dozedAt = userIdle;
}

bool BehaviorEngine::sleepsOnRequest() const {
    if (const auto* lying = std::get_if<activity::LyingDown>(&activity)) return lying->requested;
    if (const auto* sleeping = std::get_if<activity::Sleeping>(&activity)) return sleeping->requested;
    return false;
}

// Only a walk that ends in plain rest counts as a stroll. Runs, carried gifts and walks toward an
// act or a ledge give no goal.
std::optional<double> BehaviorEngine::strollGoal() const {
    if (const auto* walking = std::get_if<activity::Walking>(&activity)) {
        const Journey& journey = walking->journey;
        if (journey.gait == Gait::walk && std::holds_alternative<arrival::Rest>(journey.then)) return journey.target;
    }
    return std::nullopt;
}

bool BehaviorEngine::climb(Point to, double now, const World& world) {
    if (!isIdle() || onPlatform_) return false;
    for (const ClimbTarget& target : climbTargets(world)) {
        const Surface& ledge = target.surface;
        // The height may be off by less than half a unit: a point at 300.4 matches a ledge at 300,
        // provided its x lies within the ledge too.
        if (std::fabs(ledge.y - to.y) >= 0.5 || !ledge.xRange.contains(to.x)) continue;
        lastAdvance = now;
        // The point only picks the ledge; the pet mounts where its approach meets it.
        const double approach = clamped(pose_.position.x, target.start);
        walk(climbJourney(approach, ledge));
        return true;
    }
    return false;
}

}  // namespace pelto
