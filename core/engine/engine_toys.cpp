// The eight toys: the played steps of the box, post, cushion, catnip and piano,
// the fishbowl scene, and the butterfly and balloon pursuits.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

namespace {

// The switch has no default, so a compiler can warn when a new toy is missing here. The return
// after it covers a value outside the enum.
Prop::Kind propOf(Plaything toy) {
    switch (toy) {
        case Plaything::box: return Prop::Kind::box;
        case Plaything::post: return Prop::Kind::post;
        case Plaything::butterfly: return Prop::Kind::butterfly;
        case Plaything::cushion: return Prop::Kind::cushion;
        case Plaything::catnip: return Prop::Kind::catnip;
        case Plaything::piano: return Prop::Kind::piano;
        case Plaything::fishbowl: return Prop::Kind::fishbowl;
        case Plaything::balloon: return Prop::Kind::balloon;
    }
    return Prop::Kind::box;
}

// Also false when there is no prop at all. The played steps use it to check that their toy is
// still out and rest if it is not.
bool isOneOf(const std::optional<Prop>& prop, Prop::Kind kind) { return prop && prop->kind == kind; }

}  // namespace

// Built afresh on every read, so the drawn lengths (box, cushion) are drawn each
// time a step looks at the list.
std::vector<BehaviorEngine::ToyEntry> BehaviorEngine::toySteps(Plaything toy) {
    switch (toy) {
        case Plaything::box: return {{PetState::sit, generator.inRange(ClosedRange<double>{8, 12})}};
        // The trick is held for 2.5 times its clip length, hence the flag that lets it repeat.
        case Plaything::post:
            return {{PetState::trick, 2.5 * setup_.durations.trick, true},
                    {PetState::stretch, setup_.durations.stretch}};
        case Plaything::cushion: {
            std::vector<ToyEntry> steps;
            // Without a yawn clip the sleep becomes entry 0 instead of 1. That is harmless to
            // enjoyStep, which goes by place in the list and not by pose.
            if (setup_.durations.yawn > 0) steps.push_back({PetState::yawn, setup_.durations.yawn});
            steps.push_back({PetState::sleep, generator.inRange(ClosedRange<double>{25, 40})});
            return steps;
        }
        case Plaything::catnip: return {{PetState::sniff, 2.5}, {PetState::bellyUp, 4.5, false, true}};
        case Plaything::piano:
            return {{PetState::sit, 1.2}, {PetState::pat, 5.0, true, false, true}, {PetState::sit, 2.5}};
        // These three have no list: the fishbowl runs through fishingStep, the other two through
        // pursuitStep.
        case Plaything::butterfly:
        case Plaything::fishbowl:
        case Plaything::balloon: return {};
    }
    return {};
}

