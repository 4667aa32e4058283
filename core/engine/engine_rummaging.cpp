// Rummaging in the Trash on the Dock, or in a bin of the pet's own when the
// screen has no Dock Trash.

#include <algorithm>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

// Starts a rummage at a run without asking for the cooldown or the weights that chooseAction goes
// by. A dragged pet is left as it is.
void BehaviorEngine::forceRummage(double now, const World& world) {
    if (isDragged()) return;
    lastAdvance = now;
    startRummage(Gait::run, now, world);
}

// Picks the place to dig and sends the pet to stand beside it. The digging point travels along in
// the arrival, while target is where the pet stops. At a Trash it stops on the left side; without
// one, a bin is set on the floor.
void BehaviorEngine::startRummage(Gait gait, double now, const World& world) {
    const double x = pose_.position.x;
    const Surface floor = world.groundAt(x);
    const double stand = setup_.bodyHalfWidth * setup_.config.swatReach;
    clearProps();
    Point spot;
    double target = 0;
    if (world.trash) {
        spot = *world.trash;
        target = clamped(spot.x - stand, world.groundAt(spot.x).xRange);
    } else {
        // The bin goes to the right if the full distance fits, otherwise to the left, and the pet
        // stops on the near side. From 100 with a distance of 150 and a stand of 40, the bin is at
        // 250 and the pet stops at 210.
        const bool toTheRight = x + setup_.config.bowlDistance <= floor.xRange.upper;
        const double away = setup_.config.bowlDistance;
        const double binX = clamped(toTheRight ? x + away : x - away, floor.xRange);
        pose_.bin = Point{binX, floor.y};
        target = clamped(toTheRight ? binX - stand : binX + stand, floor.xRange);
        spot = {binX, floor.y + setup_.bodyHalfWidth * setup_.config.binMouth};
    }
    go(Journey{target, gait, arrival::Rummage{rummage::Sniff{spot}}}, world, now);
}

// Draws landing place, speed and height for each bone, so that bones flung together do not fly
// alike. With a half width of 40 and a centre of 300 they land between 272 and 328, and at most 32
// past either end of the surface.
BehaviorEngine::Flight BehaviorEngine::boneFlight(std::size_t index, const BoneFling& fling, double now) {
    const double spread = generator.inRange(ClosedRange<double>{-0.7, 0.7});
    const double pace = generator.inRange(ClosedRange<double>{0.8, 1.2});
    const double hump = generator.inRange(ClosedRange<double>{0.6, 1.4});
    const double margin = 0.8 * setup_.bodyHalfWidth;
    const Point to{clamped(fling.behind + setup_.bodyHalfWidth * spread, fling.surface.xRange.lower - margin,
                           fling.surface.xRange.upper + margin),
                   fling.surface.y};
    // A bone that must climb out of a Trash below the surface gets half that rise
    // added to its hump.
    const double arc =
        0.5 * std::max(0.0, fling.surface.y - fling.from.y) + setup_.bodyHalfWidth * setup_.config.boneArc * hump;
    return Flight{index, fling.from, to, now, setup_.config.boneFlightDuration * pace, arc};
}

// Plays one step of the rummage and names the next as its arrival. The digging point is handed on
// until the bones fly; later steps no longer need it. The last step names no successor and just
// holds a pose until its deadline.
void BehaviorEngine::rummage(const RummageStep& step, double now, const World& world) {
    if (const auto* sniff = std::get_if<rummage::Sniff>(&step)) {
        face(sniff->at.x);
        perform(PetState::sniff, setup_.config.sniffDuration, now, arrival::Rummage{rummage::Pause{sniff->at}});
    } else if (const auto* pause = std::get_if<rummage::Pause>(&step)) {
        perform(PetState::idle, setup_.config.rummagePause, now, arrival::Rummage{rummage::Dig{pause->at}});
    } else if (const auto* dig = std::get_if<rummage::Dig>(&step)) {
        perform(PetState::swat, setup_.config.rummageDuration, now, arrival::Rummage{rummage::Unearth{dig->at}});
    } else if (const auto* unearth = std::get_if<rummage::Unearth>(&step)) {
        // The pose lasts as long as the slowest bone is in the air, so the pet turns to its find
        // after the bones have landed.
        const double longest = fling(unearth->at, now, world);
        perform(setup_.durations.startle > 0 ? PetState::startle : PetState::idle, longest, now,
                arrival::Rummage{rummage::FindBone{}});
    } else if (std::holds_alternative<rummage::FindBone>(step)) {
        if (!pose_.extraProps.empty()) face(pose_.extraProps.front().position.x);
        perform(PetState::react, setup_.durations.react, now, arrival::Rummage{rummage::SuggestEmptyTrash{}});
        ++pose_.replay;
    } else {  // suggestEmptyTrash
        activity = activity::Posing{now + setup_.config.trashTipDuration};
        pose_.state = PetState::standwash;
        // The same end time as the pose, so the tip does not outlast it.
        tipsUntil = now + setup_.config.trashTipDuration;
        pose_.suggestsEmptyTrash = true;
    }
}

// Launches a drawn number of bones at the same moment and returns the longest flight time, or 0
// when none was drawn.
double BehaviorEngine::fling(Point from, double now, const World& world) {
    // The pet faced the rummage point while sniffing, so "behind" is the far side
    // from the Trash.
    const double behind = pose_.position.x + (pose_.facingRight ? -1.1 : 1.1) * setup_.bodyHalfWidth;
    const BoneFling fling{currentSurface(world), from, behind};
    const std::int64_t count = generator.inRange(setup_.config.boneCount);
    std::vector<Flight> flights;
    double longest = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        flights.push_back(boneFlight(static_cast<std::size_t>(i), fling, now));
        longest = std::max(longest, flights.back().duration);
    }
    propFlights = std::move(flights);
    // There is one bone per flight, all starting at the digging point. A flight refers to its bone
    // by index, so both lists must keep the same length and order.
    pose_.extraProps.assign(propFlights.size(), Prop{Prop::Kind::fishBone, from});
    return longest;
}

}  // namespace pelto
