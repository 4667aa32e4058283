#pragma once

#include <filesystem>
#include <optional>

#include <QImage>
#include <QSize>

namespace pelto::choice {

// A backdrop photo ("photo.jpg" of a pack), read for showing at most `bound`
// device pixels through the guarded reader of photos (readPhotoBytes,
// decodePhotoImage): a photo beyond the caps is refused, and a large one is
// decoded only about as large as it must be to cover the bound. Safe to call
// from any thread. None for a missing, unreadable or refused file; a failure is not
// remembered, so the next call tries again. Results are kept for the process,
// one per file, and reused while they cover the bound asked for.
// Safe to call from any thread.
std::optional<QImage> backdropPhoto(const std::filesystem::path& file, QSize bound);

// The cached photo when it covers `bound`, never reading the file.
std::optional<QImage> cachedBackdropPhoto(const std::filesystem::path& file, QSize bound);

// The cached `photo` of `file` blurred with standard deviation `sigma` of its
// pixels (see blurredPhoto), made on first use and kept beside the photo, one
// per whole-pixel sigma. Safe to call from any thread; a photo the cache no
// longer holds is blurred but not kept.
QImage backdropBlur(const std::filesystem::path& file, const QImage& photo, double sigma);

// A blurred copy of the cached `photo` already made: the one of `sigma`, else
// of the nearest sigma made. Never blurs.
struct CachedBlur {
    QImage image;
    bool exact = false;
};
std::optional<CachedBlur> cachedBackdropBlur(const std::filesystem::path& file, const QImage& photo, double sigma);

// The decode size that still covers `bound` with the aspect kept, never larger
// than the photo itself.
QSize coveringDecodeSize(QSize photo, QSize bound);

}  // namespace pelto::choice