// Sets out a toy and starts its scene, either with a walk to the toy or with a pursuit. While the
// pet is in the air or dragged it returns false and changes nothing.
bool BehaviorEngine::play(Plaything toy, double now, const World& world) {
    if (isAirborne() || isDragged()) return false;
    lastAdvance = now;
    // What the pet was doing before is dropped first: a journey waiting for a landing, the toy's
    // end time and the old props.
    afterLanding.reset();
    toyUntil = 0;
    clearProps();

    const ClosedRange<double> range = currentSurface(world).xRange;
    const Point at = pose_.position;
    const double put = setup_.bodyHalfWidth * setup_.config.playDistance;
    double k = pose_.facingRight ? 1 : -1;
    // The toy goes in front of the pet, or behind it when there is no floor ahead. On a surface
    // from 0 to 1000, a pet at 950 facing right with a distance of 80 would need 1030, so the toy
    // goes to 870. The clamp below covers a surface with no room on either side.
    if (!range.contains(at.x + put * k)) k = -k;
    const double spot = clamped(at.x + put * k, range);
    // Both stopping points are counted back from the toy toward the pet: this one leaves the
    // length of a hop, the next one the reach for playing.
    const double hopFrom = clamped(spot - setup_.bodyHalfWidth * setup_.config.hopDistance * k, range);
    const double playFrom = clamped(spot - setup_.bodyHalfWidth * setup_.config.playReach * k, range);

    switch (toy) {
        case Plaything::box:
        case Plaything::cushion:
            // Set out before the walk, because the steps that follow look for this prop and give
            // up without it.
            pose_.prop = Prop{propOf(toy), {spot, at.y}};
            walk(Journey{hopFrom, Gait::walk, arrival::Play{play::HopIn{toy}}});
            break;
        case Plaything::post:
        case Plaything::catnip:
        case Plaything::piano:
            pose_.prop = Prop{propOf(toy), {spot, at.y}};
            walk(Journey{playFrom, Gait::walk, arrival::Play{play::Enjoy{toy, 0}}});
            break;
        case Plaything::fishbowl:
            // The bowl is kept among the extra props because fishingStep needs the main prop for
            // the splash and the fish while the bowl stands there.
            pose_.extraProps = {Prop{Prop::Kind::fishbowl, {spot, at.y}}};
            walk(Journey{playFrom, Gait::walk, arrival::Play{play::Fishing{0}}});
            break;
        case Plaything::butterfly: {
            flutterDirection = k;
            const Point hover{at.x + 0.25 * setup_.bodyHalfWidth * k, at.y + 1.95 * setup_.bodyHalfWidth};
            // The flight starts in phase 0 at the hover point. butterflyStep works from this
            // record, so a leftover one from an earlier flight must not remain.
            flutter = Flutter{0, now, hover};
            activity = activity::Pursuing{toy, now, hover};
            pose_.state = PetState::trick;
            pose_.repeats = false;
            pose_.facingRight = k > 0;
            break;
        }
        case Plaything::balloon:
            // No prop is set here; pursuitStep works out the balloon's place from this start time
            // and puts it on show.
            activity = activity::Pursuing{toy, now, {spot, at.y}};
            pose_.state = PetState::sit;
            pose_.repeats = false;
            pose_.facingRight = k > 0;
            break;
    }
    return true;
}

// Carries a toy scene on from the point where a walk, hop or timed pose has ended. Each branch
// starts the next part and passes on what comes after it.
void BehaviorEngine::playStep(const PlayStep& step, double now, const World& world) {
    const ClosedRange<double> range = currentSurface(world).xRange;
    const Point at = pose_.position;
    // The hop stays on the surface where it began, so the pet lands on the edge when it is on a
    // platform and on the floor otherwise.
    const Landing hopLanding = onPlatform_ ? Landing{landing::Edge{}} : Landing{landing::Floor{}};

    if (const auto* hopIn = std::get_if<play::HopIn>(&step)) {
        if (!isOneOf(pose_.prop, propOf(hopIn->toy))) {
            rest(now);
            return;
        }
        // In the box the pet sits a little left of the middle, and enjoyStep turns it to the right
        // there. On the cushion it lands in the middle.
        const double seat = hopIn->toy == Plaything::box ? setup_.bodyHalfWidth * setup_.config.boxSeat : 0;
        const double hopX = clamped(pose_.prop->position.x - seat, range);
        // The jump takes no arrival of its own, so the play that follows it is left here for after
        // the landing.
        afterLanding = Journey{hopX, Gait::walk, arrival::Play{play::Enjoy{hopIn->toy, 0}}};
        startJump({hopX, at.y}, hopLanding, now);
    } else if (const auto* enjoy = std::get_if<play::Enjoy>(&step)) {
        enjoyStep(enjoy->toy, enjoy->step, now, world);
    } else if (const auto* fishing = std::get_if<play::Fishing>(&step)) {
        fishingStep(fishing->step, now, world);
    } else if (std::holds_alternative<play::Pop>(step)) {
        pose_.prop.reset();
        const double startle = setup_.durations.startle;
        // A pack without a startle clip shows the reaction instead. The fright lasts at least 0.6
        // seconds, or the whole clip if that is longer.
        perform(startle > 0 ? PetState::startle : PetState::react, std::max(0.6, startle), now,
                arrival::Play{play::Compose{}});
        ++pose_.replay;
    } else {  // compose: a wash to get over the fright
        if (setup_.config.composureDuration > 0) {
            perform(PetState::standwash, setup_.config.composureDuration, now, arrival::Rest{});
        } else {
            rest(now);
        }
    }
}

