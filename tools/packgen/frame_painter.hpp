#pragma once

#include <QImage>

#include "tools/packgen/figure.hpp"
#include "tools/packgen/poses.hpp"

namespace pelto::packgen {

// How a pack's frames are rasterised: smooth art at full size, or pixel art
// painted small and snapped to a few exact colours with hard edges.
struct Canvas {
    int width = 160;          // frame width in output pixels
    double scale = 1.0;       // output pixels per smooth pixel of the poses
    bool pixelArt = false;
};

int frameHeight(const Canvas& canvas, const ClipArt& clip);
int frameBaseline(const Canvas& canvas, const ClipArt& clip);

// One frame, ARGB32 (not premultiplied), transparent around the figure.
QImage paintFrame(const Canvas& canvas, const Build& build, const Look& look, const ClipArt& clip, int index);

// All frames side by side from the left, as the loader cuts them.
QImage paintStrip(const Canvas& canvas, const Build& build, const Look& look, const ClipArt& clip);

}  // namespace pelto::packgen
