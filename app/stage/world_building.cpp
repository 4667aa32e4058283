#include "app/stage/world_building.hpp"

#include <cmath>

#include "core/engine/behavior_config.hpp"

namespace pelto::stage {

World screenWorld(const platform::ScreenInfo& screen, const std::optional<Rect>& dock,
                  const std::vector<StackedWindow>& windows, Size spriteSize, Point anchor) {
    // Linux panels keep no Trash at their end, so the world has none and a
    // rummaging pet brings its own bin.
    return World(screen.frame, screen.visibleFrame, dockExtent(dock, screen.frame, screen.visibleFrame), spriteSize,
                 anchor, windows);
}

World makeWorld(const platform::ScreenInfo& screen, const std::optional<Rect>& dock,
                const std::vector<StackedWindow>& windows, const std::vector<Neighbor>& neighbors, Size spriteSize,
                Point anchor) {
    // The default table's reach, not the pet's own: the doorway must not move
    // with a pack's personality.
    const double reach = 0.5 * spriteSize.width * BehaviorConfig{}.jumpReach;
    World world = screenWorld(screen, dock, windows, spriteSize, anchor);
    for (const Neighbor& neighbor : neighbors) {
        // A neighbour lends its floor and dock only; its windows stay its own.
        const World beside =
            screenWorld(neighbor.screen, neighbor.dock, std::vector<StackedWindow>{}, spriteSize, anchor);
        world = world.joining(beside, neighbor.side, reach);
    }
    return world;
}

std::vector<WindowRecord> windowRecords(const std::vector<platform::DesktopWindow>& windows) {
    std::vector<WindowRecord> records;
    records.reserve(windows.size());
    for (const platform::DesktopWindow& window : windows) records.push_back(window.record);
    return records;
}

bool isNewEdge(const Surface& edge, const std::vector<Surface>& known) {
    const double width = edge.xRange.upper - edge.xRange.lower;
    for (const Surface& seen : known) {
        if (std::fabs((seen.xRange.upper - seen.xRange.lower) - width) < 1.0) return false;
    }
    return true;
}

}  // namespace pelto::stage