// Plays one entry of the toy's list and asks to come back with the next number. Once the list is
// used up, catnip ends in a zoom, the box in a hop out, and the others in a rest.
void BehaviorEngine::enjoyStep(Plaything toy, int step, double now, const World& world) {
    if (!isOneOf(pose_.prop, propOf(toy))) {
        rest(now);
        return;
    }
    if (toy == Plaything::box) {
        pose_.facingRight = true;
        pose_.plain = true;
    } else if (toy == Plaything::cushion) {
        pose_.plain = true;
    } else {
        face(pose_.prop->position.x);
    }
    // Switched off before each entry, so the piano falls silent as soon as its middle step is
    // over.
    pose_.music = false;
    const std::vector<ToyEntry> steps = toySteps(toy);
    if (step >= 0 && static_cast<std::size_t>(step) < steps.size()) {
        const ToyEntry& entry = steps[static_cast<std::size_t>(step)];
        perform(entry.state, entry.duration, now, arrival::Play{play::Enjoy{toy, step + 1}});
        pose_.repeats = entry.repeats;
        pose_.music = entry.music;
        // The hearts get the same end time as the step that brings them.
        if (entry.hearts) lovedUntil = now + entry.duration;
        return;
    }
    if (toy == Plaything::catnip) {
        pose_.prop.reset();
        zoomRun(2, now, world);
    } else if (toy == Plaything::box) {
        const ClosedRange<double> range = currentSurface(world).xRange;
        const double x = pose_.position.x;
        const double hop = setup_.bodyHalfWidth * setup_.config.hopDistance;
        // Hops out to the right if a full hop fits, otherwise to the left. With a hop of 60 on a
        // surface ending at 1000, a pet at 400 lands at 460 and one at 970 lands at 910.
        const double landingX = clamped(range.upper - x >= hop ? x + hop : x - hop, range);
        // Nothing is to follow this landing, so no journey may be left waiting for it.
        afterLanding.reset();
        startJump({landingX, pose_.position.y}, onPlatform_ ? Landing{landing::Edge{}} : Landing{landing::Floor{}},
                  now);
    } else {
        rest(now);
    }
}

