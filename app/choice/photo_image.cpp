#include "app/choice/photo_image.hpp"

#include <QFile>
#include <QFutureWatcher>
#include <QPainter>
#include <QQuickWindow>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>

#include "app/choice/photo_loader.hpp"
#include "app/choice/photo_pool.hpp"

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
    const int request = ++requests_;
    show(QImage());
    if (source_.isEmpty()) return;
    QSize bound;
    if (const QQuickWindow* shownIn = window()) {
        const double ratio = shownIn->effectiveDevicePixelRatio();
        bound = QSize(qCeil(shownIn->width() * ratio), qCeil(shownIn->height() * ratio));
    }
    if (bound.isEmpty()) bound = QSize(qCeil(width()), qCeil(height()));
    if (bound.isEmpty()) return;
    const QUrl url(source_);
    const std::filesystem::path file(QFile::encodeName(url.isLocalFile() ? url.toLocalFile() : source_).toStdString());
    // Decoding a large photo takes a while: never on the thread that draws.
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // Only the latest source's photo shows.
        if (request == requests_ && !watcher->isCanceled()) show(watcher->result().value_or(QImage()));
    });
    watcher->setFuture(QtConcurrent::run(&photoPool(), [file, bound] { return backdropPhoto(file, bound); }));
}

void PhotoImage::show(QImage image) {
    const bool was = loaded();
    image_ = std::move(image);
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
