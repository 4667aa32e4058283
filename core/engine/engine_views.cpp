/*
 * Builds the engine's starting state and answers read-only questions about it. The predicates look
 * at which alternative the activity variant holds, and some add the pose, props in flight or a
 * deadline. Deadlines are compared with lastAdvance, not with a live clock, so the answers change
 * only when the engine's state does. nextDue combines them into the time the engine next needs
 * attention. The two free functions at the end classify an arrival, which is what a journey leads
 * to.
 */
#include <algorithm>
#include <utility>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

// The pet starts out resting for 2 seconds: created at now = 100, it rests until 102.
BehaviorEngine::BehaviorEngine(Point position, double now, EngineSetup setup, Rng generator)
    : setup_(std::move(setup)),
      activity(activity::Resting{now + 2}),
      lastAdvance(now),
      generator(std::move(generator)) {
    pose_.position = position;
}

void BehaviorEngine::configure(EngineSetup setup) { setup_ = std::move(setup); }

bool BehaviorEngine::isAsleep() const {
    const auto kind = kindOf(activity);
    return kind == ActivityKind::lyingDown || kind == ActivityKind::sleeping;
}

bool BehaviorEngine::isDozing() const {
    if (isAsleep()) return true;
    // Curled up with its letters: an acted sleep, a nap, or a doze on the
    // cushion. Whoever looks at the pet sees it sleep, so it is woken, not
    // sent to bed.
    switch (kindOf(activity)) {
        case ActivityKind::acting:
        case ActivityKind::posing:
        // These kinds cover waking poses too, so only the pose state can decide.
        case ActivityKind::performing: return isSlumber(pose_.state);
        default: return false;
    }
}

bool BehaviorEngine::isDragged() const { return kindOf(activity) == ActivityKind::dragged; }

bool BehaviorEngine::isMoving() const {
    // A prop in flight counts as movement even while the pet itself rests.
    if (!propFlights.empty()) return true;
    switch (kindOf(activity)) {
        case ActivityKind::walking:
        case ActivityKind::chasing:
        case ActivityKind::jumping:
        case ActivityKind::climbing:
        case ActivityKind::falling:
        case ActivityKind::laser:
        case ActivityKind::juggling:
        case ActivityKind::pursuing: return true;
        default: return false;
    }
}

bool BehaviorEngine::isRiding() const { return ridesUntil > lastAdvance; }

bool BehaviorEngine::isAirborne() const {
    const auto kind = kindOf(activity);
    return kind == ActivityKind::jumping || kind == ActivityKind::climbing || kind == ActivityKind::falling;
}

bool BehaviorEngine::isIdle() const {
    switch (kindOf(activity)) {
        case ActivityKind::resting:
        case ActivityKind::posing: return true;
        case ActivityKind::walking:
            // A stroll that ends in rest is still idle; a walk with any other arrival is not.
            return std::holds_alternative<arrival::Rest>(std::get<activity::Walking>(activity).journey.then);
        default: return false;
    }
}

bool BehaviorEngine::isActing() const { return kindOf(activity) == ActivityKind::acting; }

// Goes by the pose, so it can hold during several activities.
bool BehaviorEngine::isSitting() const { return pose_.state == PetState::sit || pose_.state == PetState::perch; }

// Returns lastAdvance for "due at once" and infinity when nothing is scheduled.
double BehaviorEngine::nextDue() const {
    if (isMoving() || isRiding() || reachSince || pawSince) return lastAdvance;
    double due = infinity;
    switch (kindOf(activity)) {
        case ActivityKind::resting: due = std::get<activity::Resting>(activity).until; break;
        case ActivityKind::posing: due = std::get<activity::Posing>(activity).until; break;
        case ActivityKind::lyingDown: due = std::get<activity::LyingDown>(activity).until; break;
        case ActivityKind::stretching: due = std::get<activity::Stretching>(activity).until; break;
        case ActivityKind::reacting: due = std::get<activity::Reacting>(activity).until; break;
        case ActivityKind::eating: due = std::get<activity::Eating>(activity).until; break;
        case ActivityKind::performing: due = std::get<activity::Performing>(activity).until; break;
        // Wakes when the user comes back, which only the stage can see.
        case ActivityKind::sleeping: break;
        // Kinds without a case here, such as acting or dragged, are due at once.
        default: return lastAdvance;
    }
    // Badges and a forgotten toy go on their own time.
    for (double until : {lovedUntil, nudgesUntil, tipsUntil, toyUntil}) {
        // Deadlines already passed are skipped, or they would hold the result in the past. With
        // lastAdvance 10, rest until 15, lovedUntil 12 and tipsUntil 9, the result is 12.
        if (until > lastAdvance) due = std::min(due, until);
    }
    return due;
}

// A hunt or play counts only at the one step tested here; its other steps give false.
bool worksOnLedge(const Arrival& arrival) {
    if (isAct(arrival)) return true;
    if (const auto* hunting = std::get_if<arrival::Hunt>(&arrival)) {
        return std::holds_alternative<hunt::Bat>(hunting->step);
    }
    if (const auto* playing = std::get_if<arrival::Play>(&arrival)) {
        return std::holds_alternative<play::Enjoy>(playing->step);
    }
    return false;
}

std::optional<Prop::Kind> carriedProp(const Arrival& arrival) {
    if (std::holds_alternative<arrival::DropGift>(arrival)) return Prop::Kind::mouse;
    if (const auto* acting = std::get_if<arrival::Act>(&arrival)) {
        if (acting->cue.gift) return Prop::Kind::mouse;
    }
    if (const auto* playing = std::get_if<arrival::Play>(&arrival)) {
        const auto* fishing = std::get_if<play::Fishing>(&playing->step);
        if (fishing && fishing->step == 6) return Prop::Kind::fish;
    }
    return std::nullopt;
}

}  // namespace pelto
