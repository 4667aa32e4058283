#pragma once

#include <memory>
#include <vector>

#include "app/platform/overlay_window.hpp"
#include "app/platform/x11/x_connection.hpp"
#include "app/platform/x11/x_qt_pump.hpp"

namespace pelto::platform::x11 {

// The overlay window's X11 side: EWMH hints, an XFixes input region for
// click-through and an XShape bounding region for screens without compositing.
class XOverlayWindow : public OverlayWindowSystem {
public:
    explicit XOverlayWindow(std::unique_ptr<XConnection> connection);
    ~XOverlayWindow() override;

    CoordinateSpace coordinates() override;
    void prepare(WindowId window) override;
    void placeOnAllDesktops(WindowId window) override;
    void keepOnTop(WindowId window, bool keep) override;
    bool hasCompositor() override;
    void setInputRegion(WindowId window, const std::vector<PixelRect>& region) override;
    void setBoundingRegion(WindowId window, const std::optional<std::vector<PixelRect>>& region) override;

private:
    void onEvent(XEvent& event);
    void setRegion(WindowId window, int kind, const std::vector<PixelRect>* region);
    // Whether a root child's change of stacking may have put it above ours.
    bool coversKept(const XEvent& event) const;
    void raiseKept();

    std::unique_ptr<XConnection> owned_;
    XConnection& connection_;
    XQtPump pump_;
    // Interned once: the hints and messages the overlay sends.
    struct Atoms {
        Atom compositorSelection = 0;
        Atom desktop = 0;
        Atom state = 0;
        Atom above = 0;
        Atom sticky = 0;
        Atom skipTaskbar = 0;
        Atom skipPager = 0;
    };
    Atoms atoms_;
    int fixesEventBase_ = -1;
    bool hasShape_ = false;
    int listenerId_ = 0;
    // The shown overlays, raised in this order, so the last is on top.
    std::vector<WindowId> kept_;
};

}  // namespace pelto::platform::x11
