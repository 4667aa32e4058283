/*
 * Ties the pet to the surface under it and works out which edges it could get up to. The perch
 * remembers the platform edge last stood on and when it was seen, so that a moved window can be
 * told from a vanished one: the pet rides along with the first and falls from the second. For
 * climbing, each candidate edge is paired with a stretch of a base surface to start from, which
 * climbJourney turns into a walk ending in a mount.
 */
#include <algorithm>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// How long a ridden edge keeps the pet counted as riding after it last moved.
constexpr double kRideLinger = 0.6;

double width(const Surface& surface) { return surface.xRange.upper - surface.xRange.lower; }

struct MovedEdge {
    Surface edge;
    double distance = 0;
};

// The platform that `edge` (last seen at `seen`) has most likely moved to: one
// of nearly the same width whose left end lies no farther than the edge could
// have travelled at `rideSpeed`. None when the edge is still there unmoved.
std::optional<MovedEdge> findMovedEdge(const World& world, const Surface& edge, double seen, double now,
                                       double rideSpeed) {
    // All platforms are checked for an exact match first, so that a neighbour of equal width is
    // not taken for the edge having moved.
    for (const Surface& platform : world.platforms) {
        if (platform.y == edge.y && platform.xRange == edge.xRange) return std::nullopt;
    }
    // The floor of 1/60 leaves some reach even when both times are equal: at a ride speed of 3000
    // that is 50.
    const double reach = std::max(1.0 / 60.0, now - seen) * rideSpeed;
    std::optional<MovedEdge> best;
    for (const Surface& candidate : world.platforms) {
        if (std::fabs(width(candidate) - width(edge)) >= 1) continue;
        const double d = std::hypot(candidate.xRange.lower - edge.xRange.lower, candidate.y - edge.y);
        // A zero distance means the left end stayed put and only the width changed slightly, which
        // is not a move.
        if (d > 0 && d <= reach && (!best || d < best->distance)) best = MovedEdge{candidate, d};
    }
    return best;
}

}  // namespace

// Falls back to the ground below when the platform is no longer found at the pet's position, so
// callers get a surface either way.
Surface BehaviorEngine::currentSurface(const World& world) const {
    if (onPlatform_) {
        if (auto platform = world.platformAt(pose_.position)) return *platform;
    }
    return world.groundAt(pose_.position.x);
}

double BehaviorEngine::clampToSurface(const World& world, double x) const {
    if (onPlatform_) return clamped(x, currentSurface(world).xRange);
    return clamped(x, world.groundAt(x).xRange);
}

// Gives the height at which the pet grabs the wall, or nothing if it can't. With a half width of
// 20, a reach of 60, a climb height of 40, a base height of 0 and a wall from 30 to 100, the start
// is 30: within reach, and 30 + 40 still fits below 100.
std::optional<double> BehaviorEngine::climbStart(const Surface& surface, double x, double baseHeight) const {
    if (!setup_.climbHeight || !surface.base || !surface.xRange.contains(x)) return std::nullopt;
    const double reach = setup_.bodyHalfWidth * setup_.config.jumpReach;
    const double start = std::max(*surface.base, baseHeight + 0.5 * setup_.bodyHalfWidth);
    if (start - baseHeight <= reach && surface.y >= start + *setup_.climbHeight) return start;
    return std::nullopt;
}

