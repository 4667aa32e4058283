/*
 * Checks that decoding a sheet straight to a smaller size gives the same pixels as decoding it in
 * full and averaging blocks afterwards. Test images are generated, written as PNG or JPEG and read
 * back by both decoders, with reduced() computing the reference from the full one. The second half
 * feeds both damaged files and cuts that do not fit, and expects a specific PackError for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/packs/frame_sheet.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

using testing::RgbaImage;
using testing::TempDir;
using testing::thrownPackError;

// Each frame of its own colours and alphas, so a reduced frame that takes a
// neighbour's column or loses a row or pass differs from the reference.
// Rows below the frames (`below`) belong to none of them.
RgbaImage frames(int frameWidth, int frameHeight, int count, bool opaque, int below = 3) {
    // The filler rows are opaque and nearly black, so a bottom block that reached into them would
    // have a visibly different average.
    RgbaImage image(frameWidth * count, frameHeight + below, {9, 9, 9, 255});
    for (int frame = 0; frame < count; ++frame) {
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < frameWidth; ++x) {
                // Alpha varies with column, row and frame: x 2, y 3 in frame 1 gives 180 + 120 +
                // 70 = 370, which wraps to 114. JPEG stores no alpha, so its frames are made
                // opaque.
                const auto alpha = static_cast<std::uint8_t>(opaque ? 255 : (x * 90 + y * 40 + frame * 70) % 256);
                image.set(frame * frameWidth + x, y,
                          {static_cast<std::uint8_t>(frame * 110 + x * 13), static_cast<std::uint8_t>(200 - y * 17),
                           static_cast<std::uint8_t>(40 + frame * 60), alpha});
            }
        }
    }
    return image;
}

// The block average of each full-size frame, as the reduced decode should give it.
Bitmap reduced(const Bitmap& frame, int factor) {
    // Rounds up so that leftover pixels get a block of their own: width 5 at factor 2 gives 3
    // columns, the last one pixel wide.
    const int width = (frame.width() + factor - 1) / factor;
    const int height = (frame.height() + factor - 1) / factor;
    Bitmap out(width, height);
    for (int cy = 0; cy < height; ++cy) {
        for (int cx = 0; cx < width; ++cx) {
            unsigned sums[4] = {};
            unsigned pixels = 0;
            // Blocks stop at the frame's edge, and only the pixels really visited are counted.
            // Dividing by factor squared would darken the short blocks.
            for (int y = cy * factor; y < std::min(frame.height(), (cy + 1) * factor); ++y) {
                for (int x = cx * factor; x < std::min(frame.width(), (cx + 1) * factor); ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * frame.width() + x) * 4;
                    for (std::size_t c = 0; c < 4; ++c) sums[c] += frame.bgra[at + c];
                    ++pixels;
                }
            }
            const std::size_t at = (static_cast<std::size_t>(cy) * width + cx) * 4;
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4
            // = 2, where plain division gives 1.
            for (std::size_t c = 0; c < 4; ++c) out.bgra[at + c] = static_cast<std::uint8_t>((sums[c] + pixels / 2) / pixels);
        }
    }
    return out;
}

TEST(ReducedSheet, EachFrameIsTheBlockAverageOfItsOwnPixels) {
    TempDir dir;
    // Frames 5 x 7 so that blocks of 2 and 3 leave short ones at the right and bottom.
    const SheetCut strip{SheetCut::Kind::strip, 5, 7, 3};
    testing::writePng(dir / "plain.png", frames(5, 7, 3, false));
    // The last argument asks for interlacing, where a row is complete only after several passes
    // over the image.
    testing::writePng(dir / "interlaced.png", frames(5, 7, 3, false), true);
    testing::writeJpeg(dir / "photo.jpg", frames(5, 7, 3, true));
    for (const char* name : {"plain.png", "interlaced.png", "photo.jpg"}) {
        // The reference comes from the same file rather than from the generated pixels, because
        // JPEG does not give back exactly what was written.
        const auto full = decodeSheet(readEncodedImage(dir / name), strip, nullptr);
        // Factor 1 must leave the frames unchanged, and 9 is larger than either side, so a whole
        // frame becomes one pixel.
        for (const int factor : {1, 2, 3, 9}) {
            const auto frames = decodeSheetReduced(dir / name, strip, factor);
            ASSERT_EQ(frames.size(), 3u) << name;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                EXPECT_EQ(*frames[i], reduced(*full[i], factor)) << name << " factor " << factor << " frame " << i;
            }
        }
    }
    // One image of a sequence is a whole frame.
    testing::writePng(dir / "one.png", frames(6, 4, 1, false, 0));
    // Written with no rows below the frame, since a whole image has to match the frame size
    // exactly. At factor 4 the 6 x 4 frame becomes 2 x 1.
    const SheetCut whole{SheetCut::Kind::whole, 6, 4, 1};
    const auto full = decodeSheet(readEncodedImage(dir / "one.png"), whole, nullptr);
    EXPECT_EQ(*decodeSheetReduced(dir / "one.png", whole, 4).at(0), reduced(*full.at(0), 4));
}

TEST(ReducedSheet, RefusesWhatTheFullDecodeRefuses) {
    TempDir dir;
    testing::writePng(dir / "strip.png", frames(4, 4, 2, false));
    std::ifstream in(dir / "strip.png", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Keeps the start of the file but ends it before the image data is complete.
    bytes.resize(bytes.size() / 2);
    testing::writeBytes(dir / "half.png", bytes);
    // Otherwise a good image, padded by 16 MiB, so its size on disk is the only thing to refuse.
    testing::writePaddedPng(dir / "padded.png", frames(4, 4, 2, false), std::size_t{16} << 20);
    const SheetCut strip{SheetCut::Kind::strip, 4, 4, 2};
    struct Case {
        const char* name;
        SheetCut cut;
        PackError expected;
    };
    // strip.png is 8 x 7: two frames of 4 and three spare rows. Three frames need 12 columns, a
    // height of 8 needs one row more, and a whole frame of 8 x 4 tolerates no spare rows.
    const Case cases[] = {
        {"strip.png", {SheetCut::Kind::strip, 4, 4, 3}, PackError::stripTooSmall(dir / "strip.png")},
        {"strip.png", {SheetCut::Kind::strip, 4, 8, 2}, PackError::stripTooSmall(dir / "strip.png")},
        {"strip.png", {SheetCut::Kind::whole, 8, 4, 1}, PackError::wrongFrameSize(dir / "strip.png")},
        {"half.png", strip, PackError::unreadableImage(dir / "half.png")},
        {"padded.png", strip, PackError::unreadableImage(dir / "padded.png")},
        {"none.png", strip, PackError::unreadableImage(dir / "none.png")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownPackError([&] { decodeSheetReduced(dir / c.name, c.cut, 2); }), c.expected) << c.name;
    }
    // The same file with the cut that fits is accepted, so the refusals above come from the cuts.
    EXPECT_EQ(decodeSheetReduced(dir / "strip.png", strip, 2).size(), 2u);
}

}  // namespace
}  // namespace pelto
