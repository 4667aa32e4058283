/*
 * Drives two engines and their director on one clock, and logs which scenes start and end. Each
 * step lets the director act on both pets, infers finished scenes from its played counts, then
 * advances the engines. Scenes forced through play are logged there, because step only compares
 * the director's state across its own advance call.
 */
#include "tests/support/duet_harness.hpp"

namespace pelto::testing {

namespace {

BehaviorEngine makePet(const DuetOptions& options, int index) {
    return BehaviorEngine(options.starts[index], options.now,
                          EngineSetup{.config = options.configs[index],
                                      .durations = options.durations[index],
                                      .bodyHalfWidth = kBodyHalfWidth,
                                      .climbHeight = 60,
                                      .givesWay = index == 1},
                          Rng(options.petSeeds[index]));
}

}  // namespace

// Members initialise in declaration order, so both pets have read the options before the scripts
// are moved out of them for the director.
DuetHarness::DuetHarness(World world, DuetOptions options)
    : pets{makePet(options, 0), makePet(options, 1)},
      world(std::move(world)),
      now(options.now),
      duet(options.now, options.traits, options.config, options.rng, std::move(options.scripts)) {}

void DuetHarness::step() {
    now += kBeat;
    const auto before = duet.scene();
    const auto playedBefore = duet.played();
    duet.advance(now, pets[0], pets[1], worlds(), input);
    const auto after = duet.scene();
    // A scene may end and another (even the same) start within one beat.
    bool endedNow = false;
    for (const auto& [scene, count] : duet.played()) {
        const auto previous = playedBefore.find(scene);
        // A scene absent from the earlier counts starts at 0; a count going from 1 to 2 logs one
        // ending.
        for (int n = previous == playedBefore.end() ? 0 : previous->second; n < count; ++n) {
            ended.push_back(scene);
            endedNow = true;
        }
    }
    // When a scene ends and the same one restarts within the beat, before equals after, and only
    // endedNow reveals the new start.
    if (after && (endedNow || before != after)) started.push_back(*after);
    // Both snapshots are taken before either engine moves; otherwise the second pet would react to
    // a first pet already one beat ahead.
    const std::array<Companion, 2> seen{pets[0].asCompanion(), pets[1].asCompanion()};
    for (int i = 0; i < 2; ++i) {
        pets[i].advance(now, world, BehaviorEngine::Input{cursor, input.userIdle, seen[1 - i]});
    }
}

void DuetHarness::run(double seconds) {
    const double end = now + seconds - kBeat * 0.5;
    while (now < end) step();
}

bool DuetHarness::runUntil(const std::function<bool()>& done, double seconds) {
    const double end = now + seconds;
    while (now < end) {
        step();
        if (done()) return true;
    }
    return false;
}

bool DuetHarness::play(DuetScene scene, int lead) {
    const auto before = duet.scene();
    const bool ok = duet.play(scene, lead, now, pets[0], pets[1], worlds());
    // The scene that was on is logged as ended whether or not the new one is accepted.
    if (before) ended.push_back(*before);
    if (ok) started.push_back(scene);
    return ok;
}

Duet::ScriptBuilder ScriptedScenes::builder() {
    return [this](DuetScene scene, const Duet::Stage& stage, const Duet::Actor&, const Duet::Actor&,
                          std::optional<double> spot, const DuetConfig&, Rng&) -> std::optional<Duet::Script> {
        // The request is recorded before the script is chosen, so one answered with no script
        // still shows up.
        requests.push_back({scene, stage, spot});
        if (!script) return Duet::Script{Duet::Beat{cue(PetState::sit, 1), std::nullopt, false}};
        return script(scene, stage);
    };
}

Cue cue(PetState state, double duration, std::optional<double> target) {
    Cue c;
    c.state = state;
    c.duration = duration;
    c.target = target;
    return c;
}

}  // namespace pelto::testing
