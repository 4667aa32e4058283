/*
 * Strokes a rounded outline with a vertical gradient. The setters share one path that stores a new
 * value, asks for a repaint and then signals; an equal value does none of this.
 */
#include "app/choice/glass_border.hpp"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace pelto::choice {

GlassBorder::GlassBorder(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void GlassBorder::set(auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    update();
    emit changed();
}

void GlassBorder::setRadius(double radius) { set(radius_, radius); }
void GlassBorder::setLineWidth(double width) { set(lineWidth_, width); }
void GlassBorder::setTopColor(const QColor& color) { set(top_, color); }
void GlassBorder::setBottomColor(const QColor& color) { set(bottom_, color); }

void GlassBorder::paint(QPainter* painter) {
    // Past this check the inset shape has a positive size, so the clamp below gets a valid upper
    // bound.
    if (width() <= lineWidth_ || height() <= lineWidth_ || lineWidth_ <= 0) return;
    QLinearGradient ink(0, 0, 0, height());
    ink.setColorAt(0, top_);
    ink.setColorAt(1, bottom_);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(ink), lineWidth_));
    painter->setBrush(Qt::NoBrush);
    // Inset by half the line so the stroke lies wholly inside the shape.
    const double inset = lineWidth_ / 2;
    const QRectF shape = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    // The path runs along the middle of the line, so its radius is smaller by the inset: 12 with a
    // 2 px line gives 11.
    const double radius = std::clamp(radius_ - inset, 0.0, std::min(shape.width(), shape.height()) / 2);
    painter->drawRoundedRect(shape, radius, radius);
}

}  // namespace pelto::choice
