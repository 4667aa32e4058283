#pragma once

#include <filesystem>

#include "core/base/geometry.hpp"

namespace pelto::stage {
class PetController;
}

namespace pelto::selftest {

// What a film picture shows of the overlay panel, in the panel's own points
// (y up): the union of the pets' sprites, grown by `margin` to the left and
// right and by 70 points below and above.
Rect filmArea(stage::PetController& controller, double margin);

// Draws the pets, and the holding box while it shows, over a light gray at two
// pixels per point, and writes the picture to `url` as a PNG file. A picture
// that cannot be made is skipped; one that cannot be written is logged.
void renderFilmFrame(const std::filesystem::path& url, double margin, stage::PetController& controller);

}  // namespace pelto::selftest
