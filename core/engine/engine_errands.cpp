// What commands share with the pet's own choices (the stroll, the zoom, the nap,
// the spook), climbing to a ledge, and the errands the stage's habits give it:
// asking for a break, watching the user work, begging and inspecting new ledges.

#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

// Picks a random point to walk to. On a ledge it stays on that ledge; on the floor it draws from
// the home surfaces, or with crossChance from the ones away.
double BehaviorEngine::strollTarget(const World& world) {
    if (onPlatform_) return generator.inRange(currentSurface(world).xRange);
    std::vector<Surface> candidates = world.home();
    if (!world.away.empty() && generator.unit() < setup_.config.crossChance) candidates = world.away;
    if (candidates.empty()) return generator.inRange(currentSurface(world).xRange);
    if (candidates.size() == 1) return generator.inRange(candidates.front().xRange);
    // Uniform along the summed lengths, so a long floor segment gets more strolls
    // than the short Dock top.
    double total = 0;
    for (const Surface& surface : candidates) total += surface.xRange.span();
    // One draw picks both surface and spot. With spans of 800 and 200, a draw of 900 passes the
    // first, leaves 100 and lands 100 into the second.
    double r = generator.inRange(ClosedRange<double>{0, total});
    for (const Surface& surface : candidates) {
        if (surface.xRange.span() >= r) return surface.xRange.lower + r;
        r -= surface.xRange.span();
    }
    // Rounding in the subtractions can leave r a hair above the last span, and the far end is then
    // the right answer.
    return candidates.back().xRange.upper;
}

// Runs toward the side with more room. On a range of 0 to 1000, a pet at 300 with a zoomDistance
// of 400 heads for 700.
void BehaviorEngine::zoomRun(int laps, double /*now*/, const World& world) {
    const ClosedRange<double> range = currentSurface(world).xRange;
    const double x = pose_.position.x;
    const double run = setup_.config.zoomDistance;
    const double target = clamped(x - range.lower <= range.upper - x ? x + run : x - run, range);
    // The arrival carries the laps still to go, so 3 laps leave Zoom{2} behind this run. A count
    // below 2 still gives one run.
    walk(Journey{target, Gait::run, laps >= 2 ? Arrival{arrival::Zoom{laps - 1}} : Arrival{arrival::Rest{}}});
}

// A nap is a timed pose that looks like sleep, not the sleeping activity. Code that must spare a
// napping pet therefore has to check pose_.state, as pet(), tickle() and watchWork() do.
void BehaviorEngine::nap(double now) {
    activity = activity::Posing{now + generator.inRange(setup_.config.napDuration)};
    pose_.state = PetState::sleep;
    pose_.repeats = false;
}

void BehaviorEngine::spook(double now, const World& world) {
    const ClosedRange<double> range = currentSurface(world).xRange;
    const double x = pose_.position.x;
    const double distance = setup_.bodyHalfWidth * generator.inRange(ClosedRange<double>{3, 5});
    double spot = x + distance;
    // Flees left when the right side is too short, picks at random when both sides fit, and
    // otherwise keeps the spot on the right.
    if (x + distance > range.upper) {
        spot = x - distance;
    } else if (x - distance >= range.lower) {
        spot = generator.chance(0.5) ? x + distance : x - distance;
    }
    // A surface may be too short on both sides. On 0 to 100, a pet at 50 with a distance of 80
    // gets -30, which becomes 0.
    spot = clamped(spot, range);
    prey = spot;
    face(spot);
    const double startle = setup_.durations.startle;
    // With no startle duration the pet idles instead, and the 0.6 minimum keeps a visible pause
    // before the hunt.
    perform(startle > 0 ? PetState::startle : PetState::idle, std::max(0.6, startle), now,
            arrival::Hunt{hunt::Prowl{0}});
    ++pose_.replay;
}

// Does not ask whether the pet is idle or on the ground; callers must do so. Without a target it
// returns false and changes nothing.
bool BehaviorEngine::headForFirstLedge(double now, const World& world) {
    const auto targets = climbTargets(world);
    if (targets.empty()) return false;
    lastAdvance = now;
    const ClimbTarget& first = targets.front();
    walk(climbJourney(clamped(pose_.position.x, first.start), first.surface));
    return true;
}

// Needs only a pet on the floor, whereas the overload that takes a point also insists on an idle
// one.
bool BehaviorEngine::climb(double now, const World& world) {
    if (isAirborne() || isDragged() || onPlatform_) return false;
    return headForFirstLedge(now, world);
}

bool BehaviorEngine::askForBreak(double cursorX, double now, const World& world) {
    if (!isIdle() || now < lovedUntil) return false;
    lastAdvance = now;
    // Clamped first, so that the travel time below is worked out for the distance the pet will
    // really run.
    const double target = clampToSurface(world, cursorX);
    // The badge lasts the run to the pointer and then the nudge itself.
    nudgesUntil =
        now + std::fabs(target - pose_.position.x) / setup_.config.runSpeed + setup_.config.breakNudgeDuration;
    pose_.asksForBreak = true;
    walk(Journey{target, Gait::run, arrival::Trick{}});
    return true;
}

void BehaviorEngine::watchWork(double now, const World& world) {
    // The old deadline must be read before it is replaced: it tells a fresh spell of watching from
    // one already going on.
    const double earlier = watchesUntil;
    watchesUntil = now + setup_.config.watchLinger;
    if (!isIdle() || now < lovedUntil || pose_.state == PetState::sleep) return;
    if (const auto* posing = std::get_if<activity::Posing>(&activity);
        posing && (pose_.state == PetState::sit || pose_.state == PetState::perch)) {
        // Extends the sitting pose but never shortens it if it was due to last longer.
        activity = activity::Posing{std::max(posing->until, watchesUntil)};
        return;
    }
    // Still within the earlier spell, so repeated calls do not send the pet climbing or reset its
    // rest again.
    if (now < earlier) return;
    // A pet likes to watch from up high, so it climbs first when it can.
    if (!onPlatform_ && headForFirstLedge(now, world)) return;
    rest(now);
}

bool BehaviorEngine::begForFood(double cursorX, double now) {
    if (!isIdle() || now < lovedUntil) return false;
    face(cursorX);
    perform(PetState::react, setup_.durations.react, now, arrival::Admire{});
    ++pose_.replay;
    return true;
}

bool BehaviorEngine::investigate(const Surface& edge, double now, const World& world) {
    if (!isIdle() || onPlatform_ || now < lovedUntil || now < watchesUntil) return false;
    lastAdvance = now;
    const double x = pose_.position.x;
    const ClosedRange<double> ends = edge.xRange;
    const double bhw = setup_.bodyHalfWidth;
    // Aims half a body inside the nearer end. For an edge from 200 to 600, a pet at 250 with a
    // half width of 20 goes to 220.
    const double nearEnd = std::fabs(ends.lower - x) <= std::fabs(ends.upper - x) ? ends.lower + bhw : ends.upper - bhw;
    // The goal is held to the floor segment under the pet, so it inspects the ledge from below.
    walk(Journey{clamped(nearEnd, world.groundAt(x).xRange), Gait::walk, arrival::Inspect{edge}});
    return true;
}

}  // namespace pelto
