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
    pose.state = state;
    pose.repeats = false;
    pose.replay += 1;
}

void BehaviorEngine::perform(PetState state, double duration, double now, Arrival then) {
    activity = activity::Performing{now + duration, std::move(then)};
    pose.state = state;
    pose.repeats = false;
}

void BehaviorEngine::walk(Journey journey) {
    pose.state = walkingState(journey.gait);
    pose.repeats = false;
    activity = activity::Walking{std::move(journey)};
}

void BehaviorEngine::rest(double now) {
    pose.repeats = false;
    pose.plain = false;
    dozedAt = infinity;
    knocksAfterClimb = false;
    clearProps();
    if (watchesUntil > now) {
        activity = activity::Posing{watchesUntil};
        pose.state = PetState::sit;
    } else {
        activity = activity::Resting{now + generator.inRange(config.actionInterval)};
        pose.state = PetState::idle;
    }
}

void BehaviorEngine::wakeUp(bool greeting, double now) {
    if (!isDozing()) return;
    dozedAt = infinity;
    std::optional<Greeting> greet;
    if (greeting) greet = Greeting::usual;
    activity = activity::Stretching{now + durations.stretch, greet};
    pose.state = PetState::stretch;
    pose.repeats = false;
}

void BehaviorEngine::clearProps() {
    pose.music = false;
    // A toy mouse left on the floor outlives whatever the pet does next.
    const bool mouseLingers = pose.prop && pose.prop->kind == Prop::Kind::mouse && toyUntil > lastAdvance;
    if (!mouseLingers) pose.prop.reset();
    pose.extraProps.clear();
    propFlights.clear();
    pose.bin.reset();
    pose.suggestsEmptyTrash = false;
    tipsUntil = 0;
}

void BehaviorEngine::face(double x) {
    if (x != pose.position.x) pose.facingRight = x > pose.position.x;
}

bool BehaviorEngine::move(double toward, double by) {
    const double distance = std::fabs(toward - pose.position.x);
    if (distance > by) {
        face(toward);
        pose.position.x += toward > pose.position.x ? by : -by;
        return false;
    }
    pose.position.x = toward;
    return true;
}

double BehaviorEngine::respectingPersonalSpace(double target, const World& world) const {
    if (!friendPet || !friendPet->isStill) return target;
    const Companion& other = *friendPet;
    if (std::fabs(other.position.y - pose.position.y) >= 0.5) return target;
    const double gap = (other.bodyHalfWidth + bodyHalfWidth) * config.personalSpace;
    if (std::fabs(target - other.position.x) >= gap) return target;
    const double candidate = other.position.x <= pose.position.x ? other.position.x + gap : other.position.x - gap;
    const auto range = currentSurface(world).xRange;
    if (range.contains(candidate)) return candidate;
    return clamped(2 * other.position.x - candidate, range);
}

bool BehaviorEngine::touches(const Companion& other) const {
    return std::fabs(other.position.y - pose.position.y) < 0.5 &&
           std::fabs(other.position.x - pose.position.x) < bodyHalfWidth + other.bodyHalfWidth;
}

}  // namespace pelto
