#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/closed_range.hpp"
#include "core/base/enum_names.hpp"
#include "core/base/geometry.hpp"
#include "core/base/window_record.hpp"

namespace pelto {

// One horizontal line a pet can stand on. The x range is already narrowed by the
// sprite's width, so any anchor x inside it keeps the whole sprite over the edge
// underneath.
struct Surface {
    double y = 0;
    ClosedRange<double> xRange;
    // For a window's top edge: the y of that window's bottom edge, which is where
    // a pet lands when it jumps down off the far side. Absent for floors, the Dock
    // top and window bottom edges.
    std::optional<double> base;

    friend bool operator==(const Surface&, const Surface&) = default;
};

// A way off this screen to an adjacent one.
struct Doorway {
    enum class Side : std::uint8_t { left, right };

    Side side = Side::left;
    // Index of the adjacent screen in the frame list `doorways` was given.
    int neighbor = 0;

    friend bool operator==(const Doorway&, const Doorway&) = default;
};

template <>
struct EnumNames<Doorway::Side> {
    static constexpr std::array<std::string_view, 2> names{"left", "right"};
};

// One window of the desktop's list. Our own windows hide the edges of the
// windows behind them, as any window does, but give none to walk on.
struct StackedWindow {
    Rect frame;
    bool walkable = true;

    friend bool operator==(const StackedWindow&, const StackedWindow&) = default;
};

// One screen's walkable geometry, rebuilt from the desktop about once a second
// and only read by the engine and the duet.
struct World {
    // Builds a screen's world from its frames, the x span of a bottom Dock, the
    // window frames (front to back), and the pet's sprite size and anchor (in
    // unit coordinates of the sprite, y from its bottom edge).
    World(const Rect& screen, const Rect& visible, std::optional<ClosedRange<double>> dock,
          const std::vector<Rect>& windows, Size spriteSize, Point anchor);
    // The same from the whole stack of windows, front to back: only walkable
    // ones give edges and join `windows`, every one hides what lies behind it.
    World(const Rect& screen, const Rect& visible, std::optional<ClosedRange<double>> dock, Size spriteSize,
          Point anchor, const std::vector<StackedWindow>& stack);
    // A plain world; an absent climbable list means the platforms. Throws
    // std::invalid_argument when `ground` is empty, because every query relies
    // on there being somewhere to stand.
    World(std::vector<Surface> ground, std::vector<Surface> platforms,
          std::optional<std::vector<Surface>> climbable, const Rect& bounds);
    World(const Surface& floor, std::optional<Surface> platform, const Rect& bounds);

    // The ground surface nearest to x; the earlier one on a tie.
    Surface groundAt(double x) const;
    // The platform whose line passes within half a point of the point and whose
    // range holds its x. Ground is never searched.
    std::optional<Surface> platformAt(Point point) const;
    // The ground surface beside `surface` that x reaches into, the right-hand
    // neighbour tested first; absent when `surface` is not part of the ground.
    std::optional<Surface> groundAfter(const Surface& surface, double toward) const;
    // The ground of this screen alone, without what was borrowed from neighbours.
    std::vector<Surface> home() const;
    // This world with a neighbouring screen's ground added on one side, unless
    // the neighbour's end lies higher than `reach` above this world's end.
    World joining(const World& neighbor, Doorway::Side side, double reach) const;

    // The walkable bottom of the screen, left to right. Never empty.
    std::vector<Surface> ground;
    // Every usable window edge, front window first; per window its top edge's
    // pieces, then its bottom edge's.
    std::vector<Surface> platforms;
    // The window top edges alone, in the same order.
    std::vector<Surface> climbable;
    // The window frames the world was built from, front to back.
    std::vector<Rect> windows;
    // What holds a falling pet's anchor.
    Rect bounds;
    // Where the Trash sits at the right end of a bottom Dock.
    std::optional<Point> trash;
    // Ground surfaces borrowed from neighbouring screens.
    std::vector<Surface> away;

    friend bool operator==(const World&, const World&) = default;
};

// A visible ordinary window of another application and the process that owns it.
struct OwnedWindow {
    std::int64_t pid = 0;
    Rect frame;

    friend bool operator==(const OwnedWindow&, const OwnedWindow&) = default;
};

// The screens adjacent to `frame` on its left, then on its right.
std::vector<Doorway> doorways(const Rect& frame, const std::vector<Rect>& among);

// The x span of a Dock lying along this screen's bottom; none for a side Dock,
// a hidden Dock or one on another screen.
std::optional<ClosedRange<double>> dockExtent(const std::optional<Rect>& dock, const Rect& screen,
                                              const Rect& visible);
// The centre of a square of the Dock's height at its right end, where the Trash is.
std::optional<Point> dockTrash(const std::optional<Rect>& dock, const Rect& screen, const Rect& visible);

// Other applications' ordinary visible windows, in list order, with frames
// turned into the global space (y up).
std::vector<OwnedWindow> ownedWindows(const std::vector<WindowRecord>& windows, std::int32_t excludingPID,
                                      double primaryScreenHeight);
// The window stack the world is built from, front to back: other
// applications' windows big enough to walk on, and the windows of `ownPID`,
// which hide edges but give none.
std::vector<StackedWindow> stackedWindows(const std::vector<WindowRecord>& windows, std::int32_t ownPID,
                                          double primaryScreenHeight);
// The frames of those windows that are big enough to walk on.
std::vector<Rect> windowFrames(const std::vector<WindowRecord>& windows, std::int32_t excludingPID,
                               double primaryScreenHeight);

// Whether the front application's windows together cover the whole screen, or
// all of it but the top inset.
bool isFullscreen(const std::vector<OwnedWindow>& windows, const Rect& screen, const Rect& visible,
                  double topInset);

}  // namespace pelto
