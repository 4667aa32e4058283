/*
 * Sets the activity and the pose together, so that what the engine is doing and what is shown stay
 * in step. The timed activities store an absolute end time, now plus a duration. Performing and
 * walking also carry the arrival that follows them, which is how longer behaviours are chained.
 * The geometry helpers at the end treat heights less than 0.5 apart as the same level.
 */
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

PetState walkingState(Gait gait) {
    switch (gait) {
        case Gait::walk: return PetState::walk;
        case Gait::run: return PetState::run;
        case Gait::carry: return PetState::carry;
        case Gait::stalk: return PetState::stalk;
    }
    return PetState::walk;
}

}  // namespace

void BehaviorEngine::react(PetState state, double duration, double now) {
    activity = activity::Reacting{now + duration};
    pose_.state = state;
    pose_.repeats = false;
    // Only this method bumps replay; perform leaves it alone, so startHunt does it by hand after
    // calling perform.
    pose_.replay += 1;
}

void BehaviorEngine::perform(PetState state, double duration, double now, Arrival then) {
    activity = activity::Performing{now + duration, std::move(then)};
    pose_.state = state;
    pose_.repeats = false;
}

void BehaviorEngine::walk(Journey journey) {
    // The gait has to be read before the journey is moved into the activity below.
    pose_.state = walkingState(journey.gait);
    pose_.repeats = false;
    activity = activity::Walking{std::move(journey)};
}

void BehaviorEngine::rest(double now) {
    pose_.repeats = false;
    pose_.plain = false;
    dozedAt = infinity;
    knocksAfterClimb = false;
    clearProps();
    // With watchesUntil at 14 and now at 10 the pet sits until 14; otherwise it idles for a random
    // interval.
    if (watchesUntil > now) {
        activity = activity::Posing{watchesUntil};
        pose_.state = PetState::sit;
    } else {
        activity = activity::Resting{now + generator.inRange(setup_.config.actionInterval)};
        pose_.state = PetState::idle;
    }
}

void BehaviorEngine::wakeUp(bool greeting, double now) {
    if (!isDozing()) return;
    dozedAt = infinity;
    std::optional<Greeting> greet;
    if (greeting) greet = Greeting::usual;
    activity = activity::Stretching{now + setup_.durations.stretch, greet};
    pose_.state = PetState::stretch;
    pose_.repeats = false;
}

void BehaviorEngine::clearProps() {
    pose_.music = false;
    // A toy mouse left on the floor outlives whatever the pet does next.
    const bool mouseLingers = pose_.prop && pose_.prop->kind == Prop::Kind::mouse && toyUntil > lastAdvance;
    if (!mouseLingers) pose_.prop.reset();
    pose_.extraProps.clear();
    propFlights.clear();
    pose_.bin.reset();
    pose_.suggestsEmptyTrash = false;
    tipsUntil = 0;
}

void BehaviorEngine::face(double x) {
    if (x != pose_.position.x) pose_.facingRight = x > pose_.position.x;
}

// Returns true once the target is reached. From 10 toward 13 by 2, the first call stops at 12 and
// the second snaps to 13 instead of overshooting.
bool BehaviorEngine::move(double toward, double by) {
    const double distance = std::fabs(toward - pose_.position.x);
    if (distance > by) {
        face(toward);
        pose_.position.x += toward > pose_.position.x ? by : -by;
        return false;
    }
    pose_.position.x = toward;
    return true;
}

// Moves a target that lies too close to a still friend on the same level. With a gap of 60, the
// friend at 100 and the pet at 50, a target of 110 becomes 40, on the pet's own side. If 40 is off
// the surface, it is mirrored to 160 and clamped.
double BehaviorEngine::respectingPersonalSpace(double target, const World& world) const {
    if (!friendPet || !friendPet->isStill) return target;
    const Companion& other = *friendPet;
    if (std::fabs(other.position.y - pose_.position.y) >= 0.5) return target;
    const double gap = (other.bodyHalfWidth + setup_.bodyHalfWidth) * setup_.config.personalSpace;
    if (std::fabs(target - other.position.x) >= gap) return target;
    const double candidate = other.position.x <= pose_.position.x ? other.position.x + gap : other.position.x - gap;
    const auto range = currentSurface(world).xRange;
    if (range.contains(candidate)) return candidate;
    return clamped(2 * other.position.x - candidate, range);
}

bool BehaviorEngine::touches(const Companion& other) const {
    return std::fabs(other.position.y - pose_.position.y) < 0.5 &&
           std::fabs(other.position.x - pose_.position.x) < setup_.bodyHalfWidth + other.bodyHalfWidth;
}

}  // namespace pelto
