#pragma once

#include <cstdint>
#include <string>

#include "tools/packgen/pack_design.hpp"

namespace pelto::packgen {

// A short react call synthesised from a pitch contour: the bytes of a 16-bit
// mono PCM WAV file.
std::string reactSound(Voice voice, std::uint64_t seed);

}  // namespace pelto::packgen
