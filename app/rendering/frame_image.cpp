#include "app/rendering/frame_image.hpp"

namespace pelto {

namespace {

void releaseFrame(void* info) { delete static_cast<Image*>(info); }

}  // namespace

QImage frameImage(const Image& frame) {
    if (!frame || frame->width() <= 0 || frame->height() <= 0) return {};
    const auto* pixels = frame->rgba.data();
    const qsizetype bytesPerLine = static_cast<qsizetype>(frame->width()) * 4;
    if (frame->rgba.size() < static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(frame->height())) {
        return {};
    }
    return QImage(pixels, frame->width(), frame->height(), bytesPerLine, QImage::Format_RGBA8888_Premultiplied,
                  releaseFrame, new Image(frame));
}

const QImage& FrameImageCache::paintable(const Image& frame) {
    if (!frame || frame->width() <= 0 || frame->height() <= 0) return null_;
    auto found = entries_.find(frame.get());
    if (found == entries_.end()) {
        QImage image = frameImage(frame).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        found = entries_.emplace(frame.get(), Entry{frame, std::move(image)}).first;
    }
    return found->second.image;
}

}  // namespace pelto
