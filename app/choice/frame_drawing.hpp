#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace pelto::choice {

// Draws a pack frame into `target`: pixel art with hard pixel edges, smooth art
// smoothed. The painter's other hints are left as they were.
void drawFrame(QPainter& painter, const QImage& frame, const QRectF& target, bool smooth);

}  // namespace pelto::choice
