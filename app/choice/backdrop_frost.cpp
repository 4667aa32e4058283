/*
 * Paints the blurred, tinted piece of the backdrop that lies under a glass panel. refresh()
 * collects what is needed (the top layer's photo, its blurred copy, the rectangle the photo covers
 * and the panel's place in the area) and stores it; paint() then draws from those members. Changes
 * to the layers, the area or the panel's size lead to refresh(), while the radius and window
 * colour just ask for a repaint. A picture the cache lacks arrives later: its finished signal runs
 * refresh() again.
 */
#include "app/choice/backdrop_frost.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include "app/choice/backdrop_pictures.hpp"

namespace pelto::choice {
namespace {

// The stops are fractions of the area's width, not the panel's, so panels side by side show parts
// of one gradient. With a width of 1000, a stop at 0.45 falls at x = 450.
template <std::size_t N>
QLinearGradient across(double width, const QColor& color, const std::array<VeilStop, N>& stops) {
    QLinearGradient gradient(0, 0, width, 0);
    for (const VeilStop& stop : stops) {
        QColor at = color;
        at.setAlphaF(static_cast<float>(stop.opacity));
        gradient.setColorAt(stop.position, at);
    }
    return gradient;
}

}  // namespace

BackdropFrost::BackdropFrost(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(&BackdropPictures::shared(), &BackdropPictures::finished, this, [this](const QString& file) {
        // A new photo can take two rounds: the finished read lets refresh() ask for the blur, and
        // the finished blur lets it pick up the image.
        if (file == shownFile()) refresh();
    });
}

void BackdropFrost::setLayers(BackdropLayers* layers) {
    if (layers == layers_) return;
    // Without this, a model no longer shown would keep triggering refreshes.
    if (layers_) disconnect(layers_, nullptr, this, nullptr);
    layers_ = layers;
    if (layers_) {
        connect(layers_, &BackdropLayers::lookChanged, this, &BackdropFrost::refresh);
        connect(layers_, &BackdropLayers::countChanged, this, &BackdropFrost::refresh);
        connect(layers_, &QAbstractItemModel::modelReset, this, &BackdropFrost::refresh);
    }
    refresh();
    emit layersChanged();
}

void BackdropFrost::setArea(QQuickItem* area) {
    if (area == area_) return;
    area_ = area;
    refresh();
    emit areaChanged();
}

void BackdropFrost::setRadius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    // The radius shapes just the clip in paint(), so the stored blur stays valid.
    update();
    emit radiusChanged();
}

void BackdropFrost::setWindowColor(const QColor& color) {
    if (color == windowColor_) return;
    windowColor_ = color;
    update();
    emit windowColorChanged();
}

void BackdropFrost::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    // Drops the old window's frame signal, also when the item leaves its window and gets no new
    // one.
    disconnect(frames_);
    if (!value.window) return;
    // A panel moves with its entrance and its parents, which no signal of its
    // own reports: each frame checks where it now lies.
    frames_ = connect(value.window, &QQuickWindow::afterAnimating, this, &BackdropFrost::followPlace);
    refresh();
}

void BackdropFrost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    refresh();
}

QString BackdropFrost::shownFile() const {
    if (!layers_ || layers_->layers().empty()) return {};
    // The last layer is the newest, so the frost changes to a new photo at once, while that photo
    // is still fading in.
    return photoFilePath(layers_->layers().back().source);
}

void BackdropFrost::followPlace() {
    if (!area_ || blur_.isNull()) return;
    const QRectF place = mapRectToItem(area_, boundingRect());
    if (place == place_) return;
    place_ = place;
    update();
}

void BackdropFrost::refresh() {
    const bool was = frosted();
    QImage blur;
    const QString file = shownFile();
    // An empty area would give a covered width of zero, by which sigma is divided below.
    if (area_ && !file.isEmpty() && width() > 0 && height() > 0 && area_->width() > 0 && area_->height() > 0) {
        auto& pictures = BackdropPictures::shared();
        areaSize_ = area_->size();
        if (auto photo = pictures.photo(file, photoDecodeBound(*area_))) {
            blurShown_ = photoCoverRect(photo->size(), areaSize_);
            // The blur radius is in the area's units and sigma in photo pixels. A photo 2000
            // pixels wide covering 1000 units turns a radius of 28 into a sigma of 56.
            const double sigma = layers_->blurRadius() * photo->width() / blurShown_.width();
            if (auto made = pictures.blur(file, *photo, sigma)) blur = std::move(made->image);
        }
        place_ = mapRectToItem(area_, boundingRect());
    }
    // Stays null when a step above gave nothing, so the previous photo's blur is not left on show.
    blur_ = blur;
    update();
    if (was != frosted()) emit frostedChanged();
}

void BackdropFrost::paint(QPainter* painter) {
    if (blur_.isNull() || !layers_ || place_.isEmpty() || width() <= 0 || height() <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPainterPath shape;
    shape.addRoundedRect(boundingRect(), radius_, radius_);
    painter->setClipPath(shape);
    // From here on, the backdrop's coordinates.
    QTransform toItem;
    // Points are translated first, then scaled. For a place at (100, 50) of 200 by 100 and an item
    // of 400 by 200, (100, 50) maps to (0, 0) and (300, 150) to (400, 200). The clip was set
    // before this, in item coordinates.
    toItem.scale(width() / place_.width(), height() / place_.height());
    toItem.translate(-place_.x(), -place_.y());
    painter->setTransform(toItem, true);
    painter->drawImage(blurShown_, blur_, QRectF(QPointF(0, 0), QSizeF(blur_.size())));
    const double areaWidth = areaSize_.width();
    painter->fillRect(place_, across(areaWidth, windowColor_, windowShadeStops()));
    const auto veil = veilStops(layers_->dark() ? ColorScheme::dark : ColorScheme::light, layers_->leadingDarkness());
    painter->fillRect(place_, across(areaWidth, layers_->veilColor(), veil));
}

}  // namespace pelto::choice
