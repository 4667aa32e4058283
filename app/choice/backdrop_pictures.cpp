/*
 * Serves backdrop photos and blurs from the cache and fills its gaps on the pool. A job leaves its
 * result in the cache and reports just that it ended, so askers call photo() or blur() again on
 * finished(). The sets of files under way are touched on this object's thread alone, through
 * continuations and queued answers.
 */
#include "app/choice/backdrop_pictures.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtMath>
#include <QtConcurrent/QtConcurrentRun>

#include "app/choice/photo_pool.hpp"

namespace pelto::choice {
namespace {

// In the file system's own encoding, so a name that is not UTF-8 still opens.
std::filesystem::path pathOf(const QString& file) { return std::filesystem::path(QFile::encodeName(file).toStdString()); }

}  // namespace

QString photoFilePath(const QString& source) {
    const QUrl url(source);
    return url.isLocalFile() ? url.toLocalFile() : source;
}

QRectF photoCoverRect(QSizeF size, QSizeF area) {
    // The larger factor fills both directions. A 4000 by 3000 photo over 1000 by 1000 takes 1/3,
    // becoming about 1333 by 1000, with some 167 cut off at each side.
    const double factor = std::max(area.width() / size.width(), area.height() / size.height());
    const QSizeF covered(size.width() * factor, size.height() * factor);
    return {QPointF((area.width() - covered.width()) / 2, (area.height() - covered.height()) / 2), covered};
}

QSize photoDecodeBound(const QQuickItem& item) {
    // Items in one window get the same bound, whatever their own sizes. A window 1280 wide at a
    // ratio of 1.5 asks for 1920 pixels.
    if (const QQuickWindow* shownIn = item.window()) {
        const double ratio = shownIn->effectiveDevicePixelRatio();
        const QSize bound(qCeil(shownIn->width() * ratio), qCeil(shownIn->height() * ratio));
        if (!bound.isEmpty()) return bound;
    }
    return {qCeil(item.width()), qCeil(item.height())};
}

BackdropPictures::BackdropPictures(QObject* parent) : QObject(parent) {}

BackdropPictures& BackdropPictures::shared() {
    // Owned by the application, so no answer arrives after it is gone.
    static QPointer<BackdropPictures> instance;
    // The pointer turns null when the application deletes the object.
    if (!instance) instance = new BackdropPictures(QCoreApplication::instance());
    return *instance;
}

std::optional<QImage> BackdropPictures::photo(const QString& file, QSize bound) {
    if (file.isEmpty() || bound.isEmpty()) return std::nullopt;
    if (auto cached = cachedBackdropPhoto(pathOf(file), bound)) return cached;
    // Keyed by file alone: a request with another bound starts no second read.
    if (reading_.contains(file)) return std::nullopt;
    reading_.insert(file);
    QtConcurrent::run(&photoPool(), [path = pathOf(file), bound] { return backdropPhoto(path, bound).has_value(); })
        .then(this, [this, file](bool loaded) {
            answerLater([this, file, loaded] {
                // Removed before the signal, so a slot that calls photo() can start a new read.
                reading_.remove(file);
                emit finished(file, !loaded);
            });
        });
    return std::nullopt;
}

std::optional<CachedBlur> BackdropPictures::blur(const QString& file, const QImage& photo, double sigma) {
    auto cached = cachedBackdropBlur(pathOf(file), photo, sigma);
    if (!cached || !cached->exact) startBlur(file, photo, sigma);
    return cached;
}

void BackdropPictures::startBlur(const QString& file, const QImage& photo, double sigma) {
    if (blurring_.contains(file)) {
        // Overwrites an earlier waiting request, so sigmas passed over during a quick change are
        // not made.
        nextBlur_[file] = {photo, sigma};
        return;
    }
    blurring_.insert(file);
    QtConcurrent::run(&photoPool(), [path = pathOf(file), photo, sigma] { backdropBlur(path, photo, sigma); })
        .then(this, [this, file] { answerLater([this, file] { blurFinished(file); }); });
}

void BackdropPictures::blurFinished(const QString& file) {
    blurring_.remove(file);
    if (const auto next = nextBlur_.find(file); next != nextBlur_.end()) {
        // Copied, as the erase below destroys the map's entry.
        const Wanted wanted = next->second;
        nextBlur_.erase(next);
        // The blur just made may already be the one waiting.
        const auto made = cachedBackdropBlur(pathOf(file), wanted.photo, wanted.sigma);
        if (!made || !made->exact) startBlur(file, wanted.photo, wanted.sigma);
    }
    emit finished(file, false);
}

void BackdropPictures::answerLater(std::function<void()> answer) {
    // A job that ended before its continuation was attached answers at once,
    // inside the asker's own call: the answer waits for the event loop instead.
    QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
}

}  // namespace pelto::choice
