#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelto {

// The first `maxCharacters` characters (code points) of a UTF-8 text and an
// ellipsis, or the text itself when it is no longer. A cut never splits a
// code point.
std::string cutText(std::string_view text, std::size_t maxCharacters);

}  // namespace pelto
