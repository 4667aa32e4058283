#include "app/choice/photo_loader.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "app/choice/photo_thumbnail.hpp"
#include "core/packs/image_reader.hpp"

namespace pelto::choice {
namespace {

struct Cached {
    QImage image;
    QSize photo;  // the file's own size, upright
};

// Photos are read on worker threads; the cache is shared by all of them.
std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::filesystem::path, Cached>& cache() {
    static std::map<std::filesystem::path, Cached> entries;
    return entries;
}

bool covers(const Cached& cached, QSize bound) {
    const QSize needed = coveringDecodeSize(cached.photo, bound);
    return cached.image.width() >= needed.width() && cached.image.height() >= needed.height();
}

int longSide(QSize size) { return std::max(size.width(), size.height()); }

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
    {
        const std::lock_guard lock(cacheMutex());
        auto& entries = cache();
        if (auto found = entries.find(file); found != entries.end() && covers(found->second, bound)) {
            return found->second.image;
        }
    }
    const auto bytes = readPhotoBytes(file);
    if (!bytes) return std::nullopt;
    PixelSize size;
    try {
        size = imagePixelSize(*bytes, file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!withinImageCaps(size) || size.width <= 0 || size.height <= 0) return std::nullopt;
    const QSize stored(static_cast<int>(size.width), static_cast<int>(size.height));
    // An orientation tag may turn the photo a quarter: decode large enough to
    // cover the bound either way.
    const int decodeSide = std::max(longSide(coveringDecodeSize(stored, bound)),
                                    longSide(coveringDecodeSize(stored.transposed(), bound)));
    auto image = decodePhotoImage(*bytes, file, decodeSide);
    if (!image || image->isNull()) return std::nullopt;
    const bool turned = (image->width() > image->height()) != (stored.width() > stored.height());
    const QSize photo = turned ? stored.transposed() : stored;
    const QSize decoded = coveringDecodeSize(photo, bound);
    if (decoded != image->size()) *image = image->scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = std::move(*image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::lock_guard lock(cacheMutex());
    cache()[file] = {*image, photo};
    return image;
}

}  // namespace pelto::choice
