#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/rendering/prop_art.hpp"

namespace pelto::render_sheet {

// What one prop picture came from, for the report lines.
struct PropSource {
    std::string origin;  // "png", "drawing" or "none"
    std::optional<PropArt::Picture> picture;
};

PropSource renderProp(PropArt::Item item, const std::string& style, double base, const std::filesystem::path& folder);

// "item <name> base=<b> source=<png|drawing|none> size=<w>x<h> pixels=<pw>x<ph>"
std::string propLine(PropArt::Item item, double base, const PropSource& source);

// Draws every item at each base on a checkerboard, labelled, writes the sheet
// as a PNG and prints one line per item and base. False when the file cannot be
// written.
bool writePropSheet(const std::string& style, const std::vector<double>& bases, const std::filesystem::path& folder,
                    const std::filesystem::path& out, std::ostream& report);

// Writes one picture exactly as rendered and prints its line. False when the
// item has no picture or the file cannot be written.
bool writePropPicture(PropArt::Item item, const std::string& style, double base, const std::filesystem::path& folder,
                      const std::filesystem::path& out, std::ostream& report);

}  // namespace pelto::render_sheet
