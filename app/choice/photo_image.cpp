#include "app/choice/photo_image.hpp"

#include <QPainter>
#include <QQuickWindow>
#include <QUrl>
#include <QtMath>

#include "app/choice/photo_loader.hpp"

namespace pelto::choice {

PhotoImage::PhotoImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PhotoImage::setSource(const QString& source) {
    if (source == source_) return;
    source_ = source;
    load();
    emit sourceChanged();
}

void PhotoImage::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // The window sets the decode bound, so the photo is read once it has one.
    if (change == ItemSceneChange && value.window) load();
}

void PhotoImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A window is often sized only after its items join it.
    if (!loaded() && !newGeometry.isEmpty()) load();
}

void PhotoImage::load() {
    const bool was = loaded();
    image_ = QImage();
    if (!source_.isEmpty()) {
        QSize bound;
        if (const QQuickWindow* shownIn = window()) {
            const double ratio = shownIn->effectiveDevicePixelRatio();
            bound = QSize(qCeil(shownIn->width() * ratio), qCeil(shownIn->height() * ratio));
        }
        if (bound.isEmpty()) bound = QSize(qCeil(width()), qCeil(height()));
        if (!bound.isEmpty()) {
            const QUrl url(source_);
            const QString path = url.isLocalFile() ? url.toLocalFile() : source_;
            if (auto photo = backdropPhoto(path.toStdString(), bound)) image_ = std::move(*photo);
        }
    }
    update();
    if (was != loaded()) emit loadedChanged();
}

void PhotoImage::paint(QPainter* painter) {
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    const double factor = std::max(width() / image_.width(), height() / image_.height());
    const QSizeF size(image_.width() * factor, image_.height() * factor);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), image_);
}

}  // namespace pelto::choice