std::vector<BehaviorEngine::ClimbTarget> BehaviorEngine::climbTargets(const World& world) const {
    const Surface current = currentSurface(world);
    // The current surface comes first and the search stops at the first base that works, so it is
    // preferred over the home surfaces.
    std::vector<Surface> bases{current};
    if (!onPlatform_) {
        const auto home = world.home();
        bases.insert(bases.end(), home.begin(), home.end());
    }
    const double reach = setup_.bodyHalfWidth * setup_.config.jumpReach;
    const double x = pose_.position.x;

    // The x range on `base` from which the pet gets up to `top`, if any.
    auto reachable = [&](const Surface& base, const Surface& top) -> std::optional<ClosedRange<double>> {
        const double dy = std::fabs(top.y - base.y);
        const double lower = std::max(base.xRange.lower, top.xRange.lower);
        const double upper = std::min(base.xRange.upper, top.xRange.upper);
        const bool overlap = lower <= upper;
        if (dy <= reach) {
            if (overlap) return ClosedRange<double>{lower, upper};
            const bool leftOfTop = base.xRange.upper < top.xRange.lower;
            const double end = leftOfTop ? base.xRange.upper : base.xRange.lower;
            const double gap = leftOfTop ? top.xRange.lower - end : end - top.xRange.upper;
            // Side by side, only the base's near end will do. A base from 0 to 100 and a top from
            // 130 to 200 leave a gap of 30, jumped from 100 if the reach allows.
            if (gap <= reach) return ClosedRange<double>{end, end};
            return std::nullopt;
        }
        if (!overlap) return std::nullopt;
        // Too high for a jump, so the wall has to be climbed. Only the end of the overlap nearer
        // to the pet is tried.
        const double end = std::fabs(lower - x) <= std::fabs(upper - x) ? lower : upper;
        if (climbStart(top, end, base.y)) return ClosedRange<double>{end, end};
        return std::nullopt;
    };

    std::vector<ClimbTarget> targets;
    for (const Surface& top : world.climbable) {
        if (top == current) continue;
        for (const Surface& base : bases) {
            if (auto start = reachable(base, top)) {
                targets.push_back(ClimbTarget{*start, top});
                break;
            }
        }
    }
    return targets;
}

// The start may lie beside the target, so the mount point is clamped: a start at 100 for an edge
// from 130 to 200 mounts at 130.
Journey BehaviorEngine::climbJourney(double startX, const Surface& target) const {
    return Journey{startX, Gait::walk, arrival::Mount{Point{clamped(startX, target.xRange), target.y}}};
}

void BehaviorEngine::keepOnSurface(const World& world, double now) {
    if (isAirborne() || isDragged()) {
        // Forgetting the perch here keeps a later landing from being compared with an edge the pet
        // has already left.
        perch.reset();
        return;
    }
    Point& at = pose_.position;
    if (onPlatform_) {
        const auto platform = world.platformAt(at);
        if (perch && (!platform || *platform != perch->edge)) {
            if (auto moved = findMovedEdge(world, perch->edge, perch->seen, now, setup_.config.rideSpeed)) {
                const Surface& edge = moved->edge;
                // Keeps the pet's offset from the left end: at 150 on an edge that moved from 100
                // to 130, it ends up at 180.
                at.x = clamped(at.x + edge.xRange.lower - perch->edge.xRange.lower, edge.xRange);
                at.y = edge.y;
                perch = Perch{edge, now};
                // Shifts shorter than 2 still carry the pet along but don't count as riding.
                if (moved->distance >= 2) {
                    ridesUntil = now + kRideLinger;
                    if (isIdle() && now >= lovedUntil && setup_.config.wiggleDuration > 0) {
                        activity = activity::Posing{now + kRideLinger};
                        pose_.state = PetState::wiggle;
                    }
                }
                return;
            }
        }
        if (platform) {
            at.y = platform->y;
            perch = Perch{*platform, now};
            return;
        }
        perch.reset();
        // Tells land that the ledge was lost, which can make the pet compose itself once it is
        // down.
        tumbled = true;
        fall();
        return;
    }
    perch.reset();
    const Surface ground = world.groundAt(at.x);
    at.x = clamped(at.x, ground.xRange);
    // This also lifts a pet that is below the ground by any amount, not just one within 0.5 of it.
    if (at.y <= ground.y + 0.5) {
        at.y = ground.y;
        return;
    }
    const bool ledgeAtHeight = std::any_of(world.ground.begin(), world.ground.end(),
                                           [&](const Surface& s) { return std::fabs(s.y - at.y) < 0.5; });
    if (ledgeAtHeight) {
        // Ran past the end of its ledge: it drops off from its height.
        fall();
    } else {
        // The ground it stood on is gone altogether (the Dock hid): put it down at once.
        at.y = ground.y;
    }
}

// Turns a plain sit into a perch on platforms that have a base; a box or cushion keeps the sit.
void BehaviorEngine::perchFixUp(const World& world) {
    if (pose_.prop && (pose_.prop->kind == Prop::Kind::box || pose_.prop->kind == Prop::Kind::cushion)) return;
    if (pose_.state != PetState::sit || !onPlatform_) return;
    const auto platform = world.platformAt(pose_.position);
    if (platform && platform->base) pose_.state = PetState::perch;
}

}  // namespace pelto
