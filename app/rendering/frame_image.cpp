#include "app/rendering/frame_image.hpp"

#include <bit>

namespace pelto {

namespace {

void releaseFrame(void* info) { delete static_cast<Image*>(info); }

}  // namespace

QImage frameImage(const Image& frame) {
    if (!frame || frame->width() <= 0 || frame->height() <= 0) return {};
    const auto* pixels = frame->bgra.data();
    const qsizetype bytesPerLine = static_cast<qsizetype>(frame->width()) * 4;
    if (frame->bgra.size() < static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(frame->height())) {
        return {};
    }
    if constexpr (std::endian::native == std::endian::little) {
        // The frame's byte order is the ARGB word as this machine stores it.
        return QImage(pixels, frame->width(), frame->height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                      releaseFrame, new Image(frame));
    } else {
        // A big-endian machine stores the word the other way round: these are
        // RGBA bytes with red and blue swapped, put right in a copy.
        return QImage(pixels, frame->width(), frame->height(), bytesPerLine, QImage::Format_RGBA8888_Premultiplied)
            .rgbSwapped()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

const QImage& FrameImageCache::paintable(const Image& frame) {
    if (!frame || frame->width() <= 0 || frame->height() <= 0) return null_;
    auto found = entries_.find(frame.get());
    if (found == entries_.end()) {
        dropUnheld();
        found = entries_.emplace(frame.get(), Entry{frame, frameImage(frame)}).first;
    }
    return found->second.image;
}

void FrameImageCache::dropUnheld() {
    // The entry's own handle and the one its image keeps: nobody else wants
    // the frame.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.frame.use_count() <= 2; });
}

}  // namespace pelto
