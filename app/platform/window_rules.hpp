#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/geometry.hpp"

// What the layer knows about one managed client window, and the rules that
// decide whether the pets see it and where. Rectangles are in root coordinates.
namespace pelto::platform {

enum class WindowKind { normal, dialog, dock, other };

// Margins around a rectangle: _NET_FRAME_EXTENTS (the window manager's
// decorations, outside the client) or _GTK_FRAME_EXTENTS (invisible shadow
// margins that client-side decorated windows draw inside their client area).
struct Extents {
    double left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const Extents&, const Extents&) = default;
};

inline constexpr std::uint32_t kAllDesktops = 0xFFFFFFFFu;

struct ClientFacts {
    WindowKind kind = WindowKind::normal;
    bool viewable = false;                 // mapped, with every ancestor mapped
    bool hidden = false;                   // _NET_WM_STATE_HIDDEN (minimised, shaded away)
    bool fullscreen = false;               // _NET_WM_STATE_FULLSCREEN
    std::optional<std::uint32_t> desktop;  // _NET_WM_DESKTOP
    Rect geometry;                         // the client window in root coordinates
    Extents frameExtents;
    Extents shadowExtents;
    std::optional<std::int64_t> pid;       // _NET_WM_PID
    std::optional<std::uint32_t> opacity;  // _NET_WM_WINDOW_OPACITY
    std::string title;
    std::vector<long> strut;               // _NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT

    friend bool operator==(const ClientFacts&, const ClientFacts&) = default;
};

// The standard window types of EWMH, in no particular order.
inline constexpr std::string_view kWindowTypes[] = {
    "_NET_WM_WINDOW_TYPE_NORMAL",  "_NET_WM_WINDOW_TYPE_DIALOG",        "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_TOOLBAR",       "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_SPLASH",        "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP",    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_COMBO",   "_NET_WM_WINDOW_TYPE_DND"};

// The kind of a standard type name. A window lists its types in order of
// preference and the first standard one decides; a window without any counts
// as normal.
WindowKind kindOfType(std::string_view typeName);

// Normal and dialog windows that are viewable, not hidden and on the current
// desktop (or on all of them). A client without _NET_WM_DESKTOP counts as present.
bool isListed(const ClientFacts& client, std::optional<std::uint32_t> currentDesktop);

// What the user sees of the window: the client grown by the decorations and
// shrunk by client-side shadows.
Rect visibleFrame(const ClientFacts& client);

// _NET_WM_WINDOW_OPACITY as a fraction; absent when the property is.
std::optional<double> alphaFrom(std::optional<std::uint32_t> opacity);

}  // namespace pelto::platform
