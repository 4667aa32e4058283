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

// A mouse counts only while its time lasts, no prop is in flight, and it lies on the surface the
// pet stands on. Otherwise startHunt flicks out a new one.
bool BehaviorEngine::hasLiveMouse(const World& world) const {
    if (!holdsMouse(pose_) || toyUntil <= lastAdvance || !propFlights.empty()) return false;
    const Point mouse = pose_.prop->position;
    return std::fabs(mouse.y - pose_.position.y) < 0.5 && currentSurface(world).xRange.contains(mouse.x);
}

void BehaviorEngine::startHunt(double now, const World& world) {
    // The cast drops the fraction, so a draw of 3.7 gives 3 bats.
    const int bats = static_cast<int>(generator.inRange(setup_.config.huntRounds));
    if (hasLiveMouse(world)) {
        prey = pose_.prop->position.x;
        arrive(arrival::Hunt{hunt::Prowl{bats}}, now, world);
        return;
    }
    // No mouse about: flick a fresh one out of the mouth, toward the side with room.
    const ClosedRange<double> range = currentSurface(world).xRange;
    const Point at = pose_.position;
    const double reach = setup_.config.flickDistance * setup_.bodyHalfWidth;
    double direction = pose_.facingRight ? 1 : -1;
    // On a surface from 0 to 100, a pet at 90 facing right with a reach of 30 would flick to 120,
    // so it turns and flicks to 60. If neither side has room, the clamp below shortens the flick.
    if (!range.contains(at.x + reach * direction)) direction = -direction;
    pose_.facingRight = direction > 0;
    const Point mouth{at.x + setup_.bodyHalfWidth * direction, at.y + 0.5 * setup_.bodyHalfWidth};
    const Point landing{clamped(at.x + reach * direction, range), at.y};
    pose_.extraProps.clear();
    propFlights.clear();
    pose_.prop = Prop{Prop::Kind::mouse, mouth};
    propFlights.push_back(
        Flight{std::nullopt, mouth, landing, now, setup_.config.flickDuration, 0.5 * setup_.bodyHalfWidth});
    toyUntil = now + setup_.config.toyLinger;
    prey = landing.x;
    // Taking the longer of the two durations keeps the prowl from starting before the mouse has
    // landed.
    perform(PetState::react, std::max(setup_.durations.react, setup_.config.flickDuration), now,
            arrival::Hunt{hunt::Prowl{bats}});
    ++pose_.replay;
}

