/*
 * Paints a layer tree and translates its dirty rectangles from y-up view points into y-down
 * painting pixels. Painting walks the tree recursively, handing each layer's transform and opacity
 * down to its sublayers, while the painter's saved state confines a clip to the subtree it belongs
 * to. Both directions use panelToPainting with the current height.
 */
#include "app/rendering/layer_view.hpp"

#include <algorithm>
#include <vector>

namespace pelto {

namespace {

// Image pixels (y down) onto the layer's bounds (y up), stretched to fill them.
QTransform contentsToBounds(const QImage& image, const Rect& bounds) {
    const Rect b = bounds.standardized();
    // A 20 x 10 pixel image on bounds of 40 x 30 at the origin is scaled by 2 and -3 and moved up
    // by 30, so its top row lands at y 30 and its bottom edge at y 0.
    return QTransform(b.size.width / image.width(), 0, 0, -b.size.height / image.height(), b.origin.x,
                      b.origin.y + b.size.height);
}

AnimatedValues animatedValues(const Layer& layer, double time) {
    AnimatedValues total;
    for (const auto& [key, animation] : layer.animations()) {
        // Calling an empty std::function throws, so an animation without one is passed over.
        if (!animation.valuesAt) continue;
        const AnimatedValues values = animation.valuesAt(time);
        total.translation = total.translation + values.translation;
        total.opacity *= values.opacity;
    }
    return total;
}

void paintLayer(QPainter& painter, const Layer& layer, const QTransform& superlayerToPainting, double opacity,
                double time) {
    if (layer.isHidden() || layer.opacity() <= 0) return;
    const AnimatedValues animated = animatedValues(layer, time);
    const double shownOpacity = opacity * layer.opacity() * animated.opacity;
    // Nothing below can show either, since sublayers multiply this opacity; leaving before the
    // save keeps save and restore paired.
    if (shownOpacity <= 0) return;

    // The animated shift follows the layer's own flip, so mirroring the layer does not reverse it.
    const QTransform toPainting = layer.toSuperlayer() *
                                  QTransform::fromTranslate(animated.translation.x, animated.translation.y) *
                                  superlayerToPainting;
    painter.save();
    if (layer.clipPath()) {
        // The painter maps a clip path by the transform in force when it is set, so the transform
        // must come first.
        painter.setTransform(toPainting);
        painter.setClipPath(*layer.clipPath(), Qt::IntersectClip);
    }
    const QImage& contents = layer.contents();
    if (!contents.isNull() && !layer.bounds().isEmpty()) {
        painter.setTransform(contentsToBounds(contents, layer.bounds()) * toPainting);
        painter.setOpacity(shownOpacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, layer.smoothScaling());
        // In the contents' own pixels, whatever device pixel ratio they carry
        // (prop pictures have two pixels per point).
        painter.drawImage(QRectF(0, 0, contents.width(), contents.height()), contents);
    }

    std::vector<const Layer*> order;
    order.reserve(layer.sublayers().size());
    for (const auto& sublayer : layer.sublayers()) order.push_back(sublayer.get());
    // Only a list of pointers is sorted, so the tree keeps its order of adding. Even a negative z
    // stays above the superlayer's contents, which are already drawn.
    std::stable_sort(order.begin(), order.end(),
                     [](const Layer* a, const Layer* b) { return a->zPosition() < b->zPosition(); });
    for (const Layer* sublayer : order) paintLayer(painter, *sublayer, toPainting, shownOpacity, time);
    painter.restore();
}

}  // namespace

// In a view 100 points high, y 30 becomes 70; applying it again gives 30 back.
QTransform panelToPainting(double viewHeight) { return QTransform(1, 0, 0, -1, 0, viewHeight); }

LayerView::LayerView() {
    // The default anchor of one half would shift the whole tree by half the view's size.
    root_.setAnchorPoint({0, 0});
    root_.setDirtyHandler([this](const Rect& rect) {
        if (dirtyHandler_) dirtyHandler_(paintingRect(rect));
    });
}

void LayerView::setSize(Size size) {
    if (size == this->size()) return;
    root_.setBounds(Rect({0, 0}, size));
    // Runs after the new bounds are set, because paintingRect flips by the current height.
    if (dirtyHandler_ && size.width > 0 && size.height > 0) dirtyHandler_(paintingRect(root_.bounds()));
}

QRect LayerView::paintingRect(const Rect& rect) const {
    if (rect.isNull()) return {};
    // Rounds outward: at height 100, y 10.2 to 20.5 flips to 79.5 to 89.8 and becomes rows 79 up
    // to 90.
    return panelToPainting(size().height).mapRect(toQRectF(rect)).toAlignedRect();
}

// The region is clipped in the painter's incoming coordinates, before any layer replaces the
// transform; that incoming transform is multiplied in so that it still applies.
void LayerView::paint(QPainter& painter, const QRect& region, double time) const {
    painter.save();
    painter.setClipRect(region, Qt::IntersectClip);
    // The root stands at the view's origin, so its own transform is the identity.
    paintLayer(painter, root_, panelToPainting(size().height) * painter.worldTransform(), 1, time);
    painter.restore();
}

}  // namespace pelto
