#pragma once

#include <QColor>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "app/choice/backdrop_layers.hpp"

namespace pelto::choice {

// The frosting of a glass panel: the part of the backdrop that lies under the
// panel, from the backdrop photo's blurred copy with the backdrop's own
// gradients over it, clipped to the panel's rounded shape. It follows the
// panel as it moves. Without a backdrop, or while the blurred copy is being
// made, it draws nothing.
class BackdropFrost : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The backdrop's photos, and the item they fill.
    Q_PROPERTY(pelto::choice::BackdropLayers* layers READ layers WRITE setLayers NOTIFY layersChanged)
    Q_PROPERTY(QQuickItem* area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The colour the backdrop's first gradient fades from.
    Q_PROPERTY(QColor windowColor READ windowColor WRITE setWindowColor NOTIFY windowColorChanged)
    Q_PROPERTY(bool frosted READ frosted NOTIFY frostedChanged)

public:
    explicit BackdropFrost(QQuickItem* parent = nullptr);

    BackdropLayers* layers() const { return layers_; }
    void setLayers(BackdropLayers* layers);
    QQuickItem* area() const { return area_; }
    void setArea(QQuickItem* area);
    double radius() const { return radius_; }
    void setRadius(double radius);
    QColor windowColor() const { return windowColor_; }
    void setWindowColor(const QColor& color);
    // A blurred photo is drawn.
    bool frosted() const { return !blur_.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void layersChanged();
    void areaChanged();
    void radiusChanged();
    void windowColorChanged();
    void frostedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void refresh();
    void followPlace();
    QString shownFile() const;

    QPointer<BackdropLayers> layers_;
    QPointer<QQuickItem> area_;
    double radius_ = 0;
    QColor windowColor_;
    QMetaObject::Connection frames_;

    // What paint() draws, set on the GUI thread.
    QImage blur_;
    QRectF blurShown_;  // where the blurred photo lies, in the area's coordinates
    QRectF place_;      // this item's rectangle in the area's coordinates
    QSizeF areaSize_;
};

}  // namespace pelto::choice
