#pragma once

#include <optional>
#include <vector>

#include "app/stage/pet_controller.hpp"

namespace pelto::stage {

// Tests reach the controller's machinery through it: the beat's steps, run one
// at a time, and the inner state they check.
struct PetControllerProbe {
    PetController& controller;

    // ---- What only the controller itself reaches ----
    // The pets themselves, to set up what a test needs of them.
    const std::vector<std::unique_ptr<Pet>>& pets() const { return controller.pets(); }
    void beatNow() { controller.beatNow(); }
    void resume() { controller.resume(); }
    bool callForBreak() { return controller.callForBreak(); }
    std::uint32_t screenID() const { return controller.screenID(); }
    const SoundPlayer& sound() const { return controller.sound_; }

    // ---- The beat's steps ----
    void render(bool force) { controller.render(force); }
    void refreshWorld(double now) { controller.refreshWorld(now); }
    World makeWorld(Size spriteSize, Point anchor) const { return controller.makeWorld(spriteSize, anchor); }
    Velocity dragVelocity(double now) const { return controller.dragVelocity(now); }
    void detectStrokes(Point mouse, double now) { controller.detectStrokes(mouse, now); }
    void handleScreenEdges() { controller.handleScreenEdges(); }
    void cross(Pet& leader, const platform::ScreenInfo& screen) { controller.cross(leader, screen); }
    std::vector<double> spots(double x, double spread) const { return controller.spots(x, spread); }
    static Point companionSpot(const World& world, double nearX) { return PetController::companionSpot(world, nearX); }

    // ---- Inner state ----
    // Not hidden, not paused, display awake, session unlocked.
    bool isActive() const { return controller.isActive(); }
    bool isPressing() const { return controller.press_.has_value(); }
    bool isBeatPending() const { return controller.beat_.isValid(); }
    // The interval the last beat chose for the next one.
    double lastInterval() const { return controller.lastInterval_; }
    double investigatedAt() const { return controller.investigatedAt_; }
    const std::vector<Rect>& windows() const { return controller.windows_; }
    bool followsHabits() const { return controller.followsHabits_; }
    std::optional<int> lockedPose() const { return controller.lockedPose_; }
    bool interacts() const { return controller.interacts_; }
    const BreakTimer& breakTimer() const { return controller.breakTimer_; }
    const TypingTracker& typing() const { return controller.typing_; }
    // The pets in drawing order, back to front.
    const std::vector<Pet*>& stageOrder() const { return controller.stageOrder_; }
    const Pet* frontPet() const { return controller.frontPet_; }
    const Pet* follower() const { return controller.follower_; }
    // The scene last reported through duetChanged.
    const std::optional<DuetScene>& playing() const { return controller.playing_; }
    // The panel over the neighbouring screen, while it exists.
    OverlayPanel* seamPanel() const { return controller.seamPanel_.get(); }
};

inline PetControllerProbe probe(PetController& controller) { return {controller}; }

}  // namespace pelto::stage
