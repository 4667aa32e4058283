#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <QImage>

#include "core/engine/prop.hpp"
#include "core/packs/prop_art_item.hpp"

// The pictures of props, badges and the trash bin, sized for a pet. A pack style
// may ship its own PNG for an item in Props/<style>/<item>.png; without one the
// eleven items from bowl to trashTip fall back to a built-in drawing and the rest
// have no picture. Pictures carry two pixels per point.
namespace pelto::PropArt {

using Item = PropArtItem;

// A picture ready for a layer: the image (device pixel ratio 2) and its size in
// points.
struct Picture {
    QImage image;
    double width = 0;
    double height = 0;
};

// Pets smaller than this still get props of this size.
inline constexpr double kMinimumBase = 60;
// The built-in drawings' line width, as a fraction of the base.
inline constexpr double kLineWidthFactor = 0.018;
// The share of the box picture, from its bottom, that is drawn in front of the pet.
inline constexpr double kBoxFrontShare = 0.55;

// Size factors of the base length: the width of any picture, and the height of a
// drawing (a PNG keeps its own aspect ratio).
double widthFactor(Item item);
double heightFactor(Item item);
// The width factor a PNG uses in place of widthFactor, for the few items whose
// painted pictures are framed differently from the drawings.
std::optional<double> pngWidthFactor(Item item);

// Props in the program's share folder, worked out once on first use; empty
// when the install has none (then no style has pictures).
const std::filesystem::path& folder();

// The prop kind's picture: the item of the same name.
Item itemFor(Prop::Kind kind);

// The style's PNG for the item, decoded once per process (misses are remembered
// too). None for an empty folder, a style that is not one harmless path
// component, a missing, unreadable or oversized file, or a file that resolves
// outside the folder.
std::optional<QImage> image(Item item, std::string_view style, const std::filesystem::path& folder = PropArt::folder());

// The item's picture for a pet whose sprite is `base` points high (at least
// kMinimumBase): the style's PNG scaled to the item's width, else the built-in
// drawing, else none.
std::optional<Picture> render(Item item, std::string_view style, double base,
                               const std::filesystem::path& folder = PropArt::folder());

// The image redrawn at two pixels per point for a picture of width x height
// points; none when the size is not finite, not positive or beyond the image caps.
std::optional<QImage> rasterize(const QImage& source, double width, double height);

// The part of the box picture drawn in front of the pet: its bottom rows. None
// for every item other than box.
std::optional<Picture> boxFront(Item item, const Picture& picture);

// The built-in drawing of an item from bowl to trashTip, width x height points
// with outlines lineWidth points wide; none for the other items.
std::optional<QImage> draw(Item item, double width, double height, double lineWidth);

// The process-wide record of PNG lookups, exposed so that callers can see how
// often the disk was consulted.
struct CacheStats {
    long lookups = 0;
    long entries = 0;
};
CacheStats cacheStats();

}  // namespace pelto::PropArt
