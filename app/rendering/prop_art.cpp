/*
 * Turns an item, a style and a base length into a picture of a definite size. render first asks
 * image for the style's PNG, which comes from a process-wide cache or, on the first request, from
 * readPicture; rasterize then redraws it at the wanted size. Without a PNG, render falls back to
 * draw for items that have a built-in drawing. Compile-time checks keep the size table and the
 * prop kinds in step with Item, so the lookups need no checks at run time.
 */
#include "app/rendering/prop_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include <QImageReader>
#include <QPainter>

#include "app/base/resources.hpp"
#include "app/rendering/prop_bitmap.hpp"
#include "core/packs/image_reader.hpp"
#include "core/packs/safe_path.hpp"

namespace pelto::PropArt {

namespace {

// Sizes as fractions of the base: at base 100 a bowl is 44 x 26 points.
struct Factors {
    Item item;
    double width;
    double height;
};

constexpr std::array<Factors, caseCount<Item>()> kFactors{{
    {Item::bowl, 0.44, 0.26},     {Item::ball, 0.3, 0.3},       {Item::laser, 0.22, 0.22},
    {Item::heart, 0.34, 0.31},    {Item::cup, 0.42, 0.48},      {Item::snore, 0.23, 0.24},
    {Item::mouse, 0.34, 0.2},     {Item::yarn, 0.3, 0.3},       {Item::fishBone, 0.28, 0.12},
    {Item::bin, 0.5, 0.65},       {Item::trashTip, 0.54, 0.54}, {Item::box, 1.15, 0.87},
    {Item::post, 0.62, 1.02},     {Item::butterfly, 0.28, 0.3}, {Item::cushion, 1.1, 0.65},
    {Item::catnip, 0.42, 0.64},   {Item::piano, 0.7, 0.62},     {Item::fishbowl, 0.6, 0.62},
    {Item::balloon, 0.36, 0.79},  {Item::treat, 0.22, 0.12},    {Item::feather, 0.36, 0.44},
    {Item::note, 0.2, 0.29},      {Item::fishbowlEmpty, 0.6, 0.62}, {Item::fish, 0.32, 0.18},
    {Item::splash, 0.42, 0.3},
}};

// factors() indexes the table by enum value, so a swapped row would silently give an item the
// wrong size. A forgotten last row fails too: it is zero-filled, and its item 0 does not match its
// index.
constexpr bool inItemOrder() {
    for (std::size_t i = 0; i < kFactors.size(); ++i) {
        if (static_cast<std::size_t>(kFactors[i].item) != i) return false;
    }
    return true;
}
static_assert(inItemOrder(), "the size table is indexed by item");

const Factors& factors(Item item) { return kFactors[static_cast<std::size_t>(item)]; }

// The process-wide PNG cache: location to image, or to nothing for a miss, so
// each file is looked for at most once per process. Main thread only.
struct PictureCache {
    std::map<std::filesystem::path, std::optional<QImage>> entries;
    long lookups = 0;
};

PictureCache& pictureCache() {
    static PictureCache cache;
    return cache;
}

std::optional<QImage> readPicture(const std::filesystem::path& folder, const std::filesystem::path& location) {
    // The path is checked before the file is opened, and the size is read from the header before
    // decoding, so an oversized image is turned away without unpacking its pixels.
    if (!staysInside(folder, location)) return std::nullopt;
    QImageReader reader(QString::fromStdString(location.string()));
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || !withinImageCaps({size.width(), size.height()})) return std::nullopt;
    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return picture;
}

}  // namespace

double widthFactor(Item item) { return factors(item).width; }

double heightFactor(Item item) { return factors(item).height; }

// A cup PNG of 200 x 300 pixels at base 100 becomes 40 points wide and 60 high, while the drawing
// would be 42 x 48.
std::optional<double> pngWidthFactor(Item item) {
    switch (item) {
        case Item::cup: return 0.4;
        case Item::snore: return 0.21;
        case Item::mouse: return 0.4;
        case Item::yarn: return 0.4;
        case Item::fishBone: return 0.36;
        case Item::bin: return 0.46;
        default: return std::nullopt;
    }
}

const std::filesystem::path& folder() {
    static const std::filesystem::path props = Resources().props().value_or(std::filesystem::path());
    return props;
}

