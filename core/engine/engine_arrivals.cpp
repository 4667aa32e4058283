#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// The chance that tapping at a window's side turns into rubbing against it.
constexpr double kTapRubChance = 0.35;

}  // namespace

void BehaviorEngine::arrive(const Arrival& arrival, double now, const World& world) {
    const double bhw = bodyHalfWidth;
    const double x = pose.position.x;
    const double inFront = pose.facingRight ? x + bhw : x - bhw;

    switch (kindOf(arrival)) {
        case ArrivalKind::greet: {
            const auto& greet = std::get<arrival::Greet>(arrival);
            if (greet.greeting == Greeting::rub && config.rubDuration > 0) {
                const double side = greet.x <= x ? 1.0 : -1.0;
                const double spot = clamped(greet.x + side * bhw * config.rubReach, currentSurface(world).xRange);
                walk(Journey{spot, Gait::run, arrival::Rub{greet.x}});
            } else if (config.bringsGift) {
                walk(Journey{greet.x, Gait::carry, arrival::DropGift{}});
            } else {
                walk(Journey{greet.x, Gait::run, arrival::React{}});
            }
            return;
        }
        case ArrivalKind::rub:
            face(std::get<arrival::Rub>(arrival).toward);
            perform(PetState::rub, config.rubDuration, now, arrival::Rest{});
            return;
        case ArrivalKind::mount: {
            const Point target = std::get<arrival::Mount>(arrival).at;
            const auto platform = world.platformAt(target);
            if (!platform) {
                rest(now);
                return;
            }
            const double reach = bhw * config.jumpReach;
            const double landingX = clamped(x, platform->xRange);
            if (std::fabs(landingX - x) <= reach && std::fabs(platform->y - pose.position.y) <= reach) {
                startJump(Point{landingX, platform->y}, landing::Edge{}, now);
            } else if (const auto grip = climbStart(*platform, x, pose.position.y)) {
                startJump(Point{x, *grip}, landing::Wall{platform->y}, now);
            } else {
                rest(now);
            }
            return;
        }
        case ArrivalKind::inspect: {
            const Surface& edge = std::get<arrival::Inspect>(arrival).surface;
            const bool tryMount = generator.chance(0.5);
            Arrival next = arrival::Rest{};
            if (tryMount) {
                const auto targets = climbTargets(world);
                const bool reachable = std::any_of(targets.begin(), targets.end(),
                                                   [&](const ClimbTarget& t) { return t.surface == edge; });
                if (reachable) next = arrival::Mount{Point{clamped(x, edge.xRange), edge.y}};
            }
            perform(PetState::sniff, config.sniffDuration, now, next);
            return;
        }
        case ArrivalKind::tap: {
            const auto& tap = std::get<arrival::Tap>(arrival);
            face(tap.wall);
            if (tap.up) {
                perform(PetState::trick, 2 * durations.trick, now, arrival::Rest{});
                pose.repeats = true;
            } else if (config.rubDuration > 0 && generator.chance(kTapRubChance)) {
                perform(PetState::rub, config.rubDuration, now, arrival::Rest{});
            } else {
                perform(PetState::paw, config.tapDuration, now, arrival::Rest{});
                pose.repeats = true;
            }
            return;
        }
        case ArrivalKind::rest:
            rest(now);
            return;
        case ArrivalKind::sleep:
            if (config.kneadDuration > 0) {
                perform(PetState::knead, config.kneadDuration, now, arrival::Settle{});
            } else {
                arrive(arrival::Settle{}, now, world);
            }
            return;
        case ArrivalKind::settle:
            if (durations.yawn > 0) {
                perform(PetState::yawn, durations.yawn, now, arrival::LieDown{});
            } else {
                arrive(arrival::LieDown{}, now, world);
            }
            return;
        case ArrivalKind::lieDown:
            activity = activity::LyingDown{now + durations.lie, false};
            pose.state = PetState::lie;
            pose.repeats = false;
            return;
        case ArrivalKind::dropGift:
            pose.prop = Prop{Prop::Kind::mouse, Point{inFront, pose.position.y}};
            perform(PetState::react, durations.react, now, arrival::Admire{});
            pose.replay += 1;
            return;
        case ArrivalKind::admire:
            activity = activity::Posing{now + config.giftDuration};
            pose.state = PetState::sit;
            return;
        case ArrivalKind::react:
            react(PetState::react, durations.react, now);
            return;
        case ArrivalKind::trick:
            react(PetState::trick, durations.trick, now);
            return;

        case ArrivalKind::pickUp:
            clearProps();
            walk(Journey{std::get<arrival::PickUp>(arrival).home, Gait::carry, arrival::DropBall{}});
            return;
        case ArrivalKind::eat:
            if (pose.prop) pose.facingRight = pose.prop->position.x >= x;
            activity = activity::Eating{now + config.eatDuration};
            pose.state = PetState::eat;
            pose.repeats = true;
            return;
        case ArrivalKind::nibble:
            if (pose.prop) face(pose.prop->position.x);
            perform(PetState::eat, 2, now, arrival::Rest{});
            pose.repeats = true;
            lovedUntil = now + 2;
            return;
        case ArrivalKind::dropBall:
            pose.prop = Prop{Prop::Kind::ball, Point{inFront, pose.position.y}};
            react(PetState::react, durations.react, now);
            return;
        case ArrivalKind::zoom:
            zoomRun(std::get<arrival::Zoom>(arrival).laps, now, world);
            return;
        case ArrivalKind::rummage:
            rummage(std::get<arrival::Rummage>(arrival).step, now, world);
            return;
        case ArrivalKind::hunt:
            huntStep(std::get<arrival::Hunt>(arrival).step, now, world);
            return;
        case ArrivalKind::play:
            playStep(std::get<arrival::Play>(arrival).step, now, world);
            return;
        case ArrivalKind::act:
            startActing(std::get<arrival::Act>(arrival).cue, now);
            return;
    }
}

}  // namespace pelto
