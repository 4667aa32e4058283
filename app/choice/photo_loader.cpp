#include "app/choice/photo_loader.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <QImageReader>

#include "core/packs/image_reader.hpp"

namespace pelto::choice {
namespace {

struct Cached {
    QImage image;
    QSize photo;  // the file's own size
};

std::map<std::filesystem::path, Cached>& cache() {
    static std::map<std::filesystem::path, Cached> entries;
    return entries;
}

bool covers(const Cached& cached, QSize bound) {
    const QSize needed = coveringDecodeSize(cached.photo, bound);
    return cached.image.width() >= needed.width() && cached.image.height() >= needed.height();
}

}  // namespace

QSize coveringDecodeSize(QSize photo, QSize bound) {
    if (photo.isEmpty()) return {};
    if (bound.isEmpty()) return photo;
    const double factor = std::min(1.0, std::max(static_cast<double>(bound.width()) / photo.width(),
                                                 static_cast<double>(bound.height()) / photo.height()));
    return {std::max(1, static_cast<int>(std::ceil(photo.width() * factor))),
            std::max(1, static_cast<int>(std::ceil(photo.height() * factor)))};
}

std::optional<QImage> backdropPhoto(const std::filesystem::path& file, QSize bound) {
    auto& entries = cache();
    if (auto found = entries.find(file); found != entries.end() && covers(found->second, bound)) {
        return found->second.image;
    }
    PixelSize size;
    try {
        size = imagePixelSize(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!withinImageCaps(size) || size.width <= 0 || size.height <= 0) return std::nullopt;
    const QSize photo(static_cast<int>(size.width), static_cast<int>(size.height));

    QImageReader reader(QString::fromStdString(file.string()));
    reader.setAutoTransform(true);
    const QSize decoded = coveringDecodeSize(photo, bound);
    if (decoded != photo) reader.setScaledSize(decoded);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    entries[file] = {image, photo};
    return image;
}

}  // namespace pelto::choice
