#pragma once

#include <type_traits>
#include <utility>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

// A test's way into an engine's own state, to check what the operations left
// behind and to stage what only chance reaches. `inside(engine).activity = ...`
// writes; on a const engine every field reads only. Nothing in the product
// includes this.
template <typename Engine>
class EngineInsides {
    template <typename T>
    using Ref = std::conditional_t<std::is_const_v<Engine>, const T&, T&>;

public:
    explicit EngineInsides(Engine& engine)
        : setup(engine.setup_),
          pose(engine.pose_),
          isOnPlatform(engine.onPlatform_),
          activity(engine.activity),
          afterLanding(engine.afterLanding),
          propFlights(engine.propFlights),
          rummagedAt(engine.rummagedAt),
          tipsUntil(engine.tipsUntil),
          lovedUntil(engine.lovedUntil),
          petting(engine.petting),
          nudgesUntil(engine.nudgesUntil),
          watchesUntil(engine.watchesUntil),
          cursorWasNear(engine.cursorWasNear),
          lastCursor(engine.lastCursor),
          cursorTravel(engine.cursorTravel),
          cursorStillSince(engine.cursorStillSince),
          lastAdvance(engine.lastAdvance),
          dozedAt(engine.dozedAt),
          friendPet(engine.friendPet),
          toyUntil(engine.toyUntil),
          prey(engine.prey),
          preyWasBelow(engine.preyWasBelow),
          ambushedAt(engine.ambushedAt),
          reachSince(engine.reachSince),
          pawSince(engine.pawSince),
          tumbled(engine.tumbled),
          perch(engine.perch),
          ridesUntil(engine.ridesUntil),
          knocksAfterClimb(engine.knocksAfterClimb),
          cursorToy(engine.cursorToy),
          flutterDirection(engine.flutterDirection),
          flutter(engine.flutter),
          leapFrom(engine.leapFrom),
          lifted(engine.lifted),
          cueSpeed(engine.cueSpeed),
          actHearts(engine.actHearts),
          laserSide(engine.laserSide),
          generator(engine.generator),
          engine_(engine) {}

    // ---- Steps that only chance reaches ---------------------------------------------
    // A draw picks the action, the stroll or errand, the hunt's and the toy's next
    // step and the arrival at a journey's end; a test runs one such step here
    // rather than seeding a generator until it comes up. Everything else a test
    // stages through the public operations (tests/support/engine_scenario.hpp).

    void arrive(const Arrival& arrival, double now, const World& world) { engine_.arrive(arrival, now, world); }
    void walk(Journey journey) { engine_.walk(std::move(journey)); }
    void chooseAction(const World& world, double now) { engine_.chooseAction(world, now); }
    auto actionWeights(const World& world, double now) const { return engine_.actionWeights(world, now); }
    auto findWall(const World& world, bool groundOnly) const { return engine_.findWall(world, groundOnly); }
    auto climbTargets(const World& world) const { return engine_.climbTargets(world); }
    double respectingPersonalSpace(double target, const World& world) const {
        return engine_.respectingPersonalSpace(target, world);
    }
    void huntStep(const HuntStep& step, double now, const World& world) { engine_.huntStep(step, now, world); }
    void playStep(const PlayStep& step, double now, const World& world) { engine_.playStep(step, now, world); }
    void rummage(const RummageStep& step, double now, const World& world) { engine_.rummage(step, now, world); }

    Ref<EngineSetup> setup;
    Ref<BehaviorEngine::Pose> pose;
    Ref<bool> isOnPlatform;
    Ref<BehaviorEngine::Activity> activity;
    Ref<std::optional<Journey>> afterLanding;
    Ref<std::vector<Flight>> propFlights;
    Ref<double> rummagedAt;
    Ref<double> tipsUntil;
    Ref<double> lovedUntil;
    Ref<std::optional<BehaviorEngine::Petting>> petting;
    Ref<double> nudgesUntil;
    Ref<double> watchesUntil;
    Ref<bool> cursorWasNear;
    Ref<std::optional<Point>> lastCursor;
    Ref<double> cursorTravel;
    Ref<double> cursorStillSince;
    Ref<double> lastAdvance;
    Ref<double> dozedAt;
    Ref<std::optional<Companion>> friendPet;
    Ref<double> toyUntil;
    Ref<double> prey;
    Ref<bool> preyWasBelow;
    Ref<double> ambushedAt;
    Ref<std::optional<double>> reachSince;
    Ref<std::optional<double>> pawSince;
    Ref<bool> tumbled;
    Ref<std::optional<BehaviorEngine::Perch>> perch;
    Ref<double> ridesUntil;
    Ref<bool> knocksAfterClimb;
    Ref<Prop::Kind> cursorToy;
    Ref<double> flutterDirection;
    Ref<BehaviorEngine::Flutter> flutter;
    Ref<double> leapFrom;
    Ref<double> lifted;
    Ref<std::optional<double>> cueSpeed;
    Ref<bool> actHearts;
    Ref<std::optional<double>> laserSide;
    Ref<Rng> generator;

private:
    Engine& engine_;
};

inline EngineInsides<BehaviorEngine> inside(BehaviorEngine& engine) { return EngineInsides<BehaviorEngine>(engine); }
inline EngineInsides<const BehaviorEngine> inside(const BehaviorEngine& engine) {
    return EngineInsides<const BehaviorEngine>(engine);
}

// What the engine is doing, the check most tests make.
inline ActivityKind kindOf(const BehaviorEngine& engine) { return kindOf(inside(engine).activity); }

}  // namespace pelto
