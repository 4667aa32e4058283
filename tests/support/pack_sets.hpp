#pragma once

#include <filesystem>
#include <string_view>

namespace pelto::testing {

// Heavy sets of character packs made from a bundled pack, for measuring what
// the packs a user may hold cost the program:
//   giant     one pack whose sit, groom and yawn frames are each 8192 x 8192;
//   variants  8 packs of 64 variants each;
//   packs     1000 packs of one variant each.
// Every first sitting frame is a magenta block, so a test sees on the screen
// that a card has drawn its poses; the other frames are the bundled pack's.
// Copies of one file are hard links, so a thousand packs cost the disk about one.
//
// Writes the set named `set` into `folder`; false for an unknown name. Throws
// std::exception when a file cannot be read or written.
bool writePackSet(std::string_view set, const std::filesystem::path& folder, const std::filesystem::path& bundledPack);

}  // namespace pelto::testing
