#pragma once

#include <QImage>

#include <vector>

#include "tools/packgen/pack_design.hpp"
#include "tools/packgen/poses.hpp"

namespace pelto::packgen {

// Every clip of every pack (first variant) at its on-screen size: one column
// block per pack, one row per clip in state order, then transitions and the
// turn. For reviewing the art, not shipped.
QImage contactSheet(const std::vector<PackDesign>& packs, const Repertoire& repertoire);

}  // namespace pelto::packgen
