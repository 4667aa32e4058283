/*
 * Keeps a tree of pictures and works out which rectangle of the root each change touches. A setter
 * ignores an equal value; otherwise the affected area is measured and handed to the handler at the
 * top of the tree. Measuring goes down through the sublayers with a transform that leads to the
 * root, then up through the ancestors, whose visibility and clip paths cut the result. Clip paths
 * count by their bounding box, and animations by the reach they declare.
 */
#include "app/rendering/layer.hpp"

#include <algorithm>
#include <utility>

namespace pelto {

namespace {

// Grown by an animation's reach on every side.
Rect grown(const Rect& rect, Size reach) {
    // A null rectangle stays null, so an animated layer with nothing to paint does not gain an
    // area from its reach alone.
    if (rect.isNull() || (reach.width == 0 && reach.height == 0)) return rect;
    return rect.insetBy(-reach.width, -reach.height);
}

Rect clipped(const Rect& rect, const std::optional<QPainterPath>& path, const QTransform& toRoot) {
    // No path lets the whole rectangle through, while an empty path lets nothing through, so the
    // two cases must stay apart.
    if (!path || rect.isNull()) return rect;
    if (path->isEmpty()) return Rect::null();
    return rect.intersection(fromQRectF(toRoot.map(*path).boundingRect()));
}

}  // namespace

QRectF toQRectF(const Rect& rect) {
    const Rect r = rect.standardized();
    return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

Rect fromQRectF(const QRectF& rect) {
    const QRectF r = rect.normalized();
    return Rect(r.x(), r.y(), r.width(), r.height());
}

Layer::~Layer() = default;

// The old rectangle has to be measured before the change runs, since it cannot be recovered
// afterwards. A picture 10 points wide that moves from x 0 to x 5 reports 0 to 15, which covers
// both the place it left and the one it took.
template <typename Change>
void Layer::changePainted(Change&& change) {
    const Rect before = paintedRect();
    change();
    report(before.united(paintedRect()));
}

void Layer::report(const Rect& rect) const {
    // Changes inside a hidden tree end here, because their rectangles are null both before and
    // after.
    if (rect.isEmpty()) return;
    const Layer& top = root();
    if (top.dirtyHandler_) top.dirtyHandler_(rect);
}

const Layer& Layer::root() const {
    const Layer* layer = this;
    while (layer->superlayer_) layer = layer->superlayer_;
    return *layer;
}

void Layer::setContents(QImage image) {
    // The key identifies the image data, not its look: a separately built image with equal pixels
    // counts as new and is reported.
    if (image.cacheKey() == contents_.cacheKey()) return;
    // Only this layer's own picture changes, so its sublayers need no repaint.
    const QTransform transform = toRoot();
    const auto visiblePart = [&] { return showsAnything() ? visibleInAncestors(ownRect(transform)) : Rect::null(); };
    const Rect before = visiblePart();
    contents_ = std::move(image);
    report(before.united(visiblePart()));
}

void Layer::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    // The anchor is a fraction of the bounds, so a new size can also move the sublayers;
    // changePainted measures them too.
    changePainted([&] { bounds_ = bounds; });
}

void Layer::setPosition(Point position) {
    if (position == position_) return;
    changePainted([&] { position_ = position; });
}

void Layer::setAnchorPoint(Point anchor) {
    if (anchor == anchorPoint_) return;
    changePainted([&] { anchorPoint_ = anchor; });
}

void Layer::setMirrored(bool mirrored) {
    if (mirrored == mirrored_) return;
    changePainted([&] { mirrored_ = mirrored; });
}

void Layer::setZPosition(double z) {
    if (z == zPosition_) return;
    // The rectangle is the same before and after, but it covers every place where this layer can
    // change order with a sibling.
    changePainted([&] { zPosition_ = z; });
}

void Layer::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    changePainted([&] { hidden_ = hidden; });
}

void Layer::setOpacity(double opacity) {
    if (opacity == opacity_) return;
    // The rectangle stays, but what is in it changes, so report it even when
    // the layer is visible before and after.
    const Rect before = paintedRect();
    opacity_ = opacity;
    report(before.united(paintedRect()));
}

void Layer::setSmoothScaling(bool smooth) {
    if (smooth == smoothScaling_) return;
    changePainted([&] { smoothScaling_ = smooth; });
}

