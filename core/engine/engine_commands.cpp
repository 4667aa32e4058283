// The seventeen menu commands.

#include "core/engine/behavior_engine.hpp"

namespace pelto {

// A true answer means the setup and world allow the command, not that it can start now: perform()
// still refuses while the pet is airborne or dragged. Yawn, knead and peek need a duration above
// zero.
bool BehaviorEngine::accepts(Command command, const World& world) const {
    switch (command) {
        case Command::yawn: return setup_.durations.yawn > 0;
        case Command::knead: return setup_.config.kneadDuration > 0;
        case Command::peek: return setup_.durations.peek > 0;
        case Command::gift: return setup_.config.bringsGift;
        // From the floor a knock needs a ledge to climb to, so with no climb target it is refused
        // before any state changes.
        case Command::knock: return onPlatform_ || !climbTargets(world).empty();
        case Command::sit:
        case Command::groom:
        case Command::stretch:
        case Command::rollOver:
        case Command::nap:
        case Command::walk:
        case Command::zoom:
        case Command::sniff:
        case Command::hunt:
        case Command::spook:
        case Command::greet:
        case Command::tapWindow: return true;
    }
    return false;
}

// Starts a command at once, replacing whatever the pet was doing. Both refusals come before the
// first assignment, so a false result leaves the running activity, the props and any pending
// landing as they were.
bool BehaviorEngine::perform(Command command, double cursorX, double now, const World& world) {
    if (!accepts(command, world)) return false;
    if (isAirborne() || isDragged()) return false;
    lastAdvance = now;
    // A journey waiting for a landing belongs to the activity being replaced. Left in place, it
    // could be taken up after some later jump.
    afterLanding.reset();
    clearProps();

    // Sets the end time and the state but leaves pose_.repeats alone, which is why rollOver clears
    // that flag itself afterwards.
    const auto poseFor = [&](PetState state, double duration) {
        activity = activity::Posing{now + duration};
        pose_.state = state;
    };
    switch (command) {
        case Command::sit: poseFor(PetState::sit, generator.inRange(setup_.config.sitDuration)); break;
        case Command::groom: poseFor(PetState::groom, generator.inRange(setup_.config.groomDuration)); break;
        case Command::stretch: perform(PetState::stretch, setup_.durations.stretch, now, arrival::Rest{}); break;
        case Command::yawn: perform(PetState::yawn, setup_.durations.yawn, now, arrival::Rest{}); break;
        case Command::rollOver:
            poseFor(PetState::bellyUp, setup_.config.begDuration);
            pose_.repeats = false;
            break;
        case Command::knead: perform(PetState::knead, setup_.config.kneadDuration, now, arrival::Rest{}); break;
        case Command::nap: nap(now); break;
        case Command::walk:
            walk(Journey{respectingPersonalSpace(strollTarget(world), world), Gait::walk, arrival::Rest{}});
            break;
        // The cast drops the fraction of the drawn lap count, so a draw of 2.9 gives 2 laps.
        case Command::zoom: zoomRun(static_cast<int>(generator.inRange(setup_.config.zoomLaps)), now, world); break;
        case Command::sniff: perform(PetState::sniff, setup_.config.sniffDuration, now, arrival::Rest{}); break;
        case Command::peek: perform(PetState::peek, setup_.durations.peek, now, arrival::Rest{}); break;
        case Command::gift:
            // The pointer may be anywhere on the screen; clamping keeps the delivery on the
            // surface the pet stands on.
            walk(Journey{clamped(cursorX, currentSurface(world).xRange), Gait::carry, arrival::DropGift{}});
            break;
        case Command::hunt: startHunt(now, world); break;
        case Command::knock:
            if (onPlatform_) {
                // Already on a ledge, the pet has nowhere to walk, so the arrival is run directly,
                // as if a journey had just ended.
                arrive(arrival::Hunt{hunt::Knock{}}, now, world);
            } else {
                // The knock follows the climb: the landing on the ledge reads the flag.
                knocksAfterClimb = true;
                // accepts() has already found a climb target in this world, so the flag set above
                // is matched by a climb.
                headForFirstLedge(now, world);
            }
            break;
        case Command::spook: spook(now, world); break;
        case Command::greet:
            activity = activity::Stretching{now + setup_.durations.stretch, Greeting::rub};
            pose_.state = PetState::stretch;
            pose_.repeats = false;
            break;
        case Command::tapWindow:
            if (const auto wall = findWall(world, false)) {
                go(Journey{wall->spot, Gait::walk, arrival::Tap{wall->wall, wall->up}}, world, now);
            } else {
                // Without a wall to tap the pet reacts where it stands, and the command still
                // counts as performed.
                react(PetState::react, setup_.durations.react, now);
            }
            break;
    }
    return true;
}

}  // namespace pelto
