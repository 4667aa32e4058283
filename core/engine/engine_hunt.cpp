// Hunting the toy mouse, knocking it off a ledge, and the ambush plunge.

#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

bool holdsMouse(const BehaviorEngine::Pose& pose) {
    return pose.prop && pose.prop->kind == Prop::Kind::mouse;
}

}  // namespace

bool BehaviorEngine::hasLiveMouse(const World& world) const {
    if (!holdsMouse(pose) || toyUntil <= lastAdvance || !propFlights.empty()) return false;
    const Point mouse = pose.prop->position;
    return std::fabs(mouse.y - pose.position.y) < 0.5 && currentSurface(world).xRange.contains(mouse.x);
}

void BehaviorEngine::startHunt(double now, const World& world) {
    const int bats = static_cast<int>(generator.inRange(config.huntRounds));
    if (hasLiveMouse(world)) {
        prey = pose.prop->position.x;
        arrive(arrival::Hunt{hunt::Prowl{bats}}, now, world);
        return;
    }
    // No mouse about: flick a fresh one out of the mouth, toward the side with room.
    const ClosedRange<double> range = currentSurface(world).xRange;
    const Point at = pose.position;
    const double reach = config.flickDistance * bodyHalfWidth;
    double direction = pose.facingRight ? 1 : -1;
    if (!range.contains(at.x + reach * direction)) direction = -direction;
    pose.facingRight = direction > 0;
    const Point mouth{at.x + bodyHalfWidth * direction, at.y + 0.5 * bodyHalfWidth};
    const Point landing{clamped(at.x + reach * direction, range), at.y};
    pose.extraProps.clear();
    propFlights.clear();
    pose.prop = Prop{Prop::Kind::mouse, mouth};
    propFlights.push_back(Flight{std::nullopt, mouth, landing, now, config.flickDuration, 0.5 * bodyHalfWidth});
    toyUntil = now + config.toyLinger;
    prey = landing.x;
    perform(PetState::react, std::max(durations.react, config.flickDuration), now, arrival::Hunt{hunt::Prowl{bats}});
    ++pose.replay;
}

void BehaviorEngine::huntStep(const HuntStep& step, double now, const World& world) {
    const ClosedRange<double> range = currentSurface(world).xRange;
    const double x = pose.position.x;
    const double y = pose.position.y;
    const double side = pose.facingRight ? 1 : -1;

    if (const auto* prowl = std::get_if<hunt::Prowl>(&step)) {
        if (prowl->bats > 0 && holdsMouse(pose)) prey = pose.prop->position.x;
        prey = clamped(prey, range);
        const double pounce = bodyHalfWidth * config.pounceDistance;
        if (std::fabs(prey - x) <= pounce) {
            huntStep(hunt::Creep{prowl->bats}, now, world);
        } else {
            const double target = clamped(x <= prey ? prey - pounce : prey + pounce, range);
            walk(Journey{target, Gait::stalk, arrival::Hunt{hunt::Creep{prowl->bats}}});
        }
    } else if (const auto* creep = std::get_if<hunt::Creep>(&step)) {
        face(prey);
        if (config.wiggleDuration > 0) {
            perform(PetState::wiggle, config.wiggleDuration, now, arrival::Hunt{hunt::Spring{creep->bats}});
        } else {
            huntStep(hunt::Spring{creep->bats}, now, world);
        }
    } else if (const auto* spring = std::get_if<hunt::Spring>(&step)) {
        const double reach = bodyHalfWidth * config.jumpReach;
        const double shortOfPrey = bodyHalfWidth * config.pounceReach;
        double landing = x > prey ? prey + shortOfPrey : prey - shortOfPrey;
        landing = clamped(clamped(landing, x - reach, x + reach), range);
        afterLanding = Journey{landing, Gait::walk, arrival::Hunt{hunt::Bat{spring->bats}}};
        startJump({landing, y}, isOnPlatform ? Landing{landing::Edge{}} : Landing{landing::Floor{}}, now);
    } else if (const auto* bat = std::get_if<hunt::Bat>(&step)) {
        if (bat->bats > 0 && holdsMouse(pose)) {
            pose.facingRight = pose.prop->position.x >= x;
            perform(PetState::swat, config.batDuration, now, arrival::Hunt{hunt::Flick{bat->bats}});
        } else {
            activity = activity::Posing{now + generator.inRange(ClosedRange<double>{2, 4})};
            pose.state = PetState::sit;
        }
    } else if (const auto* flick = std::get_if<hunt::Flick>(&step)) {
        if (!holdsMouse(pose)) {
            rest(now);
            return;
        }
        const Point mouse = pose.prop->position;
        const double distance = bodyHalfWidth * config.flickDistance;
        double landing = x <= mouse.x ? mouse.x + distance : mouse.x - distance;
        // No room ahead: the mouse is batted back over the pet instead.
        if (!range.contains(landing)) landing = clamped(x <= mouse.x ? x - distance : x + distance, range);
        propFlights.push_back(
            Flight{std::nullopt, mouse, {landing, mouse.y}, now, config.flickDuration, 0.35 * bodyHalfWidth});
        pose.facingRight = landing >= x;
        perform(PetState::idle, config.flickDuration + 0.5, now,
                flick->bats >= 2 ? Arrival{arrival::Hunt{hunt::Prowl{flick->bats - 1}}} : Arrival{arrival::Rest{}});
    } else if (std::holds_alternative<hunt::Knock>(step)) {
        pose.extraProps.clear();
        propFlights.clear();
        pose.prop = Prop{Prop::Kind::mouse, {x + bodyHalfWidth * side, y}};
        toyUntil = now + config.toyLinger;
        perform(PetState::swat, config.knockDuration, now, arrival::Hunt{hunt::Shove{}});
    } else if (std::holds_alternative<hunt::Shove>(step)) {
        if (!holdsMouse(pose)) {
            rest(now);
            return;
        }
        const Point mouse = pose.prop->position;
        const Surface below = world.groundAt(mouse.x);
        const Point landing{clamped(mouse.x + 0.8 * bodyHalfWidth * side, below.xRange), below.y};
        propFlights.push_back(Flight{std::nullopt, mouse, landing, now, 0.6, 0.15 * bodyHalfWidth});
        perform(durations.peek > 0 ? PetState::peek : PetState::sit, config.gloatDuration, now, arrival::Rest{});
    } else {  // plunge: down from the ledge onto the prey
        const Surface below = world.groundAt(prey);
        const double landing = clamped(prey, below.xRange);
        afterLanding = Journey{landing, Gait::walk, arrival::Hunt{hunt::Bat{0}}};
        startJump({landing, below.y}, landing::Floor{}, now);
    }
}

}  // namespace pelto
