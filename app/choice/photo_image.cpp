#include "app/choice/photo_image.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>

#include "app/choice/backdrop_pictures.hpp"

namespace pelto::choice {
namespace {

// `blur` made transparent beyond the blur's edge, where it lies over `photo`
// drawn into `shown` within an item `width` wide.
QImage maskedForWidth(const QImage& blur, QRectF shown, double width) {
    QImage masked = blur.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double scale = blur.width() / shown.width();
    const auto toBlur = [&](double x) { return (x - shown.x()) * scale; };
    QLinearGradient fade(toBlur(kBlurWholeUntil * width), 0, toBlur(kBlurGoneFrom * width), 0);
    fade.setColorAt(0, Qt::white);
    fade.setColorAt(1, Qt::transparent);
    QPainter painter(&masked);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(masked.rect(), fade);
    return masked;
}

}  // namespace

PhotoImage::PhotoImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(&BackdropPictures::shared(), &BackdropPictures::finished, this, &PhotoImage::pictureFinished);
}

QString PhotoImage::path() const { return photoFilePath(source_); }

void PhotoImage::setSource(const QString& source) {
    if (source == source_) return;
    source_ = source;
    image_ = QImage();
    blur_ = QImage();
    maskedBlur_ = QImage();
    setFailed(false);
    refresh();
    emit sourceChanged();
}

void PhotoImage::setBlurRadius(double radius) {
    if (radius == blurRadius_) return;
    blurRadius_ = radius;
    refresh();
    emit blurRadiusChanged();
}

void PhotoImage::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    disconnect(frames_);
    if (!value.window) return;
    // A photo that failed is tried again whenever the window draws anew. The
    // signal may come from the render thread; the read starts on this one.
    frames_ = connect(
        value.window, &QQuickWindow::beforeSynchronizing, this,
        [this] { QMetaObject::invokeMethod(this, &PhotoImage::retryFailed, Qt::QueuedConnection); },
        Qt::DirectConnection);
    // The window sets the decode bound, so the photo is read once it has one.
    refresh();
}

void PhotoImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A window is often sized only after its items join it.
    if (newGeometry.size() != oldGeometry.size()) refresh();
}

void PhotoImage::pictureFinished(const QString& file, bool failed) {
    if (file != path()) return;
    if (failed) {
        if (!loaded()) setFailed(true);
        return;
    }
    refresh();
}

void PhotoImage::retryFailed() {
    if (failed_) refresh();
}

void PhotoImage::setFailed(bool failed) {
    if (failed == failed_) return;
    failed_ = failed;
    emit failedChanged();
}

void PhotoImage::refresh() {
    const bool wasLoaded = loaded();
    const bool wasExact = blurExact_;
    if (!source_.isEmpty() && width() > 0 && height() > 0) {
        auto& pictures = BackdropPictures::shared();
        if (auto photo = pictures.photo(path(), photoDecodeBound(*this))) {
            image_ = std::move(*photo);
            setFailed(false);
        }
        QImage blur;
        blurExact_ = false;
        if (!image_.isNull() && blurRadius_ > 0) {
            const QRectF shown = photoCoverRect(image_.size(), size());
            // The radius is in points; the photo's pixels are drawn this many to a point.
            const double sigma = blurRadius_ * image_.width() / shown.width();
            if (auto made = pictures.blur(path(), image_, sigma)) {
                blur = std::move(made->image);
                blurExact_ = made->exact;
            }
        }
        if (blur.cacheKey() != blur_.cacheKey() || blur.isNull() != blur_.isNull()) {
            blur_ = blur;
            maskedBlur_ = QImage();
        }
    }
    if (!blur_.isNull() && !image_.isNull() && (maskedBlur_.isNull() || maskedFor_ != size())) {
        maskedBlur_ = maskedForWidth(blur_, photoCoverRect(image_.size(), size()), width());
        maskedFor_ = size();
    }
    update();
    if (wasLoaded != loaded()) emit loadedChanged();
    if (wasExact != blurExact_) emit blurredChanged();
}

void PhotoImage::paint(QPainter* painter) {
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    // The blurred copy comes a moment after the photo: the photo waits for it
    // rather than showing sharp and then blurring.
    if (blurRadius_ > 0 && maskedBlur_.isNull()) return;
    const QRectF shown = photoCoverRect(image_.size(), size());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(shown, image_);
    if (!maskedBlur_.isNull()) painter->drawImage(shown, maskedBlur_, QRectF(QPointF(0, 0), QSizeF(maskedBlur_.size())));
}

}  // namespace pelto::choice
