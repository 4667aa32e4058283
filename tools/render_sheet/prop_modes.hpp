#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace pelto::render_sheet {

// The tool's prop modes:
//   --props --style STYLE [--base B ...] --out FILE.png
//   --item NAME --base B --style STYLE --out FILE.png
// Gives the exit status when the arguments select one of them, none otherwise.
std::optional<int> runPropModes(int argc, char** argv, const std::filesystem::path& propsFolder, std::ostream& out,
                                std::ostream& err);

}  // namespace pelto::render_sheet
