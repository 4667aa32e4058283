#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/geometry.hpp"

// Rules that turn raw X11 facts (monitor names, struts, dock rectangles) into
// what the pets need. All rectangles here are in root coordinates (y down);
// callers convert the results with CoordinateSpace.
namespace pelto::platform {

// A display number that survives restarts: a hash of the monitor's name, never 0
// (0 means "no screen chosen" in the settings).
std::uint32_t displayNumberFor(std::string_view monitorName);

// The areas a window reserves at the root window's edges, from the twelve values
// of _NET_WM_STRUT_PARTIAL or the four of _NET_WM_STRUT (which reserve the whole
// edge). Values measure from the root window's edges, not a monitor's.
enum class Edge { left, right, top, bottom };
struct StrutArea {
    Edge edge;
    Rect rect;
    friend bool operator==(const StrutArea&, const StrutArea&) = default;
};
std::vector<StrutArea> strutAreas(std::span<const long> values, Size rootSize);

// The monitor less every strut area that reaches into it from one of its edges.
// A strut is taken away on the side of the monitor it touches, so a dock on one
// monitor never shrinks its neighbour.
Rect visibleFrameOf(const Rect& monitor, std::span<const StrutArea> struts);

// The same, also inside the window manager's work area where it publishes one:
// a manager may keep a taskbar of its own that nobody can see the strut of. The
// work area is one rectangle for the whole root, which most managers cut by
// every strut on any monitor; so only an edge the known struts do not explain
// cuts the monitor.
Rect visibleFrameIn(const Rect& monitor, std::span<const StrutArea> struts, const std::optional<Rect>& workArea,
                    Size rootSize);

// The Dock of a monitor among the dock windows' rectangles: the first that is
// wider than high, overlaps the monitor horizontally and whose bottom lies on the
// monitor's bottom. A top panel never qualifies.
std::optional<Rect> bottomDockOf(const Rect& monitor, std::span<const Rect> docks);

// The order of the screen list: the primary monitor first, then the others left
// to right (top to bottom on ties). Without a marked primary, the monitor at the
// root origin counts as primary, else the first in that order.
struct MonitorFacts {
    std::string_view name;
    Rect rect;
    bool primary = false;
};
std::vector<std::size_t> screenOrder(std::span<const MonitorFacts> monitors);

}  // namespace pelto::platform
