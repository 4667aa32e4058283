#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/packs/pack.hpp"
#include "tools/render_sheet/contact_grid.hpp"
#include "tools/render_sheet/sheet_pose.hpp"

namespace pelto::sheet {

struct SheetOptions {
    std::string variantID;
    // Virtual seconds each pose is held before the next is pushed.
    double hold = 1.0;
    std::uint64_t seed = 0;
};

// Pushes the poses through a real renderer on virtual time, one after another,
// and adds a cell to the grid whenever the painted picture changes, describing
// each cell in one line. Throws what building the pack's clips throws.
ContactGrid runSheet(const Pack& pack, const SheetOptions& options, const std::vector<SheetPose>& poses,
                     const std::function<void(const std::string&)>& printLine);

}  // namespace pelto::sheet
