#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>

#include "app/choice/photo_loader.hpp"

class QQuickItem;

namespace pelto::choice {

// The file a backdrop's source names: a local file path or file: URL.
QString photoFilePath(const QString& source);

// Where a photo of `size` lies when it covers `area`, centred, aspect kept.
QRectF photoCoverRect(QSizeF size, QSizeF area);

// The device pixels a backdrop photo shown in `item` is decoded to cover: its
// window's, else the item's own size.
QSize photoDecodeBound(const QQuickItem& item);

// What the backdrop and the glass over it draw from: a backdrop photo and its
// blurred copies, from the process-wide photo cache (photo_loader). What the
// cache lacks is read or blurred on the shared pool, one job per file at a
// time, so a frame never waits for a decode or a blur; `finished` says when a
// job ends. GUI thread only.
class BackdropPictures : public QObject {
    Q_OBJECT

public:
    static BackdropPictures& shared();

    // The photo of the local file `file` that covers `bound` device pixels,
    // when cached. Otherwise none, and a read starts unless one of this file
    // is under way. A failed read is not remembered: asking again tries again.
    std::optional<QImage> photo(const QString& file, QSize bound);

    // `photo` (as `photo()` gave it) blurred with standard deviation `sigma`
    // of its pixels, when made. Until then the nearest sigma already made, or
    // none, and the exact one is made in the background.
    std::optional<CachedBlur> blur(const QString& file, const QImage& photo, double sigma);

signals:
    // A read or blur of `file` ended; `failed` when the photo could not be read.
    void finished(const QString& file, bool failed);

private:
    explicit BackdropPictures(QObject* parent);
    void startBlur(const QString& file, const QImage& photo, double sigma);
    void blurFinished(const QString& file);
    void answerLater(std::function<void()> answer);

    QSet<QString> reading_;
    QSet<QString> blurring_;
    // A blur asked for while another of the same file was made: the latest.
    struct Wanted {
        QImage photo;
        double sigma = 0;
    };
    std::map<QString, Wanted> nextBlur_;
};

}  // namespace pelto::choice
