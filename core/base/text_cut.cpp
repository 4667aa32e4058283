#include "core/base/text_cut.hpp"

namespace pelto {

std::string cutText(std::string_view text, std::size_t maxCharacters) {
    // A code point begins at every byte that is not a continuation byte.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == maxCharacters) return std::string(text.substr(0, i)) + "\u2026";
    }
    return std::string(text);
}

}  // namespace pelto
