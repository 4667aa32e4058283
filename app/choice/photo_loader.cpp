/*
 * Decodes backdrop photos and blurs them, keeping both in one process-wide map behind a single
 * mutex. A photo request looks in the map first, then reads, decodes and scales with the lock
 * released, and locks again only to store. A blur request passes in the photo it was given
 * earlier, whose image key ties the blur to the entry that still holds it. When a larger bound
 * replaces an entry's image, its blurs go too.
 */
#include "app/choice/photo_loader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "app/choice/photo_blur.hpp"
#include "app/choice/photo_thumbnail.hpp"
#include "core/packs/image_reader.hpp"

namespace pelto::choice {
namespace {

struct Cached {
    QImage image;
    QSize photo;  // the file's own size, upright
    std::map<int, QImage> blurs;  // by whole-pixel sigma, of `image`
};

std::map<std::filesystem::path, Cached>& cache() {
    static std::map<std::filesystem::path, Cached> entries;
    return entries;
}

// Guards the cache, never a read or a blur: those run unlocked, and the first
// to finish is kept.
std::mutex& cacheLock() {
    static std::mutex lock;
    return lock;
}

// Rounds to the nearest whole pixel, so 7.6 and 8.4 share key 8; a negative sigma becomes 0.
int sigmaKey(double sigma) { return std::max(0, static_cast<int>(std::lround(sigma))); }

// The entry of `file` while it still holds `photo`.
Cached* holding(const std::filesystem::path& file, const QImage& photo) {
    // Copies of a QImage share a cache key while a fresh decode gets a new one, so this tells
    // whether the entry was replaced. The caller must hold cacheLock for as long as it uses the
    // pointer.
    const auto found = cache().find(file);
    return found != cache().end() && found->second.image.cacheKey() == photo.cacheKey() ? &found->second : nullptr;
}

bool covers(const Cached& cached, QSize bound) {
    // Compared with the needed size, not the bound: an 800x600 photo at full size covers a
    // 1920x1080 bound, as it is never enlarged.
    const QSize needed = coveringDecodeSize(cached.photo, bound);
    return cached.image.width() >= needed.width() && cached.image.height() >= needed.height();
}

int longSide(QSize size) { return std::max(size.width(), size.height()); }

}  // namespace

QSize coveringDecodeSize(QSize photo, QSize bound) {
    if (photo.isEmpty()) return {};
    if (bound.isEmpty()) return photo;
    // The larger ratio makes both sides reach the bound: 4000x3000 for 1000x1500 gives 0.25 and
    // 0.5, so 2000x1500.
    const double factor = std::min(1.0, std::max(static_cast<double>(bound.width()) / photo.width(),
                                                 static_cast<double>(bound.height()) / photo.height()));
    return {std::max(1, static_cast<int>(std::ceil(photo.width() * factor))),
            std::max(1, static_cast<int>(std::ceil(photo.height() * factor)))};
}

std::optional<QImage> cachedBackdropPhoto(const std::filesystem::path& file, QSize bound) {
    const std::lock_guard guard(cacheLock());
    if (auto found = cache().find(file); found != cache().end() && covers(found->second, bound)) {
        return found->second.image;
    }
    return std::nullopt;
}

std::optional<QImage> backdropPhoto(const std::filesystem::path& file, QSize bound) {
    if (auto cached = cachedBackdropPhoto(file, bound)) return cached;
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
    // For 4000x3000 stored and a bound of 2000x1000, the two ways need long sides of 2000 and
    // 2667, so 2667 is asked for.
    auto image = decodePhotoImage(*bytes, file, decodeSide);
    if (!image || image->isNull()) return std::nullopt;
    const bool turned = (image->width() > image->height()) != (stored.width() > stored.height());
    const QSize photo = turned ? stored.transposed() : stored;
    const QSize decoded = coveringDecodeSize(photo, bound);
    // Scaled to exactly the size covers() works out, so the same bound is met from the cache next
    // time.
    if (decoded != image->size()) *image = image->scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = std::move(*image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::lock_guard guard(cacheLock());
    auto& entry = cache()[file];
    // Another thread may have stored this file meanwhile. An image that already covers the bound
    // stays, which keeps its key and blurs valid.
    if (entry.image.isNull() || !covers(entry, bound)) entry = {*image, photo, {}};
    return entry.image;
}

QImage backdropBlur(const std::filesystem::path& file, const QImage& photo, double sigma) {
    const int key = sigmaKey(sigma);
    {
        const std::lock_guard guard(cacheLock());
        if (Cached* entry = holding(file, photo)) {
            if (auto found = entry->blurs.find(key); found != entry->blurs.end()) return found->second;
        }
    }
    // Blurs by the rounded key, not by sigma, so the stored copy doesn't depend on which sigma
    // asked first.
    QImage blurred = blurredPhoto(photo, key);
    const std::lock_guard guard(cacheLock());
    // Looked up again because the entry may have changed while unlocked; if another thread stored
    // this key first, its copy is returned.
    if (Cached* entry = holding(file, photo)) return entry->blurs.try_emplace(key, std::move(blurred)).first->second;
    return blurred;
}

std::optional<CachedBlur> cachedBackdropBlur(const std::filesystem::path& file, const QImage& photo, double sigma) {
    const int key = sigmaKey(sigma);
    const std::lock_guard guard(cacheLock());
    const Cached* entry = holding(file, photo);
    if (!entry || entry->blurs.empty()) return std::nullopt;
    const auto nearest = std::min_element(entry->blurs.begin(), entry->blurs.end(), [key](const auto& a, const auto& b) {
        return std::abs(a.first - key) < std::abs(b.first - key);
    });
    // On a tie the smaller sigma wins, as the map runs upwards: with 4 and 10 made, asking for 7
    // gives 4, not exact.
    return CachedBlur{nearest->second, nearest->first == key};
}

}  // namespace pelto::choice