// Plays the fishbowl scene by number: look, splash, the fish leaping out, the walk to it, a sniff,
// the way back and the fish's return to the bowl. The bowl must be the first extra prop, and its
// kind shows whether the fish is in it. If it is gone, the pet rests.
void BehaviorEngine::fishingStep(int step, double now, const World& world) {
    const auto& props = pose_.extraProps;
    if (props.empty() ||
        (props.front().kind != Prop::Kind::fishbowl && props.front().kind != Prop::Kind::fishbowlEmpty)) {
        rest(now);
        return;
    }
    const ClosedRange<double> range = currentSurface(world).xRange;
    const Point bowl = pose_.extraProps.front().position;
    const Point fishAt{bowl.x, bowl.y + 0.6 * setup_.bodyHalfWidth};
    const double x = pose_.position.x;
    switch (step) {
        case 0:
            face(bowl.x);
            perform(PetState::sit, 2.5, now, arrival::Play{play::Fishing{1}});
            break;
        case 1:
            pose_.prop = Prop{Prop::Kind::splash, fishAt};
            perform(PetState::pat, 2.6, now, arrival::Play{play::Fishing{2}});
            pose_.repeats = true;
            break;
        case 2: {
            // The fish lands behind the pet, away from the bowl, or past the bowl
            // when there is no floor behind.
            const double away = x <= bowl.x ? -setup_.bodyHalfWidth : setup_.bodyHalfWidth;
            // With a half width of 40, the pet at 60 and the bowl at 100, the fish would land at
            // -36. If that is off the surface it lands past the bowl, at 172.
            double landingX = x + 2.4 * away;
            if (!range.contains(landingX)) landingX = clamped(bowl.x - 1.8 * away, range);
            // The bowl turns empty in the same step in which the fish replaces the splash as the
            // main prop, so the fish is shown once.
            pose_.extraProps.front().kind = Prop::Kind::fishbowlEmpty;
            pose_.prop = Prop{Prop::Kind::fish, fishAt};
            // Bone flights carry an index into the extra props; this one has none, as the fish is
            // the main prop.
            propFlights.push_back(
                Flight{std::nullopt, fishAt, {landingX, pose_.position.y}, now, 0.8, 1.5 * setup_.bodyHalfWidth});
            // Steps 3 and 4 find the fish by this landing place.
            prey = landingX;
            const double startle = setup_.durations.startle;
            // At least 0.9 seconds, a little more than the fish's flight of 0.8, so it has landed
            // when the pet sets off toward it.
            perform(startle > 0 ? PetState::startle : PetState::react, std::max(0.9, startle), now,
                    arrival::Play{play::Fishing{3}});
            ++pose_.replay;
            break;
        }
        case 3: {
            face(prey);
            const double beside = 0.85 * setup_.bodyHalfWidth;
            walk(Journey{clamped(x <= prey ? prey - beside : prey + beside, range), Gait::walk,
                         arrival::Play{play::Fishing{4}}});
            break;
        }
        case 4:
            face(prey);
            perform(PetState::sniff, 1.3, now, arrival::Play{play::Fishing{5}});
            break;
        case 5: {
            const double reach = setup_.bodyHalfWidth * setup_.config.playReach;
            // Comes back to whichever side of the bowl the pet is on now, which is the far side if
            // the fish landed past the bowl.
            walk(Journey{clamped(x <= bowl.x ? bowl.x - reach : bowl.x + reach, range), Gait::carry,
                         arrival::Play{play::Fishing{6}}});
            break;
        }
        case 6:
            face(bowl.x);
            pose_.extraProps.front().kind = Prop::Kind::fishbowl;
            pose_.prop = Prop{Prop::Kind::splash, fishAt};
            perform(PetState::react, std::max(0.6, setup_.durations.react), now, arrival::Play{play::Fishing{7}});
            ++pose_.replay;
            break;
        default:
            // Step 7 ends here: the splash goes, and the bowl stays out while the pet sits.
            pose_.prop.reset();
            perform(PetState::sit, 2.5, now, arrival::Rest{});
            break;
    }
}

// Moves the balloon or the butterfly, and the pet after it, by one step. The balloon's place
// follows from the time since its start, so it does not depend on how long the steps are.
void BehaviorEngine::pursuitStep(const activity::Pursuing& pursuit, double now, double dt, const World& world) {
    const ClosedRange<double> range = currentSurface(world).xRange;
    if (pursuit.toy == Plaything::balloon) {
        const double t = now - pursuit.since;
        // Sinks from 5 half widths to 1.75 at 0.9 a second and then hangs there. After 2 seconds
        // it is at 3.2, and after about 3.6 seconds it is down.
        const double height = std::max(5.0 - 0.9 * t, 1.75);
        const double sway = std::sin(1.3 * t) * 0.25 * setup_.bodyHalfWidth;
        const double balloonX = clamped(pursuit.origin.x + sway, range);
        pose_.prop = Prop{Prop::Kind::balloon, {balloonX, pose_.position.y + height * setup_.bodyHalfWidth}};
        // The pet first gets below the balloon, then sits while it is still sinking, and jumps at
        // it when it is down. A sway out of reach sends the pet after it again.
        if (std::fabs(balloonX - pose_.position.x) > 0.5 * setup_.bodyHalfWidth) {
            pose_.state = PetState::stalk;
            move(balloonX, overStep(2 * setup_.config.stalkSpeed, dt));
        } else if (height > 1.75) {
            pose_.state = PetState::sit;
        } else {
            pose_.repeats = false;
            perform(PetState::trick, setup_.durations.trick, now, arrival::Play{play::Pop{}});
        }
        return;
    }
    butterflyStep(now, dt, range);
}

