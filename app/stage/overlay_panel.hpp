#pragma once

#include <QWidget>

#include <functional>

#include "app/platform/overlay_window.hpp"
// Declares pelto::Point a meta type, as the view's signals carry it.
#include "app/platform/platform_events.hpp"
#include "core/base/geometry.hpp"

namespace pelto::stage {

// The overlay's content: it paints the stage and turns the four pointer events
// the stage cares about into four signals. Points are in the global space
// (y up); every event that reaches it is its own, none goes to a child.
class MouseView : public QWidget {
    Q_OBJECT

public:
    explicit MouseView(QWidget* parent);

    // Paints the stage into the view; the rectangle is what needs painting, in
    // the screen's pixels from the view's top-left (y down), whatever the
    // toolkit's scale: one unit of the painter is one pixel of the screen.
    std::function<void(QPainter&, const QRect&)> paintStage = [](QPainter&, const QRect&) {};
    // Runs before each paint: whatever depends on what is painted (the input
    // region, the shape) is brought up to date once per paint, not per change.
    std::function<void()> beforePaint = [] {};
    // The root pixel under the pointer to the global space: its centre.
    std::function<Point(QPointF)> toGlobal = [](QPointF p) { return Point{p.x(), p.y()}; };

    // Where the view's top-left lies in root coordinates, and how many screen
    // pixels the toolkit makes of one of the view's units there.
    void place(QPointF rootOrigin, double pixelRatio);
    double pixelRatio() const { return pixelRatio_; }
    // Repaints a rectangle given in screen pixels from the view's top-left.
    void updatePixels(const QRect& pixels);

signals:
    void pressed(pelto::Point point);
    void dragged(pelto::Point point);
    void released(int clickCount);
    void scrolled(pelto::Point point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Presses in quick succession at nearly one spot count up, as the
    // desktop's double-click settings say.
    void countPress(QMouseEvent* event);
    // An event's place in the global space.
    Point globalPoint(QPointF local) const;

    QPointF rootOrigin_;
    double pixelRatio_ = 1;

    int clickCount_ = 1;
    QPointF lastPress_;
    qint64 lastPressTime_ = 0;
};

// The one transparent window of the stage: it covers the whole frame of one
// screen, floats above ordinary windows on every desktop and never takes focus;
// no window manager frames it.
// The X server routes each click by the window's input region, the pixels the
// stage says are the pets': a click there reaches the stage, any other the
// window beneath, with no round trip through the stage. Without a compositing
// manager it shows only the region the stage gives it.
class OverlayPanel : public QWidget {
    Q_OBJECT

public:
    explicit OverlayPanel(platform::OverlayWindowSystem& system);
    ~OverlayPanel() override;

    MouseView& mouseView() { return *mouseView_; }

    // The covered screen's frame in the global space, and that screen's
    // pixel ratio (ScreenInfo::pixelRatio).
    void setFrame(const Rect& frame, double pixelRatio = 1);
    const Rect& frame() const { return frame_; }

    void orderFront();
    void orderOut();
    bool isOrderedFront() const { return isVisible(); }

    // Where the window takes the pointer, in its own pixels (y down); sent to
    // the X server only when it changed.
    const std::vector<platform::PixelRect>& inputRegion() const { return inputRegion_; }
    void setInputRegion(std::vector<platform::PixelRect> region);
    // While a press is held the window takes the pointer everywhere, so that a
    // drag or throw keeps it wherever the pointer goes.
    bool holdsPointer() const { return holdsPointer_; }
    void setHoldsPointer(bool holds);
    // Whether a click at this global point passes through to the window beneath.
    bool ignoresMouseEvents(Point point) const;

    // What the window shows without a compositing manager; none shows it all.
    void setShape(const std::optional<std::vector<platform::PixelRect>>& shape);

private:
    void sendInputRegion();
    platform::OverlayWindowSystem::WindowId windowId();

    platform::OverlayWindowSystem& system_;
    MouseView* mouseView_;
    Rect frame_;
    // The window's size in screen pixels, as the X server counts it.
    QSize pixelSize_;
    // The window's top-left in root pixels.
    QPoint rootOrigin_;
    // Root coordinates as of the last placement; a change of monitors places
    // the panel again.
    platform::CoordinateSpace space_;
    // The stage starts click-through: no pixel takes the pointer.
    std::vector<platform::PixelRect> inputRegion_;
    bool holdsPointer_ = false;
    // What the X server was last told; none before the first time.
    std::optional<std::vector<platform::PixelRect>> sentRegion_;
    bool prepared_ = false;
    std::optional<std::optional<std::vector<platform::PixelRect>>> shape_;
};

}  // namespace pelto::stage
