#pragma once

#include <cstddef>
#include <unordered_map>

#include <QImage>

#include "core/packs/bitmap.hpp"

namespace pelto {

// The frame's own pixels seen as a read-only RGBA8888 premultiplied image: no
// copy is made, and the image keeps the frame alive for as long as any copy of
// it exists. A missing or empty frame gives a null image.
QImage frameImage(const Image& frame);

// Frames in the form QPainter draws fastest (ARGB32 premultiplied), converted
// once per distinct frame. Frames are keyed by identity, because clips share
// them; the cache holds each frame it has seen, so a key cannot be reused by a
// new frame while it is cached. Keep one cache per pack and variant, and clear
// it (or drop it) when the pets change character.
class FrameImageCache {
public:
    // A null image for a missing or empty frame. The reference stays good until
    // clear() or the cache's end.
    const QImage& paintable(const Image& frame);

    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Image frame;
        QImage image;
    };
    std::unordered_map<const Bitmap*, Entry> entries_;
    QImage null_;
};

}  // namespace pelto
