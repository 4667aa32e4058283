#pragma once

#include <optional>

#include <QImage>

namespace pelto::PropArt {

// Prop pictures carry two pixels per point.
inline constexpr double kPixelsPerPoint = 2;

// A fully transparent premultiplied bitmap for a picture of width x height
// points: ceil(2w) x ceil(2h) pixels, device pixel ratio 1 so that painting
// happens in pixels. None when the size is not finite, not positive or beyond
// the image caps.
std::optional<QImage> makeBitmap(double width, double height);

}  // namespace pelto::PropArt
