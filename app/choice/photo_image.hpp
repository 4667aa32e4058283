#pragma once

#include <QImage>
#include <QMetaObject>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelto::choice {

// The edge of a backdrop's blurred copy: whole up to this fraction of the
// width from the leading edge, fading out linearly until the next.
inline constexpr double kBlurWholeUntil = 0.48;
inline constexpr double kBlurGoneFrom = 0.68;

// A photo that covers the whole item, centred, with its aspect kept. It is
// decoded no larger than the window it shows in (in device pixels), in the
// background; until then, and when it cannot be read or is refused, it draws
// nothing and reports !loaded. A failed photo is read again at the window's
// next frame. With a `blurRadius` the photo's blurred copy lies over its
// leading part (see kBlurWholeUntil), made in the background as well.
class PhotoImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(bool blurred READ blurred NOTIFY blurredChanged)

public:
    explicit PhotoImage(QQuickItem* parent = nullptr);

    // A local file path or file: URL.
    const QString& source() const { return source_; }
    void setSource(const QString& source);
    // In points; 0 draws the photo sharp throughout.
    double blurRadius() const { return blurRadius_; }
    void setBlurRadius(double radius);
    bool loaded() const { return !image_.isNull(); }
    // The last read of the source failed.
    bool failed() const { return failed_; }
    // The blurred copy of the asked radius is drawn.
    bool blurred() const { return blurExact_; }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void blurRadiusChanged();
    void loadedChanged();
    void failedChanged();
    void blurredChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void refresh();
    void pictureFinished(const QString& file, bool failed);
    void retryFailed();
    QString path() const;
    void setFailed(bool failed);

    QString source_;
    double blurRadius_ = 0;
    QImage image_;
    QImage blur_;      // the blurred copy drawn, before its mask
    QImage maskedBlur_;  // blur_ faded out towards the trailing side
    QSizeF maskedFor_;   // the item's size when maskedBlur_ was made
    bool blurExact_ = false;
    bool failed_ = false;
    QMetaObject::Connection frames_;
};

}  // namespace pelto::choice
