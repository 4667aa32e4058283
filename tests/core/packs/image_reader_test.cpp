/*
 * Writes small image files into a temporary folder and checks what the reader makes of them: exact
 * pixels for sound files, and a PackError naming the file for missing, damaged or oversized ones.
 * Sound and broken files come from the same writers, so a refusal can be traced to the damage and
 * not to the way the file was written. The cheaper JPEG check has to reach the same verdicts as a
 * full decode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "core/packs/image_reader.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

using testing::RgbaImage;
using testing::TempDir;
using testing::thrownPackError;

TEST(ImageReader, DecodesPngAsPremultipliedRGBA) {
    TempDir dir;
    RgbaImage image(3, 2, {0, 0, 0, 0});
    image.set(0, 0, {200, 100, 50, 255});
    image.set(1, 0, {200, 100, 50, 128});
    image.set(2, 1, {255, 255, 255, 1});
    testing::writePng(dir / "a.png", image);
    EXPECT_EQ(imagePixelSize(dir / "a.png"), (PixelSize{3, 2}));
    const Bitmap bitmap = decodeImage(dir / "a.png");
    ASSERT_EQ(bitmap.width(), 3);
    ASSERT_EQ(bitmap.height(), 2);
    // Colour is multiplied by alpha / 255 and rounded: 200 * 128 / 255 = 100.4 gives 100, and 255
    // at alpha 1 gives 1. Pixels never set stay fully transparent.
    const std::vector<std::uint8_t> expected{200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0,
                                             0,   0,   0,  0,   0,   0,  0,  0,   1, 1, 1, 1};
    EXPECT_EQ(testing::rgbaBytes(bitmap), expected);
}

TEST(ImageReader, DecodesJpegOpaque) {
    TempDir dir;
    testing::writeJpeg(dir / "photo.jpg", RgbaImage(16, 8, {40, 160, 220, 255}));
    EXPECT_EQ(imagePixelSize(dir / "photo.jpg"), (PixelSize{16, 8}));
    const Bitmap bitmap = decodeImage(dir / "photo.jpg");
    ASSERT_EQ(bitmap.pixelCount(), 128u);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i) {
        EXPECT_EQ(bitmap.bgra[i * 4 + Bitmap::alpha], 255);
        // JPEG is lossy, so the colour gets a tolerance of 3, while alpha has to be exactly 255
        // because the format carries none.
        EXPECT_LE(std::abs(bitmap.bgra[i * 4 + Bitmap::blue] - 220), 3);
    }
}

TEST(ImageReader, RefusesWhatItCannotOrMustNotDecode) {
    TempDir dir;
    testing::writeText(dir / "text.png", "hello");
    // At four bytes a pixel this claim would need 40 GB, whereas the wide one below would need
    // only about 64 KiB and is excessive in one side alone.
    testing::writeClaimedPng(dir / "huge.png", 100000, 100000);
    testing::writeClaimedPng(dir / "wide.png", 16385, 1);
    testing::writeClaimedPng(dir / "lying.png", 4, 4);  // a header and no pixels
    std::vector<std::uint8_t> truncated{0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    testing::writeBytes(dir / "cut.jpg", truncated);

    // Reading the size tells a missing file from an unreadable one; decodeImage, checked further
    // down, reports both as unreadableImage.
    EXPECT_EQ(thrownPackError([&] { imagePixelSize(dir / "none.png"); }), PackError::missingFile(dir / "none.png"));
    for (const char* name : {"text.png", "cut.jpg"}) {
        EXPECT_EQ(thrownPackError([&] { imagePixelSize(dir / name); }), PackError::unreadableImage(dir / name)) << name;
    }
    for (const char* name : {"none.png", "text.png", "huge.png", "wide.png", "lying.png", "cut.jpg"}) {
        EXPECT_EQ(thrownPackError([&] { decodeImage(dir / name); }), PackError::unreadableImage(dir / name)) << name;
    }
}

// Something to see in every row and column, so a lost row or pass shows.
RgbaImage pattern(int width, int height) {
    RgbaImage image(width, height);
    // Red and green wrap around at 256. Alpha runs through 255, 155 and 55 along each row and
    // column, never 0, so premultiplying cannot blank a pixel out.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.set(x, y, {static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 53), 90,
                             static_cast<std::uint8_t>(255 - (x + y) % 3 * 100)});
    return image;
}

// Binary mode keeps the bytes unchanged on every platform. A file that does not open gives an
// empty vector.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageReader, InterlacedPngsDecodeLikePlainOnesAtEverySize) {
    TempDir dir;
    // Interlacing spreads pixels over seven passes on an 8 x 8 grid. The small sizes leave some
    // passes empty, 16 x 8 fills the grid exactly, and 9 x 17 spills one pixel over it both ways.
    for (const auto& [width, height] : {std::pair{1, 1}, {1, 5}, {5, 1}, {2, 2}, {3, 3}, {16, 8}, {9, 17}}) {
        const RgbaImage image = pattern(width, height);
        testing::writePng(dir / "plain.png", image);
        testing::writePng(dir / "interlaced.png", image, true);
        EXPECT_EQ(decodeImage(dir / "interlaced.png").bgra, decodeImage(dir / "plain.png").bgra) << width << "x" << height;
    }
}

// Each of these once decoded "successfully": slowly, or with made-up pixels.
TEST(ImageReader, RefusesDamagedOrBloatedImagesAsUnreadable) {
    TempDir dir;
    const RgbaImage image = pattern(64, 64);
    // The half goes to a new name, because the whole file is decoded again below as proof that it
    // was sound.
    const auto cutInHalf = [&](const char* name) {
        auto bytes = bytesOf(dir / name);
        bytes.resize(bytes.size() / 2);
        testing::writeBytes(dir / (std::string("half-") + name), bytes);
    };
    testing::writePng(dir / "frame.png", image);
    cutInHalf("frame.png");
    testing::writePng(dir / "interlaced.png", image, true);
    cutInHalf("interlaced.png");
    // A 16 x 8 picture whose data would inflate to 16 MiB.
    testing::writePaddedPng(dir / "padded.png", pattern(16, 8), std::size_t{16} << 20);
    testing::writeJpeg(dir / "photo.jpg", image, 90);
    cutInHalf("photo.jpg");
    // Stray bytes where the scan's marker should be.
    auto extraneous = bytesOf(dir / "photo.jpg");
    const std::vector<std::uint8_t> startOfScan{0xFF, 0xDA};
    // The search finds the first such marker and the three bytes go in right before it, leaving
    // the rest of the file intact.
    extraneous.insert(std::search(extraneous.begin(), extraneous.end(), startOfScan.begin(), startOfScan.end()),
                      {0x12, 0x34, 0x56});
    testing::writeBytes(dir / "extraneous.jpg", extraneous);
    testing::writeProgressiveJpeg(dir / "many-scans.jpg", image, 150);

    for (const char* name : {"half-frame.png", "half-interlaced.png", "padded.png", "half-photo.jpg", "extraneous.jpg",
                             "many-scans.jpg"}) {
        EXPECT_EQ(thrownPackError([&] { decodeImage(dir / name); }), PackError::unreadableImage(dir / name)) << name;
    }
    // The sound originals still decode, and so does a progressive file of an
    // ordinary number of scans.
    testing::writeProgressiveJpeg(dir / "progressive.jpg", image, 64);
    // With no padding the same writer gives a file that decodes, so it is the surplus data that
    // gets padded.png refused.
    testing::writePaddedPng(dir / "unpadded.png", pattern(16, 8), 0);
    for (const char* name : {"frame.png", "interlaced.png", "photo.jpg", "progressive.jpg", "unpadded.png"}) {
        EXPECT_NO_THROW(decodeImage(dir / name)) << name;
    }
    // The same verdict for JPEG files without decoding them at full size.
    for (const char* name : {"half-photo.jpg", "extraneous.jpg", "many-scans.jpg"}) {
        EXPECT_FALSE(jpegDataIntact(dir / name)) << name;
    }
    // The check also answers true for a PNG, so callers may pass one without testing the format
    // first.
    for (const char* name : {"photo.jpg", "progressive.jpg", "frame.png"}) EXPECT_TRUE(jpegDataIntact(dir / name)) << name;
}

}  // namespace
}  // namespace pelto
