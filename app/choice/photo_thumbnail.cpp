#include "app/choice/photo_thumbnail.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <QImage>
#include <QTransform>

#include "core/packs/image_reader.hpp"
#include "core/packs/pack_error.hpp"
#include "core/photo/photo_error.hpp"
#include "core/photo/photo_orientation.hpp"

namespace pelto::choice {
namespace {

QSize thumbnailSize(QSize photo) {
    const int longSide = std::max(photo.width(), photo.height());
    if (longSide <= kThumbnailLongSide) return photo;
    const double factor = static_cast<double>(kThumbnailLongSide) / longSide;
    return {std::max(1, static_cast<int>(std::lround(photo.width() * factor))),
            std::max(1, static_cast<int>(std::lround(photo.height() * factor)))};
}

// The picture as the camera was held, by the Exif orientation tag.
QImage upright(const QImage& image, int orientation) {
    switch (orientation) {
        case 2: return image.mirrored(true, false);
        case 3: return image.mirrored(true, true);
        case 4: return image.mirrored(false, true);
        case 5: return image.mirrored(false, true).transformed(QTransform().rotate(90));
        case 6: return image.transformed(QTransform().rotate(90));
        case 7: return image.mirrored(true, false).transformed(QTransform().rotate(90));
        case 8: return image.transformed(QTransform().rotate(270));
        default: return image;
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readPhotoBytes(const std::filesystem::path& file) {
    // Anything but a regular file (a pipe would block the read for good) is no photo.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size == 0 || size > kMaxPhotoFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // What the file holds now, up to the size it had: a file cut short since
    // is decoded as it is, and refused when that is damaged.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<QImage> decodePhotoImage(std::span<const std::uint8_t> bytes, const std::filesystem::path& origin,
                                       int longSide) {
    Bitmap decoded;
    try {
        decoded = decodePhoto(bytes, origin, longSide);
    } catch (const PackError&) {
        return std::nullopt;
    }
    // Premultiplied BGRA is Qt's premultiplied ARGB32 on this byte order.
    const QImage view(decoded.bgra.data(), decoded.width(), decoded.height(), decoded.width() * 4,
                      QImage::Format_ARGB32_Premultiplied);
    QImage image = upright(view, jpegOrientation(bytes));
    // The view borrows the decoded pixels, which go with this function.
    if (image.constBits() == view.constBits()) image = view.copy();
    return image;
}

Bitmap photoThumbnail(const std::filesystem::path& file) {
    const auto bytes = readPhotoBytes(file);
    if (!bytes) throw PhotoError::unreadable();
    auto image = decodePhotoImage(*bytes, file, kThumbnailLongSide);
    if (!image || image->isNull()) throw PhotoError::unreadable();
    // Sized from the photo's own size, not the decoder's step above it.
    PixelSize stored;
    try {
        stored = imagePixelSize(*bytes, file);
    } catch (const PackError&) {
        throw PhotoError::unreadable();
    }
    QSize photo(static_cast<int>(stored.width), static_cast<int>(stored.height));
    if (jpegOrientation(*bytes) >= 5) photo.transpose();
    const QSize scaled = thumbnailSize(photo);
    if (scaled != image->size()) *image = image->scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = std::move(*image).convertToFormat(QImage::Format_ARGB32_Premultiplied);

    Bitmap bitmap(image->width(), image->height());
    const auto rowBytes = static_cast<std::size_t>(image->width()) * 4;
    for (int y = 0; y < image->height(); ++y) {
        std::memcpy(bitmap.bgra.data() + static_cast<std::size_t>(y) * rowBytes, image->constScanLine(y), rowBytes);
    }
    return bitmap;
}

}  // namespace pelto::choice
