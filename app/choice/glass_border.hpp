#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelto::choice {

// A 1 px border drawn inside a rounded rectangle, its colour running from
// `topColor` at the top to `bottomColor` at the bottom: the rim of the glass
// panels. Plain QML rectangles cannot stroke with a gradient.
class GlassBorder : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY changed)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)

public:
    explicit GlassBorder(QQuickItem* parent = nullptr);

    double radius() const { return radius_; }
    void setRadius(double radius);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    QColor topColor() const { return top_; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return bottom_; }
    void setBottomColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    void set(auto& field, const auto& value);

    double radius_ = 0;
    double lineWidth_ = 1;
    QColor top_ = Qt::transparent;
    QColor bottom_ = Qt::transparent;
};

}  // namespace pelto::choice
