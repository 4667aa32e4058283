/*
 * Runs two pets and their duet through simulated hours of random user input and checks what must
 * hold after every beat. A single seed fixes the user's actions, the duet's choices and both pets,
 * so a run can be repeated exactly. Broken rules are gathered as text with their time instead of
 * being asserted inside the loop, and the scenes started plus the final positions form a trace by
 * which two runs are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/support/duet_harness.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/pet_invariants.hpp"

namespace pelto::testing {
namespace {

// A desk whose windows come and go: none, one or two random frames.
World shuffledDesk(Rng& rng) {
    std::vector<Rect> windows;
    const auto count = rng.inRange(ClosedRange<int>{0, 2});
    for (int i = 0; i < count; ++i) {
        const double x = rng.inRange(ClosedRange<double>{0, 1000});
        const double y = rng.inRange(ClosedRange<double>{120, 500});
        // Braced initialisers are evaluated left to right, so the width is drawn before the
        // height. As function arguments the order would be open, and a seed could give different
        // desks on different compilers.
        windows.push_back(
            Rect{x, y, rng.inRange(ClosedRange<double>{200, 600}), rng.inRange(ClosedRange<double>{80, 300})});
    }
    return deskWorld(windows);
}

struct SoakReport {
    std::string trace;
    std::vector<std::string> violations;
    std::size_t scenes = 0;
};

// Several simulated hours of two pets and their director, with the user
// handling, feeding and commanding the pets, going away, typing and moving
// windows at random.
SoakReport soak(std::uint64_t seed, double hours) {
    // The user, the duet and the pets draw from separate generators, so an additional draw in one
    // does not shift the numbers of the others.
    Rng events(seed);
    DuetOptions options;
    options.starts = {Point{200, 0}, Point{1300, 0}};
    options.rng = Rng(seed + 1);
    options.petSeeds = {seed + 2, seed + 3};
    options.configs = {BehaviorConfig{}, BehaviorConfig{}};
    for (auto& config : options.configs) config.bringsGift = true;
    options.traits = {Sociability{0.7, 0.8, 0.6, Sociability::Temper::roll}, Sociability{}};
    DuetHarness h(deskWorld(), options);
    h.duet.introduce(1);
    for (BehaviorEngine& pet : h.pets) inside(pet).setup.duetPoses = {PetState::lick, PetState::cuddle};

    SoakReport report;
    std::ostringstream trace;
    const auto violate = [&](const std::string& what) {
        // The cap keeps the report readable when one broken rule repeats on every beat.
        if (report.violations.size() < 10) report.violations.push_back(what + " at " + std::to_string(h.now));
    };
    std::array<PetInvariants, 2> invariants;
    std::array<std::int64_t, 2> replay{0, 0};
    std::optional<double> sceneSince;
    std::size_t seenStarts = 0;
    double awayUntil = 0;
    std::optional<int> dragging;
    const double end = h.now + hours * 3600;

    while (h.now < end) {
        // The stage beats fast while something moves and slower otherwise.
        const double beat = events.chance(0.5) ? kBeat : events.inRange(ClosedRange<double>{0.1, 1.0});
        // The user: mostly present, sometimes away for minutes, typing in spells.
        if (h.now >= awayUntil && events.chance(0.0004)) {
            awayUntil = h.now + events.inRange(ClosedRange<double>{60, 900});
        }
        // While away, the idle time grows from its last value, at most 20. An absence of 60
        // seconds thus stays well under the default sleepAfter of 300, while one of 900 passes it.
        h.input.userIdle = h.now < awayUntil ? h.input.userIdle + beat : events.inRange(ClosedRange<double>{0, 20});
        h.input.keyIdle = events.chance(0.3) ? events.inRange(ClosedRange<double>{0, 10}) : h.input.userIdle + 30;

        // A held pet takes up the user's whole turn, so no other action is drawn until it is let
        // go. At a chance of 0.1 per beat a drag lasts about ten beats.
        if (dragging) {
            BehaviorEngine& pet = h.pets[*dragging];
            if (events.chance(0.1)) {
                pet.endDrag(Velocity{events.inRange(ClosedRange<double>{-800, 800}), 0});
                dragging.reset();
            } else {
                pet.drag({events.inRange(ClosedRange<double>{100, 1300}), events.inRange(ClosedRange<double>{20, 600})},
                         h.world);
            }
        } else if (h.now >= awayUntil && events.chance(0.006)) {
            const int i = static_cast<int>(events.index(2));
            BehaviorEngine& pet = h.pets[i];
            // The draw gives 0 to 13. The value 9 has no case of its own and reaches the default,
            // which asks for a random scene.
            switch (events.index(14)) {
                case 0: pet.click(h.now); break;
                case 1: pet.trick(h.now); break;
                case 2: pet.pet(h.now); break;
                case 3: pet.tickle(h.now); break;
                case 4:
                    if (!pet.isAirborne()) {
                        pet.beginDrag();
                        dragging = i;
                    }
                    break;
                case 5: pet.comeHere(events.inRange(ClosedRange<double>{50, 1390}), h.now, h.world); break;
                case 6: pet.sleepNow(h.now); break;
                case 7: pet.wake(h.now); break;
                case 10: pet.feed(h.now, h.world); break;
                case 11: pet.throwBall({pet.pose().position.x, 300}, h.now, h.world); break;
                case 12: pet.perform(allCases<Command>()[events.index(17)], 700, h.now, h.world); break;
                case 13: pet.play(allCases<Plaything>()[events.index(8)], h.now, h.world); break;
                case 8: h.duet.joinBreak(i, pet.pose().position.x, h.now, h.pets[0], h.pets[1], h.worlds()); break;
                default:
                    // 25 is the number of scenes; a scene added to the enum stays out of the soak
                    // until this bound grows. The request may be refused, which is fine here.
                    h.play(allCases<DuetScene>()[events.index(25)], i);
                    break;
            }
        }
        if (events.chance(0.002)) h.world = shuffledDesk(events);

        h.now += beat - kBeat;  // step() adds the rest
        h.step();

        // What must hold after every beat: each pet's own invariants, and the scene's.
        for (int i = 0; i < 2; ++i) {
            const BehaviorEngine& pet = h.pets[i];
            for (const std::string& what : invariants[i].check(pet, h.world, h.now)) {
                violate("pet " + std::to_string(i) + " " + what);
            }
            // The replay number may stand still between beats but must not fall.
            if (pet.pose().replay < replay[i]) violate("replay went back");
            replay[i] = pet.pose().replay;
            if (!h.duet.scene() && pet.cueProgress() != CueProgress::none) violate("a cue outlived its scene");
        }
        if (h.duet.scene()) {
            // One scene can end and the next begin within the same step, so the scene never looks
            // empty in between. The grown count of starts reveals this and restarts the clock.
            if (h.started.size() != seenStarts || !sceneSince) sceneSince = h.now;
            // The extra second covers the longest beat: a scene seen at 299.9 may next be looked
            // at only at 300.9.
            if (h.now - *sceneSince > h.duet.config.timeout + 1.0) violate("a scene outlived its time-out");
            // The comparison works both ways: a layered scene must name a front pet, and a scene
            // without layers must not.
            if (h.duet.front().has_value() != isLayered(*h.duet.scene())) violate("front pet without layers");
        } else {
            sceneSince.reset();
            if (h.duet.front()) violate("front pet without a scene");
        }
        seenStarts = h.started.size();
    }
    for (std::size_t i = 0; i < h.started.size(); ++i) trace << toString(h.started[i]) << ' ';
    for (const BehaviorEngine& pet : h.pets) trace << '|' << pet.pose().position.x << ',' << pet.pose().position.y;
    report.trace = trace.str();
    report.scenes = h.started.size();
    return report;
}

TEST(DuetSoak, TwoPetsForHoursKeepTheirInvariants) {
    const SoakReport report = soak(42, 3.0);
    // The message is evaluated only on failure, when the list has an entry, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(report.violations.empty()) << report.violations.front();
    EXPECT_GT(report.scenes, 40u);
}

TEST(DuetSoak, TheSameSeedGivesTheSameTrace) {
    const SoakReport first = soak(7, 0.5);
    const SoakReport again = soak(7, 0.5);
    EXPECT_EQ(first.trace, again.trace);
    // A different seed must change the trace, otherwise the equality above would also hold for a
    // trace that ignores the run.
    EXPECT_NE(first.trace, soak(8, 0.5).trace);
}

}  // namespace
}  // namespace pelto::testing
