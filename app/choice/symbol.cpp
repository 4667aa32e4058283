/*
 * Draws a named SVG resource as a single-colour shape. The name decides whether there is anything
 * to draw, and paint() loads the drawing anew each time, renders it into an offscreen image and
 * recolours it there before copying it to the item.
 */
#include "app/choice/symbol.hpp"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QtMath>

namespace pelto::choice {
namespace {

QString symbolPath(const QString& name) { return QStringLiteral(":/icons/symbols/%1.svg").arg(name); }

}  // namespace

Symbol::Symbol(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setImplicitSize(16, 16);
    setAntialiasing(true);
}

void Symbol::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    update();
    emit nameChanged();
}

void Symbol::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
    emit colorChanged();
}

bool Symbol::known() const { return !name_.isEmpty() && QFile::exists(symbolPath(name_)); }

void Symbol::paint(QPainter* painter) {
    if (!known()) return;
    QSvgRenderer renderer(symbolPath(name_));
    if (!renderer.isValid()) return;
    // The drawing's shape, filled with the colour: our symbols are drawn in one ink.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so a fractional size is covered: 15 units at ratio 1.25 need 18.75 pixels and get
    // 19.
    QImage ink(qCeil(width() * ratio), qCeil(height() * ratio), QImage::Format_ARGB32_Premultiplied);
    if (ink.isNull()) return;
    ink.setDevicePixelRatio(ratio);
    ink.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is drawn below.
        QPainter shape(&ink);
        shape.setRenderHint(QPainter::Antialiasing);
        renderer.render(&shape, QRectF(0, 0, width(), height()));
        // SourceIn keeps the alpha already drawn and replaces the colour, so soft edges survive
        // and empty areas stay clear.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(QRectF(0, 0, width(), height()), color_);
    }
    painter->drawImage(QRectF(0, 0, width(), height()), ink);
}

}  // namespace pelto::choice
