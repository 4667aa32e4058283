#pragma once

#include <QImage>

namespace pelto::choice {

// A copy of `image` blurred close to a Gaussian of standard deviation `sigma`
// pixels: three box blurs along each axis, the edges extended so an opaque
// picture stays opaque to its borders. A wide blur keeps no fine detail, so it
// is made on a smaller copy (at most 1/8 of sigma per pixel of shrink): draw
// the result over the same rectangle as the image, smoothly scaled.
QImage blurredPhoto(const QImage& image, double sigma);

}  // namespace pelto::choice
