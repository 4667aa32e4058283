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
    const double x = pose.position.x;
    const Surface floor = world.groundAt(x);
    const ClosedRange<double> range = floor.xRange;
    double bowlX = 0;
    bool eatsFromLeft = true;
    if (bowl) {
        bowlX = bowl->x;
        eatsFromLeft = bowl->side < 0;
    } else if (range.upper >= x + config.bowlDistance) {
        bowlX = x + config.bowlDistance;
    } else {
        bowlX = x - config.bowlDistance;
        eatsFromLeft = false;
    }
    bowlX = clamped(bowlX, range);
    clearProps();
    pose.prop = Prop{Prop::Kind::bowl, {bowlX, floor.y}};
    const double reach = bodyHalfWidth * config.eatingReach;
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
    pose.prop = Prop{Prop::Kind::treat, from};
    // A straight drop: the treat falls from the pointer onto the floor below it.
    propFlights.push_back(Flight{std::nullopt, from, landing, now, 0.5, 0});
    const double reach = bodyHalfWidth * config.eatingReach;
    const double target =
        clamped(pose.position.x <= landing.x ? landing.x - reach : landing.x + reach, floor.xRange);
    go(Journey{target, Gait::run, arrival::Nibble{}}, world, now);
}

void BehaviorEngine::throwBall(Point from, double now, const World& world) {
    if (isDragged()) return;
    lastAdvance = now;
    const Surface floor = world.groundAt(pose.position.x);
    const ClosedRange<double> range = floor.xRange;
    const Point start{clamped(from.x, range), std::max(from.y, floor.y)};
    const double length = generator.inRange(config.throwDistance);
    // Toward the middle of the floor, where there is room to run after it.
    const double middle = (range.lower + range.upper) / 2;
    const double landingX = clamped(start.x < middle ? start.x + length : start.x - length, range);
    clearProps();
    propFlights.push_back(
        Flight{std::nullopt, start, {landingX, floor.y}, now, config.ballFlightDuration, config.jumpArc});
    pose.prop = Prop{Prop::Kind::ball, start};
    const double target =
        clamped(pose.position.x <= landingX ? landingX - bodyHalfWidth : landingX + bodyHalfWidth, range);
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
    activity = activity::Laser{now + config.laserDuration, true};
    pose.state = PetState::sit;
    pose.repeats = false;
}

void BehaviorEngine::playYarn(double now) {
    if (isAirborne() || isDragged()) return;
    lastAdvance = now;
    afterLanding.reset();
    clearProps();
    activity = activity::Juggling{now + config.yarnDuration, now};
    pose.state = PetState::bellyUp;
    pose.repeats = false;
}

void BehaviorEngine::juggleStep(const activity::Juggling& juggling, double now) {
    if (now >= juggling.until) {
        rest(now);
        return;
    }
    // Bounces between yarnHeight and yarnHeight + yarnBounce body halves, 1.8 times a second.
    const double bounce = std::fabs(std::sin((now - juggling.start) * std::numbers::pi * 1.8));
    pose.prop = Prop{Prop::Kind::yarn,
                     {pose.position.x,
                      pose.position.y + bodyHalfWidth * (config.yarnHeight + config.yarnBounce * bounce)}};
}

void BehaviorEngine::laserStep(double until, double now, double dt, const World& world, const Input& input) {
    const Surface surface = currentSurface(world);
    const double x = pose.position.x;
    const double dot = clamped(input.cursor.x, surface.xRange);
    const double swat = bodyHalfWidth * config.swatReach;
    if (now >= until) {
        rest(now);
        return;
    }
    if (!laserSide) {
        if (std::fabs(dot - x) > config.laserReach + swat) {
            pose.state = PetState::run;
            move(x < dot ? dot - swat : dot + swat, overStep(config.runSpeed, dt));
        } else {
            pose.state = PetState::swat;
            face(dot);
        }
        return;
    }
    // Given a side, the pet keeps to that side of the dot, so two pets chasing
    // one dot flank it instead of piling onto it.
    const double aim = clamped(dot + swat * *laserSide, surface.xRange);
    if (std::fabs(aim - x) > config.laserReach) {
        pose.state = PetState::run;
        move(aim, overStep(config.runSpeed, dt));
    } else {
        pose.state = PetState::swat;
        face(dot);
    }
}

}  // namespace pelto
