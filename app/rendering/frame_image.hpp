#pragma once

#include <cstddef>
#include <unordered_map>

#include <QImage>

#include "core/packs/bitmap.hpp"

namespace pelto {

// The frame's own pixels seen as a read-only ARGB32 premultiplied image, the
// form QPainter draws fastest: no copy is made, and the image keeps the frame
// alive for as long as any copy of it exists. A missing or empty frame gives a
// null image.
QImage frameImage(const Image& frame);

// One image per distinct frame, so that showing a frame again hands the layer
// the very image it had (layers repaint only for an image they have not
// shown). Frames are keyed by identity, because clips share them; the cache
// holds each frame it has seen, so a key cannot be reused by a new frame while
// it is cached. Keep one cache per pack and variant, and clear it (or drop it)
// when the pets change character.
class FrameImageCache {
public:
    // A null image for a missing or empty frame. The reference stays good until
    // clear() or the cache's end.
    const QImage& paintable(const Image& frame);

    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::unordered_map<const Bitmap*, QImage> entries_;
    QImage null_;
};

}  // namespace pelto
