#pragma once

#include <type_traits>

#include "core/engine/behavior_engine.hpp"

namespace pelto {

// A test's way into an engine's own state, to stage a situation the public
// operations reach only slowly or by chance, and to check what they left
// behind. `inside(engine).activity = ...` writes; on a const engine every
// field reads only. Nothing in the product includes this.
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
          generator(engine.generator) {}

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
};

inline EngineInsides<BehaviorEngine> inside(BehaviorEngine& engine) { return EngineInsides<BehaviorEngine>(engine); }
inline EngineInsides<const BehaviorEngine> inside(const BehaviorEngine& engine) {
    return EngineInsides<const BehaviorEngine>(engine);
}

// What the engine is doing, the check most tests make.
inline ActivityKind kindOf(const BehaviorEngine& engine) { return kindOf(inside(engine).activity); }

}  // namespace pelto