namespace {

// Proves at compile time that each kind's name parses as an item, which is what lets itemFor
// dereference the result unchecked.
constexpr bool everyKindHasAPicture() {
    for (const Prop::Kind kind : allCases<Prop::Kind>()) {
        if (!parseEnum<Item>(toString(kind))) return false;
    }
    return true;
}
static_assert(everyKindHasAPicture(), "every prop kind names a picture item");

}  // namespace

Item itemFor(Prop::Kind kind) {
    // The two vocabularies share their names, not their order.
    return *parseEnum<Item>(toString(kind));
}

std::optional<QImage> image(Item item, std::string_view style, const std::filesystem::path& folder) {
    if (folder.empty() || !isSafePathComponent(style)) return std::nullopt;
    const auto location = folder / std::string(style) / (std::string(toString(item)) + ".png");
    PictureCache& cache = pictureCache();
    // Counts cache hits as well, but not requests already rejected for their folder or style.
    ++cache.lookups;
    if (const auto found = cache.entries.find(location); found != cache.entries.end()) return found->second;
    auto picture = readPicture(folder, location);
    // An empty result is stored too, so a file added later is not noticed while the process runs.
    cache.entries.emplace(location, picture);
    return picture;
}

std::optional<Picture> render(Item item, std::string_view style, double base, const std::filesystem::path& folder) {
    // A base of 40 becomes 60, giving a bowl of 26.4 x 15.6 points. With the arguments in this
    // order, a NaN base also becomes the minimum.
    base = std::max(kMinimumBase, base);
    if (const auto png = image(item, style, folder)) {
        const double width = base * pngWidthFactor(item).value_or(widthFactor(item));
        const double height = width * png->height() / png->width();
        auto scaled = rasterize(*png, width, height);
        if (!scaled) return std::nullopt;
        return Picture{std::move(*scaled), width, height};
    }
    if (!hasBuiltInDrawing(item)) return std::nullopt;
    const double width = base * widthFactor(item);
    const double height = base * heightFactor(item);
    auto drawing = draw(item, width, height, base * kLineWidthFactor);
    if (!drawing) return std::nullopt;
    return Picture{std::move(*drawing), width, height};
}

std::optional<QImage> makeBitmap(double width, double height) {
    // The range checks come before the casts below, since converting a NaN or a too large double
    // to an integer is undefined.
    if (!std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
    // Rounds up so that no part of a point is cut off: 26.4 points at two pixels each need 53
    // pixels.
    const double pixelWidth = std::ceil(kPixelsPerPoint * width);
    const double pixelHeight = std::ceil(kPixelsPerPoint * height);
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > kMaxImageSide || pixelHeight > kMaxImageSide) return std::nullopt;
    const PixelSize size{static_cast<std::int64_t>(pixelWidth), static_cast<std::int64_t>(pixelHeight)};
    if (!withinImageCaps(size)) return std::nullopt;
    QImage bitmap(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) return std::nullopt;
    // A new QImage holds uninitialised pixels, which would show wherever nothing is painted.
    bitmap.fill(Qt::transparent);
    return bitmap;
}

std::optional<QImage> rasterize(const QImage& source, double width, double height) {
    if (source.isNull()) return std::nullopt;
    auto result = makeBitmap(width, height);
    if (!result) return std::nullopt;
    {
        // The inner scope ends the painter before the image is changed and returned. The pixel
        // ratio is still 1 here, so the target rectangle is in pixels.
        QPainter painter(&*result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, result->width(), result->height()), source, QRectF(source.rect()));
    }
    result->setDevicePixelRatio(kPixelsPerPoint);
    return result;
}

std::optional<Picture> boxFront(Item item, const Picture& picture) {
    if (item != Item::box || picture.image.isNull()) return std::nullopt;
    // Rounds down to whole rows: of 104 rows the front takes 57, copied from row 47 on.
    const int rows = static_cast<int>(picture.image.height() * kBoxFrontShare);
    if (rows < 1) return std::nullopt;
    QImage front = picture.image.copy(0, picture.image.height() - rows, picture.image.width(), rows);
    if (front.isNull()) return std::nullopt;
    front.setDevicePixelRatio(kPixelsPerPoint);
    return Picture{std::move(front), picture.width, picture.height * kBoxFrontShare};
}

CacheStats cacheStats() {
    const PictureCache& cache = pictureCache();
    return {cache.lookups, static_cast<long>(cache.entries.size())};
}

}  // namespace pelto::PropArt
