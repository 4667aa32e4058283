#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QString>

#include "core/packs/fur_palette.hpp"
#include "core/packs/pack.hpp"

namespace pelto::choice {

// The character a photo's pet looks most like: a pack of its species (the
// friend's pack left out), the variant nearest in colour and, for a pack that
// recolours, the photo's palette brought in line with that variant's.
struct PhotoMatch {
    const Pack* pack = nullptr;
    const Manifest::Variant* variant = nullptr;
    std::optional<FurPalette> fur;
};

// None when the colours give no palette or no pack of the species is left.
// Of the candidates, the first that recolours wins, else the first.
std::optional<PhotoMatch> matchPhoto(Species species, const std::vector<RGB>& colors, const std::vector<Pack>& packs,
                                     const std::optional<std::string>& friendPackID);

// A colour picker's colour in 8-bit sRGB: each channel times 255, halves
// rounded away from zero and clamped. None for a colour that is not valid.
std::optional<RGB> rgbOf(const QColor& color);

QColor colorOf(RGB rgb);

// What the photo section says in each state; `variantName` is that of the
// variant a match was based on. With dogs shown (`shown`), the words promise
// no dog match: no dog recogniser ships with the platform.
enum class PhotoStatus { matched, idle, analyzing, failed, notAPet, waitlisted };
QString photoStatusText(PhotoStatus status, const std::string& variantName, Species shown = Species::cat);

}  // namespace pelto::choice
