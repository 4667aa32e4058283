#pragma once

#include <cstddef>
#include <unordered_map>

#include <QImage>

#include "core/packs/bitmap.hpp"
#include "pelto_app_export.hpp"

namespace pelto {

// The frame's own pixels seen as a read-only ARGB32 premultiplied image, the
// form QPainter draws fastest: no copy is made, and the image keeps the frame
// alive for as long as any copy of it exists. A missing or empty frame gives a
// null image.
PELTO_APP_EXPORT QImage frameImage(const Image& frame);

// One image per distinct frame, so that showing a frame again hands the layer
// the very image it had (layers repaint only for an image they have not
// shown). Frames are keyed by identity, because clips share them; each entry
// holds its frame, so a key cannot be reused by a new frame while it is
// cached. An entry lasts only while someone else holds its frame too (the
// store that decoded it, a clip playing it): once the store lets a frame go,
// the cache does not keep its pixels alive. Clear it (or drop it) when the pets
// change character.
class FrameImageCache {
public:
    // A null image for a missing or empty frame. The reference stays good until
    // the next call, clear() or the cache's end.
    const QImage& paintable(const Image& frame);

    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Image frame;
        QImage image;
    };
    void dropUnheld();

    std::unordered_map<const Bitmap*, Entry> entries_;
    QImage null_;
};

}  // namespace pelto
