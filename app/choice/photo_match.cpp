/*
 * Picks a pack, variant and fur palette from a photo's dominant colours, converts between picker
 * colours and 8-bit RGB, and words the status line of the photo section. The functions keep no
 * state. A match points into the caller's list of packs, so it is valid only while that list stays
 * alive and unchanged.
 */
#include "app/choice/photo_match.hpp"

#include <algorithm>
#include <cmath>

namespace pelto::choice {

std::optional<PhotoMatch> matchPhoto(Species species, const std::vector<RGB>& colors, const std::vector<Pack>& packs,
                                     const std::optional<std::string>& friendPackID) {
    std::vector<const Pack*> candidates;
    for (const Pack& pack : packs) {
        // An empty friendPackID is unequal to every id, so without a friend no pack is left out.
        // Candidates keep the order of `packs`, which decides between equals below.
        if (pack.manifest().species == species && pack.id() != friendPackID) candidates.push_back(&pack);
    }
    const auto palette = FurPalette::fromDominant(colors);
    if (!palette || candidates.empty()) return std::nullopt;
    const auto recolouring =
        std::find_if(candidates.begin(), candidates.end(), [](const Pack* pack) { return pack->supportsRecolor(); });
    const Pack* pack = recolouring != candidates.end() ? *recolouring : candidates.front();
    const Manifest::Variant& variant = pack->nearestVariant(palette->primary);
    std::optional<FurPalette> fur;
    // Stays empty for a pack that can't recolour, which is chosen only when no candidate can.
    if (pack->supportsRecolor()) fur = palette->aligned(pack->furPalette(variant));
    return PhotoMatch{pack, &variant, fur};
}

std::optional<RGB> rgbOf(const QColor& color) {
    if (!color.isValid()) return std::nullopt;
    // Extended RGB is read as it is, so its channels may lie outside 0 to 1; other specs, such as
    // HSV, are converted first.
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    const auto channel = [](float value) {
        // Clamped before the cast, since converting an out-of-range double to uint8_t is
        // undefined. A channel of 0.5 gives 127.5 and so 128; 1.2 gives 306 and so 255.
        return static_cast<std::uint8_t>(std::clamp(std::round(static_cast<double>(value) * 255), 0.0, 255.0));
    };
    return RGB{channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF())};
}

QColor colorOf(RGB rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

QString photoStatusText(PhotoStatus status, const std::string& variantName, Species shown) {
    // Changes only the idle and notAPet texts; the other states read the same for either species.
    const bool dogs = shown == Species::dog;
    switch (status) {
        case PhotoStatus::idle:
            if (dogs) {
                return QStringLiteral("Choose a photo of your cat, or drag one here. It is processed on this computer, "
                                      "never saved and never sent anywhere. Dogs are not matched from photos yet.");
            }
            return QStringLiteral("Choose a photo of your cat or dog, or drag one here. It is processed on this "
                                  "computer, never saved and never sent anywhere.");
        case PhotoStatus::analyzing:
            return QStringLiteral("Reading the fur colors…");
        case PhotoStatus::failed:
            return QStringLiteral("That photo couldn't be read. Try another image file.");
        case PhotoStatus::notAPet:
            if (dogs) {
                return QStringLiteral("Sorry, no cat was found in this photo. Dogs are not matched from photos yet. "
                                      "Try another photo where your cat is clearly visible.");
            }
            return QStringLiteral("Sorry, no cat or dog was found in this photo, and those are the only animals "
                                  "supported for now. Try another photo where your pet is clearly visible.");
        case PhotoStatus::waitlisted:
            return QStringLiteral("Thanks, your interest has been noted.");
        case PhotoStatus::matched:
            return QStringLiteral("Colors taken from the photo, based on the ") + QString::fromStdString(variantName) +
                   QStringLiteral(" variant. If they look off, adjust them with the color pickers.");
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

}  // namespace pelto::choice
