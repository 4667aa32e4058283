#include <unistd.h>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {

void PetController::refreshWorld(double time) {
    lastWorldRefresh_ = time;
    platform::Desktop& desktop = services_.platform.desktop();
    const std::vector<WindowRecord> records = windowRecords(desktop.windows());
    const std::vector<platform::ScreenInfo> screens = desktop.screens();
    screens_ = screens;
    const double primaryHeight = (screens.empty() ? screen_ : screens.front()).frame.height();
    const auto self = static_cast<std::int32_t>(getpid());
    windows_ = windowFrames(records, self, primaryHeight);
    // Our own windows (Settings, About) are no ledge, but they hide the edges
    // of the windows behind them.
    stack_ = stackedWindows(records, self, primaryHeight);
    const std::vector<OwnedWindow> owned = ownedWindows(records, self, primaryHeight);
    // The layer's own test knows window-manager full-screen states that the
    // geometry alone misses. Linux has no safe-area inset at the top.
    isBehindFullscreen_ = isFullscreen(owned, screen_.frame, screen_.visibleFrame, 0) ||
                          desktop.isFullscreen(screen_.displayNumber);
    // The pets stay on their screen while a scene plays.
    neighbors_.clear();
    if (!playing_) {
        std::vector<Rect> frames;
        for (const auto& info : screens) frames.push_back(info.frame);
        for (const Doorway& doorway : doorways(screen_.frame, frames)) {
            const platform::ScreenInfo& beside = screens[static_cast<std::size_t>(doorway.neighbor)];
            if (isFullscreen(owned, beside.frame, beside.visibleFrame, 0) ||
                desktop.isFullscreen(beside.displayNumber)) {
                continue;
            }
            neighbors_.push_back({doorway.side, beside, desktop.dock(beside.displayNumber)});
        }
    }
    dockFrame_ = desktop.dock(screen_.displayNumber);
    for (const auto& pet : pets_) pet->world = makeWorld(pet->spriteSize(), pet->character().pack.anchor());
    investigateNewEdges(time);
    userIdle_ = desktop.userIdleSeconds();
    keyIdle_ = desktop.keyIdleSeconds();
    if (panel_->isOrderedFront() != isShowing()) {
        applyVisibility();
        if (isHiddenByUser_) return;
    }
    if (isShowing() && followsHabits_) followHabits(time);
}

World PetController::makeWorld(Size spriteSize, Point anchor) const {
    return stage::makeWorld(screen_, dockFrame_, stack_, neighbors_, spriteSize, anchor);
}

void PetController::investigateNewEdges(double time) {
    const std::vector<Surface> edges = pets_.empty() ? std::vector<Surface>{} : pets_.front()->world.climbable;
    if (knownEdges_ && isShowing() && followsHabits_ && time - investigatedAt_ >= 45 && !edges.empty()) {
        for (const Surface& edge : edges) {
            if (!isNewEdge(edge, *knownEdges_)) continue;
            for (const auto& pet : pets_) {
                if (pet->engine.investigate(edge, time, pet->world)) {
                    investigatedAt_ = time;
                    break;
                }
            }
            break;  // only the first new edge is offered
        }
    }
    knownEdges_ = edges;
}

void PetController::screenParametersChanged() {
    const std::vector<platform::ScreenInfo> screens = services_.platform.desktop().screens();
    const platform::ScreenInfo* chosen = nullptr;
    for (const auto& candidate : screens) {
        if (candidate.displayNumber == preferredDisplayID_) {
            chosen = &candidate;
            break;
        }
    }
    if (!chosen && !screens.empty()) chosen = &screens.front();
    const Rect old = screen_.frame;
    // Another screen, or the same one moved or resized under the pets.
    const bool moves = chosen && (chosen->displayNumber != screen_.displayNumber || chosen->frame != old);
    showOn(chosen ? *chosen : screen_);
    lastWorldRefresh_ = 0;
    if (moves) bringPetsOver(old);
}

void PetController::bringPetsOver(const Rect& old) {
    // The pets still stand where the old screen was. Left there, the first one
    // past an edge would lead a crossing back, which counts as a move of their
    // own and would overwrite the display they belong on.
    refreshWorld(now());
    follower_ = nullptr;
    const Rect next = screen_.frame;
    for (const auto& pet : pets_) {
        if (pet->engine.isDragged()) continue;
        const double fraction = old.width() > 0 ? (pet->engine.pose().position.x - old.minX()) / old.width() : 0.5;
        const double x = next.minX() + clamped(fraction, 0.0, 1.0) * next.width();
        const Surface ground = pet->world.groundAt(x);
        pet->engine.drop(Point{clamped(x, ground.xRange), ground.y});
    }
    repositionShelf();
}

}  // namespace pelto::stage
