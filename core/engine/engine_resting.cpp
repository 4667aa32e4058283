/*
 * Decides what a pet does while it stays in one place, and how it starts something new. The two
 * step functions test their conditions in a fixed order and mostly return at the first that
 * applies, so that order is the priority. When a rest runs out, the weights of the possible
 * actions are worked out, one is drawn and started, often as a walk whose arrival says what
 * follows at its end. The searches for a retreat or a wall are const and just return a place;
 * their callers act on it.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// A friend this much closer than the personal space makes a pet step away.
constexpr double kCrowdedShare = 0.92;

// True when a window earlier in the list contains the point. findWall uses it to drop a spot
// covered by such a window, so earlier windows take precedence. The window at index itself is not
// tested.
bool insideAnyBefore(const std::vector<Rect>& windows, std::size_t index, Point point) {
    for (std::size_t j = 0; j < index; ++j) {
        if (windows[j].contains(point)) return true;
    }
    return false;
}

}  // namespace

// Handles one step of a rest that lasts until the given time. Long user idleness outranks the
// rest, then come the pointer's arrival, a crowding friend and the deadline. The reactions to a
// lingering pointer and a passing friend stand last, so they happen while the rest is still
// running.
void BehaviorEngine::restingStep(double until, double now, const World& world, const Input& input,
                                 bool cursorNear) {
    const Point at = pose_.position;
    const Point cursor = input.cursor;
    if (input.userIdle >= setup_.config.sleepAfter) {
        goToBed(world);
        return;
    }
    // The pointer arrives: one chance per arrival to go after it.
    if (cursorNear && !cursorWasNear && generator.chance(setup_.config.chaseChance)) {
        // A wiggle duration of zero skips the crouch and starts the chase at once. Both activities
        // hold an absolute end time, counted from now.
        if (setup_.config.wiggleDuration > 0) {
            activity = activity::Crouching{now + setup_.config.wiggleDuration};
            pose_.state = PetState::wiggle;
            pose_.facingRight = cursor.x >= at.x;
        } else {
            activity = activity::Chasing{now + setup_.config.chaseTimeout};
            pose_.state = PetState::run;
        }
        return;
    }
    // Tested before the deadline, so a crowded pet steps away first instead of starting a new
    // action right beside its friend.
    if (const auto retreat = retreatChoice(world)) {
        startRetreat(*retreat, world, now);
        return;
    }
    if (now >= until) {
        chooseAction(world, now);
        return;
    }
    if (cursorNear) {
        pose_.facingRight = cursor.x >= at.x;
        // The pet turns to the pointer at once but does nothing more until the pointer has been
        // still for the linger delay.
        if (now - cursorStillSince < setup_.config.lingerDelay) return;
        // Once per stay: the next one needs the pointer to move.
        cursorStillSince = infinity;
        // The belly pose is the fallback when rubbing is switched off, and otherwise comes up with
        // the belly chance.
        if (setup_.config.rubDuration > 0 && !generator.chance(setup_.config.bellyChance)) {
            const double reach = setup_.config.rubReach * setup_.bodyHalfWidth;
            // Stops short of the pointer on the pet's own side. With the pointer at 300 and a
            // reach of 30, a pet at 200 goes to 270 and a pet at 400 goes to 330. The clamp keeps
            // it on its surface, while the arrival still carries the pointer's own x.
            const double spot = cursor.x >= at.x ? cursor.x - reach : cursor.x + reach;
            walk(Journey{clamped(spot, currentSurface(world).xRange), Gait::walk, arrival::Rub{cursor.x}});
        } else {
            activity = activity::Posing{now + setup_.config.begDuration};
            pose_.state = PetState::bellyUp;
        }
        return;
    }
    // A friend moving nearby on the same level is worth a look.
    if (friendPet && !friendPet->isStill && std::fabs(friendPet->position.y - at.y) < 0.5 &&
        std::fabs(friendPet->position.x - at.x) < 4 * setup_.bodyHalfWidth) {
        face(friendPet->position.x);
    }
}

// Handles one step of a held pose. Bedtime and the deadline apply whatever the pose is; giving
// way, teasing and turning to the pointer are kept for a sitting pet without hearts, so other
// poses run on undisturbed by them.
void BehaviorEngine::posingStep(double until, double now, const World& world, const Input& input,
                                bool cursorNear) {
    if (input.userIdle >= setup_.config.sleepAfter) {
        goToBed(world);
        return;
    }
    if (now >= until) {
        // Only the petted pose itself (its deadline is the last stroke plus the
        // petting time) counts the bout toward kneading.
        double petted = 0;
        // The comparison is exact, so the deadline must come from this same sum. With strokes from
        // 10 to 16 and a petting time of 4, a deadline of 20 counts 6 as petted, while a deadline
        // of 25 counts 0.
        if (petting && until == petting->last + setup_.config.petDuration) petted = petting->last - petting->since;
        // Cleared whether or not the bout counted, so that old strokes cannot add to a later pose.
        petting.reset();
        if (setup_.config.kneadDuration > 0 && petted >= setup_.config.kneadAfterPetting) {
            perform(PetState::knead, setup_.config.kneadDuration, now, arrival::Rest{});
        } else {
            rest(now);
        }
        return;
    }
    if (!isSitting() || pose_.hearts) return;
    // A sitting pet yields if it is the one that gives way and has no prop out. A resting pet has
    // no such gate: there a settled friend is reason enough for retreatChoice.
    if (setup_.givesWay && !pose_.prop) {
        if (const auto retreat = retreatChoice(world)) {
            startRetreat(*retreat, world, now);
            return;
        }
    }
    if (cursorTravel >= setup_.config.teaseDistance) {
        // Teased with the pointer, the pet chases it itself; nothing is drawn there.
        cursorTravel = 0;
        laserSide.reset();
        activity = activity::Laser{now + setup_.config.teaseDuration, false};
        return;
    }
    if (cursorNear) pose_.facingRight = input.cursor.x >= pose_.position.x;
}

// Sends the pet to the nearer end of its surface to sleep there. When a friend has a bed on the
// same level and within this surface, the pet lies down beside that bed instead.
void BehaviorEngine::goToBed(const World& world) {
    const Surface surface = currentSurface(world);
    const double lo = surface.xRange.lower;
    const double hi = surface.xRange.upper;
    const double x = pose_.position.x;
    // On a surface from 0 to 1000 a pet at 400 goes to 0. One at exactly 500 goes to 1000, as the
    // middle counts with the upper half.
    double bed = x < (lo + hi) * 0.5 ? lo : hi;
    clearProps();
    if (friendPet && friendPet->bedX && std::fabs(friendPet->position.y - pose_.position.y) < 0.5 &&
        surface.xRange.contains(*friendPet->bedX)) {
        const double friendBed = *friendPet->bedX;
        const double gap = (friendPet->bodyHalfWidth + setup_.bodyHalfWidth) * setup_.config.snuggleGap;
        bed = friendBed <= x ? friendBed + gap : friendBed - gap;
        // Mirrors the bed to the friend's other side when the pet's own side has no room. With the
        // friend's bed at 20, a gap of 60 and the pet at 10, the first try is -40 and the mirrored
        // one 80. The clamp covers a surface too short for either.
        if (!surface.xRange.contains(bed)) bed = clamped(2 * friendBed - bed, lo, hi);
    }
    walk(Journey{bed, Gait::walk, arrival::Sleep{}});
}

// Starts the next action after a rest. A climb or wall action that finds no target returns without
// touching the activity; the rest's deadline is then still past, so the next restingStep can draw
// again.
void BehaviorEngine::chooseAction(const World& world, double now) {
    const Point at = pose_.position;
    const Surface surface = currentSurface(world);

    // A toy mouse still lying on this surface may be hunted again first.
    if (pose_.prop && pose_.prop->kind == Prop::Kind::mouse && toyUntil > lastAdvance && propFlights.empty() &&
        std::fabs(pose_.prop->position.y - at.y) < 0.5 && surface.xRange.contains(pose_.prop->position.x)) {
        // On a miss the code goes on to the ordinary draw and leaves the mouse lying, so it may be
        // tried again after a later rest.
        if (generator.chance(setup_.config.huntChance)) {
            prey = pose_.prop->position.x;
            const int bats = static_cast<int>(generator.inRange(setup_.config.huntRounds));
            arrive(arrival::Hunt{hunt::Prowl{bats}}, now, world);
            return;
        }
    }

    const auto offered = actionWeights(world, now);
    // The size must match that of actionWeights, and the order must stay the same, because the
    // index drawn from these weights is used to look up the action in offered.
    std::array<double, 14> weights{};
    std::transform(offered.begin(), offered.end(), weights.begin(), [](const auto& entry) { return entry.second; });
    const auto chosen = generator.weighted(weights);
    if (!chosen) {
        rest(now);
        return;
    }

    switch (offered[*chosen].first) {
        case Action::walk: {
            double target = respectingPersonalSpace(strollTarget(world), world);
            Gait gait = Gait::walk;
            if (setup_.config.stalkChance > 0 && generator.chance(setup_.config.stalkChance)) {
                // Limits a stalk to its reach on either side. From 500 with a reach of 120, a
                // target of 900 becomes 620.
                target = clamped(target, at.x - setup_.config.stalkReach, at.x + setup_.config.stalkReach);
                gait = Gait::stalk;
            }
            walk(Journey{target, gait, arrival::Rest{}});
            return;
        }
        case Action::sit:
            activity = activity::Posing{now + generator.inRange(setup_.config.sitDuration)};
            pose_.state = PetState::sit;
            return;
        case Action::groom:
            activity = activity::Posing{now + generator.inRange(setup_.config.groomDuration)};
            pose_.state = PetState::groom;
            return;
        case Action::idle:
            rest(now);
            return;
        case Action::climb: {
            const auto targets = climbTargets(world);
            // On a platform, jumping down is one more choice after the last climb target. With two
            // targets there are three choices, and pick 2 means down. A single choice is taken
            // without a draw.
            const std::size_t choices = targets.size() + (onPlatform_ ? 1 : 0);
            if (choices == 0) return;
            const std::size_t pick = choices >= 2 ? generator.index(choices) : 0;
            if (pick >= targets.size()) {
                jumpDown(world, now);
                return;
            }
            const double startX = generator.inRange(targets[pick].start);
            walk(climbJourney(startX, targets[pick].surface));
            return;
        }
        case Action::zoom:
            zoomRun(static_cast<int>(generator.inRange(setup_.config.zoomLaps)), now, world);
            return;
        case Action::peek:
            perform(PetState::peek, setup_.durations.peek, now, arrival::Rest{});
            return;
        case Action::rummage:
            // Stamped when the trip begins, so the cooldown in actionWeights counts from the start
            // of a rummage and not from its end.
            rummagedAt = now;
            startRummage(Gait::walk, now, world);
            return;
        case Action::hunt:
            startHunt(now, world);
            return;
        case Action::spook:
            spook(now, world);
            return;
        case Action::knock:
            arrive(arrival::Hunt{hunt::Knock{}}, now, world);
            return;
        case Action::nap:
            nap(now);
            return;
        case Action::toy:
            // The drawn index is cast straight to the enum, so the values of Plaything must run
            // from 0 without gaps.
            play(static_cast<Plaything>(generator.index(caseCount<Plaything>())), now, world);
            return;
        case Action::wall:
            if (const auto wall = findWall(world, true)) {
                walk(Journey{wall->spot, Gait::walk, arrival::Tap{wall->wall, wall->up}});
            }
            return;
    }
}

// Lists the actions with their configured weights and gives weight 0 to those that cannot be done
// now, for want of the right level, a target, a clip length or an elapsed cooldown. They stay in
// the list so that its size is fixed.
std::array<std::pair<Action, double>, 14> BehaviorEngine::actionWeights(const World& world, double now) const {
    const bool ground = !onPlatform_;
    const bool climbOffered = onPlatform_ || !climbTargets(world).empty();
    // With the last rummage at 100 and a cooldown of 600, it is offered again from 700 on.
    const bool rummageOffered = ground && now >= rummagedAt + setup_.config.rummageCooldown;
    return {{
        {Action::walk, setup_.config.walkWeight},
        {Action::sit, setup_.config.sitWeight},
        {Action::groom, setup_.config.groomWeight},
        {Action::idle, setup_.config.idleWeight},
        {Action::climb, climbOffered ? setup_.config.climbWeight : 0},
        {Action::zoom, setup_.config.zoomWeight},
        {Action::peek, setup_.durations.peek > 0 ? setup_.config.peekWeight : 0},
        {Action::rummage, rummageOffered ? setup_.config.rummageWeight : 0},
        {Action::hunt, setup_.config.bringsGift && ground ? setup_.config.huntWeight : 0},
        {Action::knock, setup_.config.bringsGift && onPlatform_ ? setup_.config.knockWeight : 0},
        {Action::spook, setup_.durations.startle > 0 ? setup_.config.spookWeight : 0},
        {Action::nap, setup_.config.napWeight},
        {Action::toy, ground ? setup_.config.toyWeight : 0},
        {Action::wall, findWall(world, true) ? setup_.config.wallWeight : 0},
    }};
}

// Finds a way out when a still friend on the same level is too close. It tries the pet's own side,
// then the friend's far side, then down from a platform, and last the nearest edge of another
// ground segment. An empty result means no crowding or nowhere to go.
std::optional<BehaviorEngine::Retreat> BehaviorEngine::retreatChoice(const World& world) const {
    if (!friendPet) return std::nullopt;
    const Companion& other = *friendPet;
    const Point at = pose_.position;
    // Measured between the two centres. Half widths of 40 and 50 with a personal space of 1.2 give
    // 108. The pet moves once it is closer than 0.92 of that, about 99, but goes the full 108, so
    // a small shift does not set it off again.
    const double space = (other.bodyHalfWidth + setup_.bodyHalfWidth) * setup_.config.personalSpace;
    if (!other.isStill || std::fabs(other.position.y - at.y) >= 0.5 ||
        std::fabs(other.position.x - at.x) >= kCrowdedShare * space || !(other.isSettled || setup_.givesWay)) {
        return std::nullopt;
    }
    const Surface surface = currentSurface(world);
    const double ownSide = at.x >= other.position.x ? other.position.x + space : other.position.x - space;
    if (surface.xRange.contains(ownSide)) return retreat::Aside{ownSide};
    // Mirrors the spot at the friend. With the friend at 30, the pet at 10 and a space of 108,
    // ownSide is -78; if that is off the surface, 138 is tried.
    const double otherSide = 2 * other.position.x - ownSide;
    if (surface.xRange.contains(otherSide)) return retreat::Aside{otherSide};
    if (onPlatform_) return retreat::Down{};

    std::optional<double> best;
    for (const Surface& segment : world.home()) {
        if (segment == surface) continue;
        // Takes the edge that faces the pet's segment: the lower end of a segment to the right,
        // the upper end of one to the left.
        const double end = surface.xRange.upper < segment.xRange.lower ? segment.xRange.lower : segment.xRange.upper;
        if (!best || std::fabs(end - at.x) < std::fabs(*best - at.x)) best = end;
    }
    if (best) return retreat::Across{*best};
    return std::nullopt;
}

void BehaviorEngine::startRetreat(const Retreat& retreat, const World& world, double now) {
    if (const auto* aside = std::get_if<retreat::Aside>(&retreat)) {
        walk(Journey{aside->x, Gait::walk, arrival::Rest{}});
    } else if (const auto* across = std::get_if<retreat::Across>(&retreat)) {
        walk(Journey{across->x, Gait::walk, arrival::Rest{}});
    } else {
        jumpDown(world, now);
    }
}

// Finds the nearest spot from which the pet can touch a window, either at a side edge beside it or
// at a bottom edge overhead. Heights are measured from the ground at the pet's x, with y growing
// upward.
std::optional<BehaviorEngine::WallSpot> BehaviorEngine::findWall(const World& world, bool groundOnly) const {
    if (onPlatform_ && groundOnly) return std::nullopt;
    const double x = pose_.position.x;
    const Surface ground = world.groundAt(x);
    const auto& range = ground.xRange;
    const double h = setup_.bodyHalfWidth;
    const double reach = setup_.config.pawReach * h;

    std::optional<WallSpot> best;
    auto consider = [&](WallSpot candidate) {
        // The strict comparison keeps the earlier window when two spots are equally near.
        if (!best || std::fabs(candidate.spot - x) < std::fabs(best->spot - x)) best = candidate;
    };
    for (std::size_t i = 0; i < world.windows.size(); ++i) {
        const Rect& window = world.windows[i];
        // The side must cover the heights from 0.5 to 1.2 half widths above the ground. With a
        // half width of 40 and ground at 0, the window has to start at 20 or lower and reach 48 or
        // higher.
        if (window.minY() <= ground.y + 0.5 * h && window.maxY() >= ground.y + 1.2 * h) {
            for (const auto& [sideX, outward] : {std::pair{window.minX(), -1.0}, std::pair{window.maxX(), 1.0}}) {
                if (insideAnyBefore(world.windows, i, Point{sideX, ground.y + 0.5 * h})) continue;
                // Standing outside the window is tried first, and inside its span next. For a left
                // edge at 300 and a reach of 30 these are 270 and 330. The second value stored is
                // the edge itself.
                if (range.contains(sideX + outward * reach)) {
                    consider(WallSpot{sideX + outward * reach, sideX, false});
                } else if (range.contains(sideX - outward * reach)) {
                    consider(WallSpot{sideX - outward * reach, sideX, false});
                }
            }
        } else if (window.minY() >= ground.y + 0.9 * h && window.minY() <= ground.y + 1.9 * h &&
                   window.width() > h) {
            // Picks the point below the window nearest to the pet, half a half width in from
            // either end. The width test above keeps the two limits in order: a window from 100 to
            // 200 with a half width of 40 allows 120 to 180.
            const double spot = clamped(x, window.minX() + 0.5 * h, window.maxX() - 0.5 * h);
            if (range.contains(spot) && !insideAnyBefore(world.windows, i, Point{spot, window.minY()})) {
                consider(WallSpot{spot, spot, true});
            }
        }
    }
    return best;
}

}  // namespace pelto
