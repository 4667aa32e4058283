#pragma once

#include <optional>
#include <vector>

#include "app/platform/desktop_window.hpp"
#include "app/platform/screen_info.hpp"
#include "core/engine/world.hpp"

namespace pelto::stage {

// A screen beside the pets' own that they may walk onto, with its dock.
struct Neighbor {
    Doorway::Side side = Doorway::Side::left;
    platform::ScreenInfo screen;
    std::optional<Rect> dock;
};

// The walkable world of one screen for one sprite: its floor beside and on the
// dock, the edges of the given window stack (front to back) and the dock's
// Trash point.
// The dock is in the global space already, as the platform layer reports it.
World screenWorld(const platform::ScreenInfo& screen, const std::optional<Rect>& dock,
                  const std::vector<StackedWindow>& windows, Size spriteSize, Point anchor);

// The pets' screen's world joined with the floors of its neighbours, which a
// pet reaches when the step up to them stays within 1.5 sprite widths.
World makeWorld(const platform::ScreenInfo& screen, const std::optional<Rect>& dock,
                const std::vector<StackedWindow>& windows, const std::vector<Neighbor>& neighbors, Size spriteSize,
                Point anchor);

// The window-server records of the listed windows, for the core's filters.
std::vector<WindowRecord> windowRecords(const std::vector<platform::DesktopWindow>& windows);

// Whether an edge is one the pets have not seen: no known edge has a width
// within one point of it. Position and height are not compared, so a moved
// window is not new.
bool isNewEdge(const Surface& edge, const std::vector<Surface>& known);

}  // namespace pelto::stage
