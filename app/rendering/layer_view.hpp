#pragma once

#include <functional>

#include <QPainter>
#include <QRect>
#include <QTransform>

#include "app/rendering/layer.hpp"

namespace pelto {

// The one conversion from the stage's coordinates (points, y up, origin at the
// view's bottom-left) into painting coordinates (y down, origin at the top-left)
// of a view `viewHeight` points high.
QTransform panelToPainting(double viewHeight);

// A tree of layers that a widget paints. It is not a widget itself: the overlay
// owns one view per pet, gives each the overlay's size, repaints what each
// reports dirty and paints them in stage order.
class LayerView {
public:
    // Receives rectangles in painting coordinates, grown to whole pixels.
    using DirtyHandler = std::function<void(const QRect&)>;

    LayerView();
    LayerView(const LayerView&) = delete;
    LayerView& operator=(const LayerView&) = delete;

    // The root: its coordinates are the view's, so a layer added to it is
    // placed in view points.
    Layer& root() { return root_; }
    const Layer& root() const { return root_; }

    Size size() const { return root_.bounds().size; }
    // A new height moves every picture on the painting surface, so the whole
    // view is reported dirty.
    void setSize(Size size);

    void setDirtyHandler(DirtyHandler handler) { dirtyHandler_ = std::move(handler); }

    // A rectangle in view points as the painting pixels it touches.
    QRect paintingRect(const Rect& rect) const;

    // Paints the tree over what the painter holds, limited to `region` (painting
    // coordinates). `time` is handed to the explicit animations.
    void paint(QPainter& painter, const QRect& region, double time = 0) const;

private:
    Layer root_;
    DirtyHandler dirtyHandler_;
};

}  // namespace pelto