// Runs one step of the hunt and hands the next one on as an arrival, or calls itself directly when
// there is nothing to wait for. The main round is prowl, creep, spring, bat, flick, then prowl
// again with one bat fewer. Knock leads to shove and then rest, while a plunge joins the round at
// bat.
void BehaviorEngine::huntStep(const HuntStep& step, double now, const World& world) {
    const ClosedRange<double> range = currentSurface(world).xRange;
    const double x = pose_.position.x;
    const double y = pose_.position.y;
    const double side = pose_.facingRight ? 1 : -1;

    if (const auto* prowl = std::get_if<hunt::Prowl>(&step)) {
        // While bats remain, the mouse's present position replaces the remembered one, since the
        // last flick moved it. With no bats left, prey stays as it was set.
        if (prowl->bats > 0 && holdsMouse(pose_)) prey = pose_.prop->position.x;
        prey = clamped(prey, range);
        const double pounce = setup_.bodyHalfWidth * setup_.config.pounceDistance;
        if (std::fabs(prey - x) <= pounce) {
            huntStep(hunt::Creep{prowl->bats}, now, world);
        } else {
            // Stops one pounce short on the pet's own side: for prey at 100 and a pounce of 30, a
            // pet at 20 stalks to 70.
            const double target = clamped(x <= prey ? prey - pounce : prey + pounce, range);
            walk(Journey{target, Gait::stalk, arrival::Hunt{hunt::Creep{prowl->bats}}});
        }
    } else if (const auto* creep = std::get_if<hunt::Creep>(&step)) {
        face(prey);
        if (setup_.config.wiggleDuration > 0) {
            perform(PetState::wiggle, setup_.config.wiggleDuration, now, arrival::Hunt{hunt::Spring{creep->bats}});
        } else {
            huntStep(hunt::Spring{creep->bats}, now, world);
        }
    } else if (const auto* spring = std::get_if<hunt::Spring>(&step)) {
        const double reach = setup_.bodyHalfWidth * setup_.config.jumpReach;
        const double shortOfPrey = setup_.bodyHalfWidth * setup_.config.pounceReach;
        double landing = x > prey ? prey + shortOfPrey : prey - shortOfPrey;
        // The inner clamp limits the leap and the outer one, applied last, keeps it on the
        // surface. From 0, a wanted landing at 90 with a reach of 60 becomes 60.
        landing = clamped(clamped(landing, x - reach, x + reach), range);
        // The journey's target is the landing point itself, so land finds the pet already there
        // and goes on to the bat after a short pause.
        afterLanding = Journey{landing, Gait::walk, arrival::Hunt{hunt::Bat{spring->bats}}};
        // The landing kind must match where the pet stands, because jumpStep looks for an edge
        // among the platforms and for a floor among the ground surfaces.
        startJump({landing, y}, onPlatform_ ? Landing{landing::Edge{}} : Landing{landing::Floor{}}, now);
    } else if (const auto* bat = std::get_if<hunt::Bat>(&step)) {
        // With no bats left or the mouse gone, the hunt ends in a sit lasting between 2 and 4.
        if (bat->bats > 0 && holdsMouse(pose_)) {
            pose_.facingRight = pose_.prop->position.x >= x;
            perform(PetState::swat, setup_.config.batDuration, now, arrival::Hunt{hunt::Flick{bat->bats}});
        } else {
            activity = activity::Posing{now + generator.inRange(ClosedRange<double>{2, 4})};
            pose_.state = PetState::sit;
        }
    } else if (const auto* flick = std::get_if<hunt::Flick>(&step)) {
        if (!holdsMouse(pose_)) {
            rest(now);
            return;
        }
        const Point mouse = pose_.prop->position;
        const double distance = setup_.bodyHalfWidth * setup_.config.flickDistance;
        // With the pet at 50, the mouse at 70 and a distance of 40, the mouse goes to 110. If the
        // surface ends at 100, it goes to 10 instead, behind the pet.
        double landing = x <= mouse.x ? mouse.x + distance : mouse.x - distance;
        // No room ahead: the mouse is batted back over the pet instead.
        if (!range.contains(landing)) landing = clamped(x <= mouse.x ? x - distance : x + distance, range);
        propFlights.push_back(Flight{std::nullopt, mouse, {landing, mouse.y}, now, setup_.config.flickDuration,
                                     0.35 * setup_.bodyHalfWidth});
        pose_.facingRight = landing >= x;
        // The extra 0.5 lets the mouse come to lie before the next prowl. A count of 3 gives three
        // flicks: the first two lead to prowls with 2 and 1, the last to rest.
        perform(PetState::idle, setup_.config.flickDuration + 0.5, now,
                flick->bats >= 2 ? Arrival{arrival::Hunt{hunt::Prowl{flick->bats - 1}}} : Arrival{arrival::Rest{}});
    } else if (std::holds_alternative<hunt::Knock>(step)) {
        pose_.extraProps.clear();
        propFlights.clear();
        pose_.prop = Prop{Prop::Kind::mouse, {x + setup_.bodyHalfWidth * side, y}};
        // A fresh lifetime lets clearProps leave the mouse on the floor when the pet rests
        // afterwards.
        toyUntil = now + setup_.config.toyLinger;
        perform(PetState::swat, setup_.config.knockDuration, now, arrival::Hunt{hunt::Shove{}});
    } else if (std::holds_alternative<hunt::Shove>(step)) {
        if (!holdsMouse(pose_)) {
            rest(now);
            return;
        }
        const Point mouse = pose_.prop->position;
        // The ground is looked up under the mouse, not under the pet, since the mouse leaves the
        // ledge here.
        const Surface below = world.groundAt(mouse.x);
        const Point landing{clamped(mouse.x + 0.8 * setup_.bodyHalfWidth * side, below.xRange), below.y};
        propFlights.push_back(Flight{std::nullopt, mouse, landing, now, 0.6, 0.15 * setup_.bodyHalfWidth});
        // A peek duration of zero or less selects the sitting pose instead.
        perform(setup_.durations.peek > 0 ? PetState::peek : PetState::sit, setup_.config.gloatDuration, now,
                arrival::Rest{});
    } else {  // plunge: down from the ledge onto the prey
        const Surface below = world.groundAt(prey);
        const double landing = clamped(prey, below.xRange);
        // Zero bats makes the pet sit down after the plunge instead of swatting.
        afterLanding = Journey{landing, Gait::walk, arrival::Hunt{hunt::Bat{0}}};
        startJump({landing, below.y}, landing::Floor{}, now);
    }
}

}  // namespace pelto
