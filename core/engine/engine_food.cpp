// Feeding and the pointer games: the bowl, the treat, the ball, the laser dot or
// feather, and the yarn.

#include <cmath>
#include <numbers>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

void BehaviorEngine::feed(double now, const World& world, std::optional<BowlPlacement> bowl) {
    if (isDragged()) return;
    lastAdvance = now;
    // The bowl stands on the floor even when the pet sits on a window edge: it
    // jumps down to eat.
    const double x = pose_.position.x;
    const Surface floor = world.groundAt(x);
    const ClosedRange<double> range = floor.xRange;
    double bowlX = 0;
    bool eatsFromLeft = true;
    if (bowl) {
        bowlX = bowl->x;
        eatsFromLeft = bowl->side < 0;
    } else if (range.upper >= x + setup_.config.bowlDistance) {
        bowlX = x + setup_.config.bowlDistance;
    } else {
        bowlX = x - setup_.config.bowlDistance;
        eatsFromLeft = false;
    }
    bowlX = clamped(bowlX, range);
    clearProps();
    pose_.prop = Prop{Prop::Kind::bowl, {bowlX, floor.y}};
    const double reach = setup_.bodyHalfWidth * setup_.config.eatingReach;
    const double target = clamped(eatsFromLeft ? bowlX - reach : bowlX + reach, range);
    go(Journey{target, Gait::walk, arrival::Eat{}}, world, now);
}

void BehaviorEngine::giveTreat(Point from, double now, const World& world) {
    if (isDragged()) return;
    lastAdvance = now;
    toyUntil = 0;
    clearProps();
    const Surface floor = world.groundAt(from.x);
    const Point landing{clamped(from.x, floor.xRange), floor.y};
    pose_.prop = Prop{Prop::Kind::treat, from};
    // A straight drop: the treat falls from the pointer onto the floor below it.
    propFlights.push_back(Flight{std::nullopt, from, landing, now, 0.5, 0});
    const double reach = setup_.bodyHalfWidth * setup_.config.eatingReach;
    const double target =
        clamped(pose_.position.x <= landing.x ? landing.x - reach : landing.x + reach, floor.xRange);
    go(Journey{target, Gait::run, arrival::Nibble{}}, world, now);
}

void BehaviorEngine::throwBall(Point from, double now, const World& world) {
    if (isDragged()) return;
    lastAdvance = now;
    const Surface floor = world.groundAt(pose_.position.x);
    const ClosedRange<double> range = floor.xRange;
    const Point start{clamped(from.x, range), std::max(from.y, floor.y)};
    const double length = generator.inRange(setup_.config.throwDistance);
    // Toward the middle of the floor, where there is room to run after it.
    const double middle = (range.lower + range.upper) / 2;
    const double landingX = clamped(start.x < middle ? start.x + length : start.x - length, range);
    clearProps();
    propFlights.push_back(
        Flight{std::nullopt, start, {landingX, floor.y}, now, setup_.config.ballFlightDuration, setup_.config.jumpArc});
    pose_.prop = Prop{Prop::Kind::ball, start};
    const double bhw = setup_.bodyHalfWidth;
    const double target = clamped(pose_.position.x <= landingX ? landingX - bhw : landingX + bhw, range);
    go(Journey{target, Gait::run, arrival::PickUp{start.x}}, world, now);
}

void BehaviorEngine::playLaser(double now, std::optional<double> side, Prop::Kind toy) {
    if (isAirborne() || isDragged()) return;
    lastAdvance = now;
    afterLanding.reset();
    laserSide = side;
    cursorToy = toy;
    toyUntil = 0;
    clearProps();
    activity = activity::Laser{now + setup_.config.laserDuration, true};
    pose_.state = PetState::sit;
    pose_.repeats = false;
}

void BehaviorEngine::playYarn(double now) {
    if (isAirborne() || isDragged()) return;
    lastAdvance = now;
    afterLanding.reset();
    clearProps();
    activity = activity::Juggling{now + setup_.config.yarnDuration, now};
    pose_.state = PetState::bellyUp;
    pose_.repeats = false;
}

void BehaviorEngine::juggleStep(const activity::Juggling& juggling, double now) {
    if (now >= juggling.until) {
        rest(now);
        return;
    }
    // Bounces between yarnHeight and yarnHeight + yarnBounce body halves, 1.8 times a second.
    const double bounce = std::fabs(std::sin((now - juggling.start) * std::numbers::pi * 1.8));
    pose_.prop = Prop{Prop::Kind::yarn,
                     {pose_.position.x,
                      pose_.position.y + setup_.bodyHalfWidth *
                                             (setup_.config.yarnHeight + setup_.config.yarnBounce * bounce)}};
}

void BehaviorEngine::laserStep(double until, double now, double dt, const World& world, const Input& input) {
    const Surface surface = currentSurface(world);
    const double x = pose_.position.x;
    const double dot = clamped(input.cursor.x, surface.xRange);
    const double swat = setup_.bodyHalfWidth * setup_.config.swatReach;
    if (now >= until) {
        rest(now);
        return;
    }
    if (!laserSide) {
        if (std::fabs(dot - x) > setup_.config.laserReach + swat) {
            pose_.state = PetState::run;
            move(x < dot ? dot - swat : dot + swat, overStep(setup_.config.runSpeed, dt));
        } else {
            pose_.state = PetState::swat;
            face(dot);
        }
        return;
    }
    // Given a side, the pet keeps to that side of the dot, so two pets chasing
    // one dot flank it instead of piling onto it.
    const double aim = clamped(dot + swat * *laserSide, surface.xRange);
    if (std::fabs(aim - x) > setup_.config.laserReach) {
        pose_.state = PetState::run;
        move(aim, overStep(setup_.config.runSpeed, dt));
    } else {
        pose_.state = PetState::swat;
        face(dot);
    }
}

}  // namespace pelto