void Layer::setClipPath(std::optional<QPainterPath> path) {
    if (path == clipPath_) return;
    // The path may uncover what it hid, so the rectangle without any path counts.
    const auto unclipped = [&] {
        std::optional<QPainterPath> kept = std::move(clipPath_);
        // A moved-from optional still holds a value, so without the reset paintedRect would clip
        // by a leftover path.
        clipPath_.reset();
        const Rect rect = paintedRect();
        clipPath_ = std::move(kept);
        return rect;
    };
    const Rect before = unclipped();
    clipPath_ = std::move(path);
    // Nothing is measured after the change: the rectangle without a path already contains whatever
    // the new path lets through.
    report(before);
}

Layer& Layer::addSublayer() {
    auto layer = std::make_unique<Layer>();
    layer->superlayer_ = this;
    // The vector owns the layers through pointers, so a returned reference stays good as more are
    // added, until removeAllSublayers or the end of this layer.
    sublayers_.push_back(std::move(layer));
    // A new layer paints nothing until it is given contents.
    return *sublayers_.back();
}

void Layer::removeAllSublayers() {
    if (sublayers_.empty()) return;
    Rect before = Rect::null();
    // Measured first, because clearing the list destroys the layers. This layer's own contents are
    // not added to the area.
    for (const auto& layer : sublayers_) before = before.united(layer->paintedRect());
    sublayers_.clear();
    report(before);
}

void Layer::addAnimation(const std::string& key, LayerAnimation animation) {
    changePainted([&] { animations_[key] = std::move(animation); });
}

void Layer::removeAllAnimations() {
    if (animations_.empty()) return;
    changePainted([&] { animations_.clear(); });
}

QTransform Layer::toSuperlayer() const {
    const Rect b = bounds_.standardized();
    const double anchorX = b.origin.x + anchorPoint_.x * b.size.width;
    const double anchorY = b.origin.y + anchorPoint_.y * b.size.height;
    // The left factor applies first. With bounds of 10 x 20, anchor (0.5, 0), position (100, 50)
    // and mirroring, the corner (10, 0) becomes (5, 0), then (-5, 0), then (95, 50).
    return QTransform::fromTranslate(-anchorX, -anchorY) * QTransform::fromScale(mirrored_ ? -1 : 1, 1) *
           QTransform::fromTranslate(position_.x, position_.y);
}

QTransform Layer::toRoot() const {
    QTransform transform;
    // The walk stops before the root's own transform, so results are in the root's bounds
    // coordinates; for the root itself it is the identity.
    for (const Layer* layer = this; layer->superlayer_; layer = layer->superlayer_) {
        transform = transform * layer->toSuperlayer();
    }
    return transform;
}

Rect Layer::paintedRect() const { return visibleInAncestors(paintedRect(toRoot())); }

Rect Layer::visibleInAncestors(Rect rect) const {
    for (const Layer* above = superlayer_; above && !rect.isNull(); above = above->superlayer_) {
        if (!above->showsAnything()) return Rect::null();
        rect = clipped(rect, above->clipPath_, above->toRoot());
    }
    return rect;
}

Size Layer::animationReach() const {
    Size reach;
    for (const auto& [key, animation] : animations_) {
        reach.width = std::max(reach.width, animation.reach.width);
        reach.height = std::max(reach.height, animation.reach.height);
    }
    return reach;
}

Rect Layer::contentsRect(const QTransform& toRoot) const {
    // A layer without a picture or an area adds nothing of its own, but its sublayers still count
    // in paintedRect.
    if (contents_.isNull() || bounds_.isEmpty()) return Rect::null();
    return fromQRectF(toRoot.mapRect(toQRectF(bounds_)));
}

Rect Layer::ownRect(const QTransform& toRoot) const {
    return clipped(grown(contentsRect(toRoot), animationReach()), clipPath_, toRoot);
}

Rect Layer::paintedRect(const QTransform& toRoot) const {
    if (!showsAnything()) return Rect::null();
    Rect rect = contentsRect(toRoot);
    for (const auto& layer : sublayers_) {
        // The transform is built up on the way down, so no sublayer has to walk back to the root.
        rect = rect.united(layer->paintedRect(layer->toSuperlayer() * toRoot));
    }
    // The reach is added after the sublayers are joined in, because an animated layer carries them
    // along.
    return clipped(grown(rect, animationReach()), clipPath_, toRoot);
}

}  // namespace pelto