// Takes the butterfly through hovering, flying off, the leap and leaving. Time and starting point
// count from the beginning of the current phase, so handing the present place to the next phase
// keeps the path unbroken. The prop is set once at the end; the early returns skip that, or the
// butterfly would reappear after endButterfly.
void BehaviorEngine::butterflyStep(double now, double dt, const ClosedRange<double>& range) {
    const double t = now - flutter.since;
    const Point from = flutter.from;
    const double direction = flutterDirection;
    const double h = setup_.bodyHalfWidth;
    Point butterfly = from;
    switch (flutter.phase) {
        case 0:  // hovering over the pet's head
            butterfly = {from.x + std::sin(2.3 * t) * 0.15 * h, from.y + std::sin(5.0 * t) * 0.12 * h};
            pose_.state = PetState::trick;
            pose_.repeats = false;
            face(butterfly.x);
            if (t >= setup_.durations.trick + 0.4) flutter = Flutter{1, now, butterfly};
            break;
        case 1: {  // flying off, the pet running after it
            const double farthest = setup_.config.flutterReach * h;
            // The flight stops at its farthest point and the butterfly waits there. With a half
            // width of 40, a speed of 3 and a reach of 12, it covers 120 a second and stops at 480
            // after 4 seconds.
            const double drift = std::min(setup_.config.flutterSpeed * h * t, farthest);
            butterfly = {clamped(from.x + direction * drift, range), from.y + std::sin(4.0 * t) * 0.25 * h};
            face(butterfly.x);
            if (t < 0.35) {
                pose_.state = PetState::idle;
            } else if (std::fabs(butterfly.x - pose_.position.x) > 1.4 * h) {
                pose_.state = PetState::run;
                pose_.repeats = false;
                move(butterfly.x, overStep(setup_.config.runSpeed, dt));
            } else if (drift < farthest && range.contains(from.x + direction * (drift + 1))) {
                // The pet has caught up, but the butterfly still has distance and floor ahead. It
                // keeps the running pose without moving in this step, and the leap waits.
                pose_.state = PetState::run;
            } else {
                flutter = Flutter{2, now, butterfly};
                // Held fixed for the whole leap, because each step places the pet between this
                // point and the landing.
                leapFrom = pose_.position.x;
            }
            break;
        }
        case 2: {  // the leap
            const double f = std::min(t / 0.65, 1.0);
            const double landingX = clamped(from.x - 0.3 * direction * h, range);
            pose_.state = PetState::jump;
            pose_.repeats = false;
            pose_.position.x = leapFrom + f * (landingX - leapFrom);
            // The arc is zero at both ends and highest halfway, at 1.1 half widths, which is 44
            // for a half width of 40.
            lifted = 4.4 * h * f * (1 - f);
            // The height comes on top of the current y, so the recorded lift has to be taken off
            // again before the next step, or the heights would add up.
            pose_.position.y += lifted;
            butterfly = {from.x + t * 0.5 * direction * h, from.y + t * 1.7 * h};
            if (f >= 1) {
                flutter = Flutter{3, now, butterfly};
                // Normally the leap ends well before this time; a single long step can pass both
                // limits, and then the scene ends here.
                if (t >= 2.2) {
                    endButterfly(now);
                    return;
                }
            }
            break;
        }
        default: {  // gone
            butterfly = {from.x + t * 1.2 * direction * h, from.y + t * 2.2 * h};
            // The pet stands for the landing pause before it sits down and watches the butterfly
            // go.
            pose_.state = t >= setup_.config.landingPause ? PetState::sit : PetState::idle;
            face(butterfly.x);
            if (t >= 2.2) {
                endButterfly(now);
                return;
            }
            break;
        }
    }
    pose_.prop = Prop{Prop::Kind::butterfly, butterfly};
}

// Takes the butterfly away and lets the pet hold its pose for another 1.5 to 2.5 seconds.
void BehaviorEngine::endButterfly(double now) {
    pose_.prop.reset();
    activity = activity::Posing{now + generator.inRange(ClosedRange<double>{1.5, 2.5})};
}

}  // namespace pelto
