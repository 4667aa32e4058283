#pragma once

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

#include "app/platform/coordinate_space.hpp"

namespace pelto::platform {

// A rectangle of whole pixels in a window's own coordinates (origin at its
// top-left, y down).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What the X server must know about the stage's overlay window beyond what
// the toolkit's window flags say: that it belongs on every desktop, where it
// takes the pointer, and, without a compositing manager, which pixels it shows.
class OverlayWindowSystem : public QObject {
    Q_OBJECT

public:
    using WindowId = unsigned long;

    // Root coordinates for placing the window on a screen of the global space,
    // as the monitors are now (one round trip).
    virtual CoordinateSpace coordinates() = 0;
    // Before the window is first shown: on all desktops, skipped by taskbar and
    // pager, kept above.
    virtual void prepare(WindowId window) = 0;
    // After it is shown, when a window manager may have put it on one desktop.
    virtual void placeOnAllDesktops(WindowId window) = 0;
    // The window has no frame (it bypasses the window manager, so that no frame
    // of the manager's own can catch the clicks the window lets through), and
    // so nobody stacks it: while kept, it is raised again whenever a managed
    // window comes up above it. Kept from when it shows until it hides.
    virtual void keepOnTop(WindowId window, bool keep) = 0;
    // Whether a compositing manager owns this screen's _NET_WM_CM_S selection.
    virtual bool hasCompositor() = 0;
    // The window takes pointer events only inside these rectangles; none at all
    // lets every click through to the windows beneath.
    virtual void setInputRegion(WindowId window, const std::vector<PixelRect>& region) = 0;
    // The window shows only these rectangles; none restores the whole window.
    virtual void setBoundingRegion(WindowId window, const std::optional<std::vector<PixelRect>>& region) = 0;

signals:
    // A compositing manager started or stopped; emitted from the event pump.
    void compositorChanged();
};

// The X server's overlay window services over a connection of their own, or
// null when no X display can be opened. Needs a QCoreApplication.
std::unique_ptr<OverlayWindowSystem> openOverlayWindowSystem();

}  // namespace pelto::platform
