#include <gtest/gtest.h>

#include <cstdlib>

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
    const std::vector<std::uint8_t> expected{200, 100, 50, 255, 100, 50, 25, 128, 0, 0, 0, 0,
                                             0,   0,   0,  0,   0,   0,  0,  0,   1, 1, 1, 1};
    EXPECT_EQ(bitmap.rgba, expected);
}

TEST(ImageReader, DecodesJpegOpaque) {
    TempDir dir;
    testing::writeJpeg(dir / "photo.jpg", RgbaImage(16, 8, {40, 160, 220, 255}));
    EXPECT_EQ(imagePixelSize(dir / "photo.jpg"), (PixelSize{16, 8}));
    const Bitmap bitmap = decodeImage(dir / "photo.jpg");
    ASSERT_EQ(bitmap.pixelCount(), 128u);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i) {
        EXPECT_EQ(bitmap.rgba[i * 4 + 3], 255);
        EXPECT_LE(std::abs(bitmap.rgba[i * 4 + 2] - 220), 3);
    }
}

TEST(ImageReader, RefusesWhatItCannotOrMustNotDecode) {
    TempDir dir;
    testing::writeText(dir / "text.png", "hello");
    testing::writeClaimedPng(dir / "huge.png", 100000, 100000);
    testing::writeClaimedPng(dir / "wide.png", 16385, 1);
    testing::writeClaimedPng(dir / "lying.png", 4, 4);  // a header and no pixels
    std::vector<std::uint8_t> truncated{0xFF, 0xD8, 0xFF, 0xE0, 0x00};
    testing::writeBytes(dir / "cut.jpg", truncated);

    EXPECT_EQ(thrownPackError([&] { imagePixelSize(dir / "none.png"); }), PackError::missingFile(dir / "none.png"));
    for (const char* name : {"text.png", "cut.jpg"}) {
        EXPECT_EQ(thrownPackError([&] { imagePixelSize(dir / name); }), PackError::unreadableImage(dir / name)) << name;
    }
    for (const char* name : {"none.png", "text.png", "huge.png", "wide.png", "lying.png", "cut.jpg"}) {
        EXPECT_EQ(thrownPackError([&] { decodeImage(dir / name); }), PackError::unreadableImage(dir / name)) << name;
    }
}

}  // namespace
}  // namespace pelto
