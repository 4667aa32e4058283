/*
 * Turns two independent pets into a staged scene. startScene works out the stretch both can walk,
 * hands that stage and a picture of each pet to the script function and, if beats come back,
 * installs them as the running scene and plays the first. Each check comes before the first scene
 * member is assigned, so a refused scene leaves the running one in place, though it may have used
 * up random draws.
 */
#include <cmath>

#include "core/duet/duet.hpp"
#include "core/engine/behavior_engine.hpp"

namespace pelto {

Duet::Actor Duet::Actor::of(const BehaviorEngine& engine, const Sociability& traits) {
    Actor actor;
    actor.state = engine.pose().state;
    actor.bodyHalfWidth = engine.setup().bodyHalfWidth;
    actor.durations = engine.setup().durations;
    actor.config = engine.setup().config;
    actor.duetPoses = engine.setup().duetPoses;
    actor.traits = traits;
    return actor;
}

// A pet on a window edge walks that edge; one on the ground walks the ground
// segment under the lead, so two pets on different floor segments share nothing.
std::optional<ClosedRange<double>> Duet::walkableSpan(const BehaviorEngine& pet, const World& world, double leadX) {
    if (pet.isOnPlatform()) {
        if (auto platform = world.platformAt(pet.pose().position)) return platform->xRange;
        return std::nullopt;
    }
    return world.groundAt(leadX).xRange;
}

// Holds only for two pets on the ground: a pet on a platform gives false even when both stand on
// the same one. Heights must differ by less than 0.5.
bool Duet::sharesLedge(const Pets& pets, Worlds worlds) {
    const BehaviorEngine& a = *pets[0];
    const BehaviorEngine& b = *pets[1];
    if (a.isOnPlatform() || b.isOnPlatform()) return false;
    if (std::fabs(a.pose().position.y - b.pose().position.y) >= 0.5) return false;
    return worlds[0].get().groundAt(a.pose().position.x).xRange.contains(b.pose().position.x);
}

bool Duet::startScene(DuetScene scene, int lead, const Pets& pets, Worlds worlds, std::optional<double> spot,
                      double now) {
    const int mate = 1 - lead;
    const BehaviorEngine& leader = *pets[lead];
    const BehaviorEngine& other = *pets[mate];
    const double leadX = leader.pose().position.x;
    const double mateX = other.pose().position.x;
    const auto leadSpan = walkableSpan(leader, worlds[lead], leadX);
    // The mate's ground is also looked up under leadX, so its own position is not known to lie
    // there until mateX is checked against the range below.
    const auto mateSpan = walkableSpan(other, worlds[mate], leadX);
    if (!leadSpan || !mateSpan) return false;
    if (leadSpan->lower > mateSpan->upper || mateSpan->lower > leadSpan->upper) return false;
    const Stage stage{lead, leadX, mateX, leader.setup().bodyHalfWidth + other.setup().bodyHalfWidth,
                      {std::max(leadSpan->lower, mateSpan->lower), std::min(leadSpan->upper, mateSpan->upper)}};
    // A pet being dragged, or one asking for a break wherever it is, is met
    // without the checks of a shared floor.
    if (scene != DuetScene::gasp && scene != DuetScene::joinBreak) {
        if (std::fabs(leader.pose().position.y - other.pose().position.y) >= 0.5) return false;
        if (!stage.range.contains(mateX)) return false;
        // stage.span is the two half-widths added, so half-widths of 50 and 50 need at least 120
        // of shared floor.
        if (stage.range.span() < 1.2 * stage.span) return false;
    }
    auto beats = scripts_(scene, stage, Actor::of(leader, traits[lead]), Actor::of(other, traits[mate]), spot, config,
                          generator_);
    if (!beats || beats->empty()) return false;

    scene_ = scene;
    lead_ = lead;
    beats_ = std::move(*beats);
    // A distant lead runs to its opening spot instead of walking, but a speed or another stride
    // chosen by the script stands.
    if (auto& opening = beats_.front().lead;
        opening && opening->target && opening->stride == Cue::Stride::walk && !opening->speed &&
        std::fabs(*opening->target - leadX) > config.strollReach) {
        opening->stride = Cue::Stride::run;
    }
    beat_ = 0;
    directs_ = {false, false};
    startedAt_ = now;
    layers_ = isLayered(scene);
    playBeat(now, pets, worlds);
    return true;
}

}  // namespace pelto
