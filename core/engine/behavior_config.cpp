/*
 * Derives the pack-dependent part of the tuning table. setPace and setHabits both read from a
 * freshly built default table rather than from the current fields, so switching packs leaves
 * nothing of the previous one in the fields they set. Fields they don't name keep their present
 * values.
 */
#include "core/engine/behavior_config.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace pelto {

namespace {

// The user's factor times the pack's, refusing anything that is not a finite
// positive number, each part on its own: two negative parts would multiply to a
// positive factor.
double paceFactor(double user, const std::optional<double>& pack, const char* name) {
    const double product = user * pack.value_or(1);
    const auto usable = [](double v) { return std::isfinite(v) && v > 0; };
    // The product needs its own test: 1e200 times 1e200 overflows to infinity, and 1e-200 times
    // 1e-200 underflows to 0, though each part is usable.
    if (!usable(user) || !usable(pack.value_or(1)) || !usable(product)) {
        throw std::invalid_argument(std::string(name) + " factor must be a finite positive number");
    }
    return product;
}

}  // namespace

void BehaviorConfig::setPace(const std::optional<Manifest::Personality>& personality, double speed, double activity) {
    // Both factors are computed before the first assignment, so a throw from either leaves the
    // table as it was.
    const double e = paceFactor(speed, personality ? personality->speed : std::nullopt, "speed");
    const double f = paceFactor(activity, personality ? personality->activity : std::nullopt, "activity");
    // The defaults are the bases, whatever the table holds now.
    const BehaviorConfig base;
    walkSpeed = base.walkSpeed * e;
    runSpeed = base.runSpeed * e;
    stalkSpeed = base.stalkSpeed * e;
    climbSpeed = base.climbSpeed * e;
    // Activity divides, since a livelier pet rests for less time: a factor of 2 turns 5 to 15 s
    // into 2.5 to 7.5 s.
    actionInterval = {base.actionInterval.lower / f, base.actionInterval.upper / f};
    sitDuration = {base.sitDuration.lower / f, base.sitDuration.upper / f};
}

void BehaviorConfig::setHabits(const std::optional<Manifest::Personality>& personality) {
    const Manifest::Personality none;
    const Manifest::Personality& p = personality ? *personality : none;
    const BehaviorConfig defaults;
    // Only a missing key falls back; a weight of 0 given by the pack is kept and switches that
    // action off.
    const auto weight = [&p](const char* key, double fallback) {
        if (!p.weights) return fallback;
        const auto it = p.weights->find(key);
        return it == p.weights->end() ? fallback : it->second;
    };
    sleepAfter = p.sleepAfter.value_or(defaults.sleepAfter);
    walkWeight = weight("walk", defaults.walkWeight);
    sitWeight = weight("sit", defaults.sitWeight);
    groomWeight = weight("groom", defaults.groomWeight);
    idleWeight = weight("idle", defaults.idleWeight);
    climbWeight = weight("climb", defaults.climbWeight);
    peekWeight = weight("peek", defaults.peekWeight);
    zoomWeight = weight("zoom", defaults.zoomWeight);
    rummageWeight = weight("rummage", defaults.rummageWeight);
    chaseChance = p.chaseChance.value_or(defaults.chaseChance);
    stalkChance = p.stalkChance.value_or(defaults.stalkChance);
    bellyChance = p.bellyChance.value_or(defaults.bellyChance);
}

// A later setHabits brings back only the eight weights it sets; hunt, toy, nap, spook, knock and
// wall stay at 0 until assigned elsewhere.
void BehaviorConfig::disableRandomActions() {
    for (double* weight : {&walkWeight, &sitWeight, &groomWeight, &idleWeight, &climbWeight, &peekWeight,
                           &zoomWeight, &rummageWeight, &huntWeight, &toyWeight, &napWeight, &spookWeight,
                           &knockWeight, &wallWeight}) {
        *weight = 0;
    }
}

}  // namespace pelto
