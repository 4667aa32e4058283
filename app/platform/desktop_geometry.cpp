/*
 * Stateless calculations on monitor, strut and dock rectangles. strutAreas() turns a window's raw
 * property values into rectangles tagged with their edge, and visibleFrameOf() cuts a monitor by
 * them. visibleFrameIn() starts from that result and narrows it further by the work area.
 * screenOrder() returns indices into the caller's list and leaves the list itself untouched.
 */
#include "app/platform/desktop_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace pelto::platform {

std::uint32_t displayNumberFor(std::string_view monitorName) {
    // FNV-1a: small, stable across builds and platforms, good enough spread for
    // a handful of monitor names.
    std::uint32_t hash = 2166136261u;
    // Reading bytes as unsigned keeps the number the same whether plain char is signed or not. The
    // multiplication wraps modulo 2^32, as the hash intends.
    for (unsigned char c : monitorName) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash == 0 ? 1 : hash;
}

// The first four values are the depths at left, right, top and bottom; the start and end pairs
// follow in the same order at 4, 6, 8 and 10. Fewer than four values give no areas, and four to
// eleven count as the short form.
std::vector<StrutArea> strutAreas(std::span<const long> values, Size rootSize) {
    std::vector<StrutArea> areas;
    if (values.size() < 4) return areas;
    const double w = rootSize.width;
    const double h = rootSize.height;
    const bool partial = values.size() >= 12;
    // Without the partial form a strut spans its whole edge.
    auto span = [&](std::size_t startIndex, double full) -> std::pair<double, double> {
        if (!partial) return {0, full};
        const double start = static_cast<double>(values[startIndex]);
        const double end = static_cast<double>(values[startIndex + 1]);
        // Both ends are inclusive: 0 to 1919 is 1920 long. A reversed pair gives length 0.
        return {start, std::max(0.0, end - start + 1)};
    };
    auto reserve = [&](std::size_t i) { return std::max(0.0, static_cast<double>(values[i])); };

    if (const double left = reserve(0); left > 0) {
        auto [y, height] = span(4, h);
        areas.push_back({Edge::left, Rect{0, y, left, height}});
    }
    if (const double right = reserve(1); right > 0) {
        auto [y, height] = span(6, h);
        // Depth counts inwards from the root's far edge: 40 on a root 3840 wide covers x from 3800
        // to 3840.
        areas.push_back({Edge::right, Rect{w - right, y, right, height}});
    }
    if (const double top = reserve(2); top > 0) {
        auto [x, width] = span(8, w);
        areas.push_back({Edge::top, Rect{x, 0, width, top}});
    }
    if (const double bottom = reserve(3); bottom > 0) {
        auto [x, width] = span(10, w);
        areas.push_back({Edge::bottom, Rect{x, h - bottom, width, bottom}});
    }
    return areas;
}

Rect visibleFrameOf(const Rect& monitor, std::span<const StrutArea> struts) {
    double minX = monitor.minX(), maxX = monitor.maxX();
    double minY = monitor.minY(), maxY = monitor.maxY();
    // Struts on the same edge do not add up; the deepest wins. A 1080 high monitor at the origin
    // with a 30 top and a 48 bottom strut keeps y from 30 to 1032.
    for (const StrutArea& strut : struts) {
        if (!strut.rect.intersects(monitor)) continue;
        switch (strut.edge) {
            case Edge::left: minX = std::max(minX, strut.rect.maxX()); break;
            case Edge::right: maxX = std::min(maxX, strut.rect.minX()); break;
            case Edge::top: minY = std::max(minY, strut.rect.maxY()); break;
            case Edge::bottom: maxY = std::min(maxY, strut.rect.minY()); break;
        }
    }
    return Rect{minX, minY, std::max(0.0, maxX - minX), std::max(0.0, maxY - minY)};
}

Rect visibleFrameIn(const Rect& monitor, std::span<const StrutArea> struts, const std::optional<Rect>& workArea,
                    Size rootSize) {
    const Rect visible = visibleFrameOf(monitor, struts);
    if (!workArea) return visible;
    // The work area the known struts make, as a manager reckons it.
    double left = 0, right = rootSize.width, top = 0, bottom = rootSize.height;
    for (const StrutArea& strut : struts) {
        switch (strut.edge) {
            case Edge::left: left = std::max(left, strut.rect.maxX()); break;
            case Edge::right: right = std::min(right, strut.rect.minX()); break;
            case Edge::top: top = std::max(top, strut.rect.maxY()); break;
            case Edge::bottom: bottom = std::min(bottom, strut.rect.minY()); break;
        }
    }
    double minX = visible.minX(), maxX = visible.maxX(), minY = visible.minY(), maxY = visible.maxY();
    // An edge cuts only where the work area is tighter than the struts explain. On a 1080 high
    // root with a 30 top strut, a work area from 30 to 1040 leaves the top alone, but its bottom,
    // with no strut behind it, cuts at 1040.
    if (workArea->minX() > left) minX = std::max(minX, workArea->minX());
    if (workArea->maxX() < right) maxX = std::min(maxX, workArea->maxX());
    if (workArea->minY() > top) minY = std::max(minY, workArea->minY());
    if (workArea->maxY() < bottom) maxY = std::min(maxY, workArea->maxY());
    // A work area that leaves nothing of the monitor says nothing about it.
    if (maxX <= minX || maxY <= minY) return visible;
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

std::optional<Rect> bottomDockOf(const Rect& monitor, std::span<const Rect> docks) {
    for (const Rect& dock : docks) {
        if (dock.isEmpty() || dock.width() <= dock.height()) continue;
        // The bottoms may differ by less than one unit, so fractional coordinates still match. In
        // the next check, a dock that merely touches the monitor's side does not overlap it.
        if (std::fabs(dock.maxY() - monitor.maxY()) >= 1) continue;
        if (dock.maxX() <= monitor.minX() || dock.minX() >= monitor.maxX()) continue;
        return dock.standardized();
    }
    return std::nullopt;
}

std::vector<std::size_t> screenOrder(std::span<const MonitorFacts> monitors) {
    std::vector<std::size_t> order(monitors.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A stable sort keeps monitors at the same position, such as mirrored ones, in the caller's
    // order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Rect& ra = monitors[a].rect;
        const Rect& rb = monitors[b].rect;
        if (ra.minX() != rb.minX()) return ra.minX() < rb.minX();
        return ra.minY() < rb.minY();
    });
    auto primary = std::find_if(order.begin(), order.end(), [&](std::size_t i) { return monitors[i].primary; });
    if (primary == order.end()) {
        primary = std::find_if(order.begin(), order.end(), [&](std::size_t i) {
            return monitors[i].rect.minX() == 0 && monitors[i].rect.minY() == 0;
        });
    }
    // Rotating moves the chosen monitor to the front and keeps the order of the rest: A, B, C with
    // C primary becomes C, A, B.
    if (primary != order.end()) std::rotate(order.begin(), primary, primary + 1);
    return order;
}

}  // namespace pelto::platform
