#pragma once

#include "core/base/geometry.hpp"

namespace pelto::platform {

// The one place where X11 root coordinates (origin at the top-left of the root
// window, y down) become the global space (origin at the primary screen's
// bottom-left, y up). Every screen, window, dock and pointer value the layer
// hands out goes through toGlobal.
class CoordinateSpace {
public:
    CoordinateSpace() = default;
    // primaryInRoot: the primary screen's rectangle in root coordinates.
    explicit CoordinateSpace(Rect primaryInRoot) : primary_(primaryInRoot.standardized()) {}

    Point toGlobal(Point root) const;
    Rect toGlobal(const Rect& root) const;

    // Back to root coordinates, for placing our own windows.
    Point toRoot(Point global) const;
    Rect toRoot(const Rect& global) const;

    // The form the core's window list takes: origin at the primary screen's
    // top-left, y down. It is the global rectangle turned over with the primary
    // screen's height, exactly as the world geometry turns it back.
    Rect toWindowServer(const Rect& global) const;

    double primaryHeight() const { return primary_.height(); }

    friend bool operator==(const CoordinateSpace&, const CoordinateSpace&) = default;

private:
    Rect primary_{0, 0, 0, 0};
};

}  // namespace pelto::platform
