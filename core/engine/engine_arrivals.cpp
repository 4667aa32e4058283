/*
 * Carries out what follows when a journey or a held pose ends: one switch over the arrival's kind
 * picks the next activity. Some cases end in a rest, while others start a walk or pose with a
 * further arrival attached, so longer scenes run as chains spread over many beats. The performing
 * step of a beat comes back here once its pose has run out. Rummaging, hunting and toy play only
 * pass through, handing their step to their own methods.
 */
#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// The chance that tapping at a window's side turns into rubbing against it.
constexpr double kTapRubChance = 0.35;

}  // namespace

void BehaviorEngine::arrive(const Arrival& arrival, double now, const World& world) {
    const double bhw = setup_.bodyHalfWidth;
    const double x = pose_.position.x;
    // Half a body ahead of the pet's centre: with x 100 and a half width of 30, 130 when facing
    // right and 70 when facing left. It is taken before the switch, so it does not follow a turn
    // made inside a case.
    const double inFront = pose_.facingRight ? x + bhw : x - bhw;

    switch (kindOf(arrival)) {
        case ArrivalKind::greet: {
            const auto& greet = std::get<arrival::Greet>(arrival);
            if (greet.greeting == Greeting::rub && setup_.config.rubDuration > 0) {
                // The pet stops on the side where it already stands. With greet.x 200, the pet at
                // 260, a half width of 30 and a rubReach of 1, the spot is 230. Rub still carries
                // greet.x itself, so the pet can turn towards it on arrival.
                const double side = greet.x <= x ? 1.0 : -1.0;
                const double spot =
                    clamped(greet.x + side * bhw * setup_.config.rubReach, currentSurface(world).xRange);
                walk(Journey{spot, Gait::run, arrival::Rub{greet.x}});
            } else if (setup_.config.bringsGift) {
                walk(Journey{greet.x, Gait::carry, arrival::DropGift{}});
            } else {
                walk(Journey{greet.x, Gait::run, arrival::React{}});
            }
            return;
        }
        case ArrivalKind::rub:
            face(std::get<arrival::Rub>(arrival).toward);
            perform(PetState::rub, setup_.config.rubDuration, now, arrival::Rest{});
            return;
        case ArrivalKind::mount: {
            const Point target = std::get<arrival::Mount>(arrival).at;
            // The platform is looked up in the world as it is now, since the edge may be gone by
            // the time the pet gets here; then it just rests.
            const auto platform = world.platformAt(target);
            if (!platform) {
                rest(now);
                return;
            }
            const double reach = bhw * setup_.config.jumpReach;
            const double landingX = clamped(x, platform->xRange);
            // Sideways and height distance are tested separately. With a half width of 30 and a
            // jumpReach of 4, reach is 120, so an edge 100 higher and 50 to the side is jumped to
            // directly.
            if (std::fabs(landingX - x) <= reach && std::fabs(platform->y - pose_.position.y) <= reach) {
                startJump(Point{landingX, platform->y}, landing::Edge{}, now);
            } else if (const auto grip = climbStart(*platform, x, pose_.position.y)) {
                // Too far for one jump, so the pet leaps straight up to the grip height, and the
                // landing carries the edge's height as the end of the climb.
                startJump(Point{x, *grip}, landing::Wall{platform->y}, now);
            } else {
                rest(now);
            }
            return;
        }
        case ArrivalKind::inspect: {
            const Surface& edge = std::get<arrival::Inspect>(arrival).surface;
            // Half of the inspections end after the sniff. The others go on to mount only if the
            // edge equals one of the present climb targets.
            const bool tryMount = generator.chance(0.5);
            Arrival next = arrival::Rest{};
            if (tryMount) {
                const auto targets = climbTargets(world);
                const bool reachable = std::any_of(targets.begin(), targets.end(),
                                                   [&](const ClimbTarget& t) { return t.surface == edge; });
                if (reachable) next = arrival::Mount{Point{clamped(x, edge.xRange), edge.y}};
            }
            perform(PetState::sniff, setup_.config.sniffDuration, now, next);
            return;
        }
        case ArrivalKind::tap: {
            const auto& tap = std::get<arrival::Tap>(arrival);
            face(tap.wall);
            if (tap.up) {
                perform(PetState::trick, 2 * setup_.durations.trick, now, arrival::Rest{});
                // An upward tap holds the trick pose for two of its durations, so the clip has to
                // repeat.
                pose_.repeats = true;
            } else if (setup_.config.rubDuration > 0 && generator.chance(kTapRubChance)) {
                perform(PetState::rub, setup_.config.rubDuration, now, arrival::Rest{});
            } else {
                perform(PetState::paw, setup_.config.tapDuration, now, arrival::Rest{});
                pose_.repeats = true;
            }
            return;
        }
        case ArrivalKind::rest:
            rest(now);
            return;
        case ArrivalKind::sleep:
            // The way to bed is knead, yawn, lie down. A stage with no duration is skipped by
            // calling arrive for the next one within the same beat. Settle and LieDown are the
            // arrivals leadsToBed looks for, which lets the user's return break off the kneading
            // or yawning.
            if (setup_.config.kneadDuration > 0) {
                perform(PetState::knead, setup_.config.kneadDuration, now, arrival::Settle{});
            } else {
                arrive(arrival::Settle{}, now, world);
            }
            return;
        case ArrivalKind::settle:
            if (setup_.durations.yawn > 0) {
                perform(PetState::yawn, setup_.durations.yawn, now, arrival::LieDown{});
            } else {
                arrive(arrival::LieDown{}, now, world);
            }
            return;
        case ArrivalKind::lieDown:
            // False marks a sleep the user did not request; lyingDownStep passes it on to
            // Sleeping, where it lets the user's return wake the pet.
            activity = activity::LyingDown{now + setup_.durations.lie, false};
            pose_.state = PetState::lie;
            pose_.repeats = false;
            return;
        case ArrivalKind::dropGift:
            pose_.prop = Prop{Prop::Kind::mouse, Point{inFront, pose_.position.y}};
            perform(PetState::react, setup_.durations.react, now, arrival::Admire{});
            pose_.replay += 1;
            return;
        case ArrivalKind::admire:
            activity = activity::Posing{now + setup_.config.giftDuration};
            pose_.state = PetState::sit;
            return;
        case ArrivalKind::react:
            react(PetState::react, setup_.durations.react, now);
            return;
        case ArrivalKind::trick:
            react(PetState::trick, setup_.durations.trick, now);
            return;

        case ArrivalKind::pickUp:
            // Props are cleared as the pet sets off, and dropBall puts a ball down again in front
            // of it at home.
            clearProps();
            walk(Journey{std::get<arrival::PickUp>(arrival).home, Gait::carry, arrival::DropBall{}});
            return;
        case ArrivalKind::eat:
            if (pose_.prop) pose_.facingRight = pose_.prop->position.x >= x;
            activity = activity::Eating{now + setup_.config.eatDuration};
            pose_.state = PetState::eat;
            pose_.repeats = true;
            return;
        case ArrivalKind::nibble:
            if (pose_.prop) face(pose_.prop->position.x);
            perform(PetState::eat, 2, now, arrival::Rest{});
            pose_.repeats = true;
            // Hearts show while now is before lovedUntil, so they last as long as the two seconds
            // of eating.
            lovedUntil = now + 2;
            return;
        case ArrivalKind::dropBall:
            pose_.prop = Prop{Prop::Kind::ball, Point{inFront, pose_.position.y}};
            react(PetState::react, setup_.durations.react, now);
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
