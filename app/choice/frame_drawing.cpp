/*
 * Stretches the frame to fill the target whatever its proportions, and draws nothing for a null
 * frame or an empty target.
 */
#include "app/choice/frame_drawing.hpp"

namespace pelto::choice {

void drawFrame(QPainter& painter, const QImage& frame, const QRectF& target, bool smooth) {
    if (frame.isNull() || target.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(target, frame);
    painter.restore();
}

}  // namespace pelto::choice
