#include "app/choice/photo_thumbnail.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "core/packs/image_reader.hpp"
#include "core/photo/photo_error.hpp"

namespace pelto::choice {
namespace {

// Qt's decoders of other formats hand back a picture cut short without a word,
// and those of PNG and JPEG are the only ones whose damage can be told.
bool isReadFormat(const QByteArray& format) { return format == "png" || format == "jpeg"; }

QSize thumbnailSize(QSize photo) {
    const int longSide = std::max(photo.width(), photo.height());
    if (longSide <= kThumbnailLongSide) return photo;
    const double factor = static_cast<double>(kThumbnailLongSide) / longSide;
    return {std::max(1, static_cast<int>(std::lround(photo.width() * factor))),
            std::max(1, static_cast<int>(std::lround(photo.height() * factor)))};
}

}  // namespace

Bitmap photoThumbnail(const std::filesystem::path& file) {
    // Anything but a regular file (a pipe would block the read for good) is no photo.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw PhotoError::unreadable();
    QFile device(QString::fromStdString(file.string()));
    if (!device.open(QIODevice::ReadOnly) || device.isSequential()) throw PhotoError::unreadable();
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (!isReadFormat(format) || !withinImageCaps({size.width(), size.height()})) throw PhotoError::unreadable();
    // The lenient JPEG decoder paints over lost data; the strict one says so.
    if (format == "jpeg" && !jpegDataIntact(file)) throw PhotoError::unreadable();

    reader.setAutoTransform(true);
    const QSize scaled = thumbnailSize(size);
    if (scaled != size) reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull()) throw PhotoError::unreadable();
    // Red and blue swapped: the bitmap's blue, green, red, alpha byte order.
    image = std::move(image).convertToFormat(QImage::Format_RGBA8888_Premultiplied).rgbSwapped();

    Bitmap bitmap(image.width(), image.height());
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(bitmap.bgra.data() + static_cast<std::size_t>(y) * rowBytes, image.constScanLine(y), rowBytes);
    }
    return bitmap;
}

}  // namespace pelto::choice
