#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include "core/base/geometry.hpp"

namespace pelto {

// What an explicit animation adds to a layer at one moment: a shift in the
// superlayer's coordinates and a factor on the layer's opacity.
struct AnimatedValues {
    Point translation;
    double opacity = 1;
};

// An explicit, time-based animation. Layers have no implicit animations: every
// property change shows at once, and only what is added here moves on its own.
struct LayerAnimation {
    // The values at a time of the clock the view is painted with.
    std::function<AnimatedValues(double time)> valuesAt;
    // The largest shift in each direction the animation reaches, so that the
    // layer's dirty rectangles cover everything it may paint.
    Size reach;
};

// One node of a retained picture: an image stretched over its bounds, placed in
// its superlayer by position and anchor point, with sublayers drawn on top of it.
// All coordinates are points with y upward, as in the rest of the stage; only
// the view turns them into y-down painting.
//
// A layer maps a point p of its bounds into its superlayer like this: take p
// relative to the anchor (bounds origin + anchor × bounds size), flip x when the
// layer is mirrored, then add the position. So a mirrored layer flips about the
// vertical line through its anchor, and its sublayers flip with it.
//
// Every change that alters what is painted reports the union of the old and the
// new painted rectangles (in the root's coordinates) to the root's dirty
// handler; setting a property to the value it has reports nothing.
class Layer {
public:
    using DirtyHandler = std::function<void(const Rect&)>;

    Layer() = default;
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    const QImage& contents() const { return contents_; }
    void setContents(QImage image);

    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);

    Point position() const { return position_; }
    void setPosition(Point position);

    // In unit coordinates of the bounds, from the bottom-left corner.
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point anchor);

    bool isMirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);

    // Siblings paint in ascending z; equal z keeps the order they were added in.
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);

    double opacity() const { return opacity_; }
    void setOpacity(double opacity);

    // Off for nearest-neighbour magnification (pixel art), on for bilinear.
    bool smoothScaling() const { return smoothScaling_; }
    void setSmoothScaling(bool smooth);

    // A path in the layer's own coordinates outside which neither the layer nor
    // its sublayers paint; an empty path hides everything.
    const std::optional<QPainterPath>& clipPath() const { return clipPath_; }
    void setClipPath(std::optional<QPainterPath> path);

    Layer& addSublayer();
    void removeAllSublayers();
    const std::vector<std::unique_ptr<Layer>>& sublayers() const { return sublayers_; }
    Layer* superlayer() const { return superlayer_; }

    // Adding under a key that is in use replaces that animation.
    void addAnimation(const std::string& key, LayerAnimation animation);
    void removeAllAnimations();
    const std::map<std::string, LayerAnimation>& animations() const { return animations_; }

    // Reports what the layer paints as dirty: its explicit animations change the
    // picture with time, which no property change announces.
    void setNeedsDisplay() const { report(paintedRect()); }

    // Receives the dirty rectangles of this layer's whole tree; only the root's
    // handler is called.
    void setDirtyHandler(DirtyHandler handler) { dirtyHandler_ = std::move(handler); }

    // This layer's bounds coordinates into its superlayer's, without animations.
    QTransform toSuperlayer() const;
    // This layer's bounds coordinates into the root's.
    QTransform toRoot() const;

    // What this layer and its sublayers may paint, in the root's coordinates;
    // null when nothing shows.
    Rect paintedRect() const;

private:
    Rect paintedRect(const QTransform& toRoot) const;
    // The contents alone, and with the layer's animations and clip path.
    Rect contentsRect(const QTransform& toRoot) const;
    Rect ownRect(const QTransform& toRoot) const;
    // What of a rectangle of this tree the hidden, transparent or clipping
    // layers above this one let through.
    Rect visibleInAncestors(Rect rect) const;
    Size animationReach() const;
    const Layer& root() const;
    bool showsAnything() const { return !hidden_ && opacity_ > 0; }

    // Runs the change and reports what it touched.
    template <typename Change>
    void changePainted(Change&& change);
    void report(const Rect& rect) const;

    QImage contents_;
    Rect bounds_{0, 0, 0, 0};
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    bool mirrored_ = false;
    double zPosition_ = 0;
    bool hidden_ = false;
    double opacity_ = 1;
    bool smoothScaling_ = true;
    std::optional<QPainterPath> clipPath_;
    std::vector<std::unique_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
    std::map<std::string, LayerAnimation> animations_;
    DirtyHandler dirtyHandler_;
};

// Points as Qt geometry and back; both keep the y-up orientation.
QRectF toQRectF(const Rect& rect);
Rect fromQRectF(const QRectF& rect);

}  // namespace pelto
