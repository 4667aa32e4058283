#pragma once

#include <string_view>

namespace pelto {

// The order a file browser shows names in: runs of digits compare by their
// numeric value ("f2" before "f10"), other characters by ASCII letter case
// folded. Names equal under these rules fall back to plain character order, so
// the order is total.
int naturalCompare(std::string_view a, std::string_view b);

inline bool naturalLess(std::string_view a, std::string_view b) { return naturalCompare(a, b) < 0; }

}  // namespace pelto
