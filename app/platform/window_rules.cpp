/*
 * Rules that work only on the facts already read from a client: its kind, whether it is listed,
 * the rectangle the user sees and its opacity. isListed builds on visibleFrame, so a window whose
 * frame comes out empty is not listed.
 */
#include "app/platform/window_rules.hpp"

#include <algorithm>

namespace pelto::platform {

WindowKind kindOfType(std::string_view typeName) {
    if (typeName == "_NET_WM_WINDOW_TYPE_NORMAL") return WindowKind::normal;
    if (typeName == "_NET_WM_WINDOW_TYPE_DIALOG") return WindowKind::dialog;
    if (typeName == "_NET_WM_WINDOW_TYPE_DOCK") return WindowKind::dock;
    return WindowKind::other;
}

bool isListed(const ClientFacts& client, std::optional<std::uint32_t> currentDesktop) {
    if (client.kind != WindowKind::normal && client.kind != WindowKind::dialog) return false;
    if (!client.viewable || client.hidden) return false;
    // An unknown desktop on either side lets the window pass. With desktop 2 current, a window on
    // 1 is dropped.
    if (client.desktop && currentDesktop && *client.desktop != kAllDesktops && *client.desktop != *currentDesktop) {
        return false;
    }
    return !visibleFrame(client).isEmpty();
}

Rect visibleFrame(const ClientFacts& client) {
    const Rect g = client.geometry.standardized();
    const Extents& f = client.frameExtents;
    const Extents& s = client.shadowExtents;
    // With x 100, width 800, no decorations and shadows of 20 on both sides, left is 120 and width
    // 760.
    const double left = g.minX() - f.left + s.left;
    const double top = g.minY() - f.top + s.top;
    const double width = g.width() + f.left + f.right - s.left - s.right;
    const double height = g.height() + f.top + f.bottom - s.top - s.bottom;
    return Rect{left, top, std::max(0.0, width), std::max(0.0, height)};
}

std::optional<double> alphaFrom(std::optional<std::uint32_t> opacity) {
    if (!opacity) return std::nullopt;
    return static_cast<double>(*opacity) / static_cast<double>(0xFFFFFFFFu);
}

}  // namespace pelto::platform
