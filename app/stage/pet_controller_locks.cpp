/*
 * Pins the pets to a fixed pose or a single behaviour for debugging. The lock methods store their
 * setting in the controller and then run applyLocks over the pets, which hands each one the whole
 * set again. applyDebugState builds a config change from a state name, starts any timed action
 * that state needs and applies the locks last. The timers act later, on pets that are by then
 * locked.
 */
#include <cmath>
#include <limits>
#include <map>

#include "app/base/timers.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Every random action off, no falling asleep from idleness, no teasing.
void lockCommon(BehaviorConfig& config) {
    config.sleepAfter = kInfinity;
    // These chances are cleared apart from the random actions, and a state part may raise one
    // again.
    config.stalkChance = config.chaseChance = config.bellyChance = 0;
    config.disableRandomActions();
    config.teaseDistance = kInfinity;
    config.lingerDelay = kInfinity;
}

// The behaviour each debug state leaves switched on.
const std::map<std::string, std::function<void(BehaviorConfig&)>, std::less<>>& stateParts() {
    // Each part runs after lockCommon and overrides it: for "stalk", stalkChance goes to 0 and
    // then to 1. States missing here, such as "feed", keep everything off.
    static const std::map<std::string, std::function<void(BehaviorConfig&)>, std::less<>> parts{
        {"walk", [](BehaviorConfig& c) { c.walkWeight = 1, c.actionInterval = {0, 0}; }},
        {"stalk", [](BehaviorConfig& c) { c.walkWeight = 1, c.actionInterval = {0, 0}, c.stalkChance = 1; }},
        {"sit", [](BehaviorConfig& c) { c.sitWeight = 1, c.actionInterval = {0, 0}; }},
        {"climb", [](BehaviorConfig& c) { c.climbWeight = 1, c.actionInterval = {1, 2}; }},
        {"peek", [](BehaviorConfig& c) { c.peekWeight = 1, c.actionInterval = {2, 3}; }},
    };
    return parts;
}

}  // namespace

// Passes on all three locks together, so setting one does not lose the others.
void PetController::applyLocks(Pet& pet) {
    pet.renderer().fixedPose = lockedPose_;
    pet.renderer().playsTransitions = !skipsTransitions_;
    pet.lockConfig(lockedConfig_);
}

void PetController::lockPose(int index) {
    lockedPose_ = index;
    for (const auto& pet : pets_) applyLocks(*pet);
}

void PetController::skipTransitions() {
    skipsTransitions_ = true;
    for (const auto& pet : pets_) applyLocks(*pet);
}

void PetController::applyDebugState(const std::string& state) {
    // Must precede syncDuetSettings, which reads it to switch the duet off and cancel a running
    // scene.
    followsHabits_ = false;
    syncDuetSettings();
    Pet* first = pets_.front().get();

    std::function<void(BehaviorConfig&)> part;
    // An unknown name is no error: part stays empty and the pets are merely locked.
    if (auto found = stateParts().find(state); found != stateParts().end()) part = found->second;
    // The part is captured by value, since the stored function runs again after this call has
    // returned.
    lockedConfig_ = [part](BehaviorConfig& config) {
        lockCommon(config);
        if (part) part(config);
    };

    // Actions hold the first pet as it was; it lives as long as the stage, and
    // the timers are the stage's own, so none outlives it.
    if (state == "sleep") {
        for (const auto& pet : pets_) pet->engine.sleepNow(now());
    } else if (state == "feed") {
        debugTimers_.push_back(scheduleOnce(*this, 1.5, [this] { run(PetCommand::feed); }));
    } else if (state == "play") {
        debugTimers_.push_back(scheduleOnce(*this, 1.5, [this] { run(PetCommand::playFetchOrLaser); }));
    } else if (state == "break") {
        debugTimers_.push_back(scheduleOnce(*this, 1.5, [this] { run(PetCommand::callForBreak); }));
    } else if (state == "drop") {
        debugTimers_.push_back(scheduleOnce(*this, 1.5, [this, first] { debugDrop(*first); }));
    } else if (state == "jump") {
        // Repeats, because each jump leaves the pet on the other side, from where the next call
        // sends it back.
        debugTimers_.push_back(scheduleRepeating(*this, 2.5, [this, first] { debugJump(*first); }));
    } else if (state == "react") {
        debugTimers_.push_back(scheduleRepeating(*this, 2.0, [this, first] {
            first->engine.click(now());
            beatNow();
        }));
    } else if (state == "pet") {
        debugTimers_.push_back(scheduleRepeating(*this, 0.5, [this, first] {
            first->engine.pet(now());
            beatNow();
        }));
    }
    for (const auto& pet : pets_) applyLocks(*pet);
}

void PetController::debugJump(Pet& pet) {
    const auto& ground = pet.world.ground;
    // With fewer than two pieces of ground there is no gap; past this check nearest is sure to be
    // set.
    if (ground.size() < 2) return;
    const double x = pet.engine.pose().position.x;
    std::optional<double> nearest;
    for (std::size_t i = 0; i + 1 < ground.size(); ++i) {
        // The middle between one piece's right end and the next one's left end, which relies on
        // ground running left to right.
        const double gap = (ground[i].xRange.upper + ground[i + 1].xRange.lower) / 2;
        if (!nearest || std::fabs(gap - x) < std::fabs(*nearest - x)) nearest = gap;
    }
    // Beyond the gap on its far side, which only a jump reaches.
    walk(*nearest > x ? *nearest + 120 : *nearest - 120);
}

void PetController::debugDrop(Pet& pet) {
    // Straight up from where it stands: y points up, so maxY is the top of its world.
    pet.engine.drop(Point{pet.engine.pose().position.x, pet.world.bounds.maxY()});
    beatNow();
}

}  // namespace pelto::stage
