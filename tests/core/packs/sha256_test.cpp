/*
 * Checks the SHA-256 code against known digests, with each message fed through update in pieces of
 * several sizes before finish closes it. The digest must depend on the bytes alone, not on how
 * they were split.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/packs/sha256.hpp"

namespace pelto {
namespace {

std::string digestOf(const std::string& text, std::size_t piece) {
    Sha256 hash;
    // substr shortens the last piece to what is left. An empty text skips the loop, so finish is
    // called without any update.
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::string part = text.substr(at, piece);
        hash.update(std::as_bytes(std::span(part.data(), part.size())));
    }
    return sha256Hex(hash.finish());
}

// The published test vectors, fed whole and in pieces that straddle the
// 64-byte blocks, and messages whose padding spills into a second block.
TEST(Sha256, MatchesThePublishedVectorsHoweverTheBytesArrive) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // The 56-byte message leaves 8 bytes in its block, but padding needs at least 9: one marker
    // byte and an 8-byte length.
    const std::vector<Case> cases{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        // Pieces of 63 and 65 bytes shift by one against the 64-byte blocks each time, so the
        // buffered remainder takes many different lengths.
        for (const std::size_t piece : {std::size_t{1000000}, std::size_t{1}, std::size_t{63}, std::size_t{65}}) {
            if (piece == 1 && c.text.size() > 1000) continue;  // a million single bytes adds nothing
            EXPECT_EQ(digestOf(c.text, piece), c.digest) << c.text.size() << " bytes in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace pelto
