/*
 * Tests how a photo file becomes a small upright bitmap, and that a file which cannot be decoded
 * in full, or is too large, ends in one and the same error. The inputs are written to a temporary
 * folder by each test: plain, turned, cut short, padded and oversized images. Results are judged
 * by size and by single pixels, exactly for PNG and with some tolerance for JPEG.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/choice/photo_thumbnail.hpp"
#include "core/photo/photo_error.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {
namespace {

using testing::RgbaImage;
using testing::TempDir;

// Turns the outcome into a value that can be compared: the error thrown, or nothing when a
// thumbnail was made. Exceptions of other types pass through and fail the test.
std::optional<PhotoError> thrownPhotoError(const std::filesystem::path& file) {
    try {
        photoThumbnail(file);
    } catch (const PhotoError& error) {
        return error;
    }
    return std::nullopt;
}

// Returns red, green, blue, alpha whatever the order in memory. Rows follow each other without
// padding, four bytes a pixel: in a bitmap 300 wide, (150, 250) is pixel 250 * 300 + 150 = 75150
// and starts at byte 300600. The point must lie inside the bitmap, as nothing checks it here.
std::array<std::uint8_t, 4> pixelAt(const Bitmap& bitmap, int x, int y) {
    const auto i = 4 * static_cast<std::size_t>(y * bitmap.width() + x);
    return {bitmap.bgra[i + Bitmap::red], bitmap.bgra[i + Bitmap::green], bitmap.bgra[i + Bitmap::blue],
            bitmap.bgra[i + Bitmap::alpha]};
}

// JPEG is lossy, so each channel may be off by up to and including 24.
bool near(std::array<std::uint8_t, 4> a, std::array<std::uint8_t, 4> b) {
    for (std::size_t c = 0; c < 4; ++c) {
        if (std::abs(int(a[c]) - int(b[c])) > 24) return false;
    }
    return true;
}

TEST(PhotoThumbnail, ALargePhotoShrinksToTheLongSideAndSmallOnesKeepTheirSize) {
    TempDir dir;
    // The long side goes from 4000 to 768, a factor of 0.192, and 3000 * 0.192 gives the 576
    // expected below.
    testing::writeJpeg(dir / "large.jpg", RgbaImage(4000, 3000, {90, 140, 200, 255}), 80);
    testing::writePng(dir / "small.png", RgbaImage(300, 500, {10, 20, 30, 255}));
    const Bitmap large = photoThumbnail(dir / "large.jpg");
    EXPECT_EQ(large.width(), 768);
    EXPECT_EQ(large.height(), 576);
    const Bitmap small = photoThumbnail(dir / "small.png");
    EXPECT_EQ(small.width(), 300);
    EXPECT_EQ(small.height(), 500);
    // An exact match is fair here: PNG keeps its pixels and this picture is not scaled.
    EXPECT_EQ(pixelAt(small, 150, 250), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
}

TEST(PhotoThumbnail, APhotoTaggedAsTurnedComesOutUpright) {
    TempDir dir;
    // Stored landscape with a red left half; orientation 6 means the camera
    // was turned a quarter clockwise, so the red half belongs at the top.
    RgbaImage stored(1000, 750, {0, 0, 255, 255});
    stored.fill(0, 0, 500, 750, {255, 0, 0, 255});
    testing::writeOrientedJpeg(dir / "turned.jpg", stored, 6);
    const Bitmap upright = photoThumbnail(dir / "turned.jpg");
    // The stored 1000 x 750 shrinks to 768 x 576, and the quarter turn swaps the sides.
    EXPECT_EQ(upright.width(), 576);
    EXPECT_EQ(upright.height(), 768);
    // Both points are 100 pixels from an end (768 - 100 = 668), far from the seam at 384 where
    // scaling and compression mix the two colours.
    EXPECT_TRUE(near(pixelAt(upright, 288, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(upright, 288, 668), {0, 0, 255, 255}));
}

TEST(PhotoThumbnail, AnythingButAWholeImageWithinTheCapsIsUnreadable) {
    TempDir dir;
    testing::writeText(dir / "notes.jpg", "These are not the pixels you are looking for.\n");
    const RgbaImage picture(640, 480, {120, 90, 60, 255});
    testing::writeJpeg(dir / "whole.jpg", picture, 90);
    std::ifstream whole(dir / "whole.jpg", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(whole), {}};
    // Keeps the beginning, so the file still starts like a JPEG while its end is missing.
    bytes.resize(bytes.size() * 2 / 3);
    testing::writeBytes(dir / "cut.jpg", bytes);
    // At four bytes a pixel a picture of this size would take 40 GB, so it has to be refused for
    // the size it claims.
    testing::writeClaimedPng(dir / "huge.png", 100000, 100000);
    testing::writeBytes(dir / "empty.png", {});
    std::filesystem::create_directory(dir / "folder.png");

    // The last name was never written, so a missing file is covered as well.
    for (const char* name : {"notes.jpg", "cut.jpg", "huge.png", "empty.png", "folder.png", "missing.png"}) {
        EXPECT_EQ(thrownPhotoError(dir / name), PhotoError::unreadable()) << name;
    }
    // Shows that the cut copy failed because of the cut and not because of the picture.
    EXPECT_EQ(thrownPhotoError(dir / "whole.jpg"), std::nullopt);
}

// Each input in turn at the same path: the verdict is that of the bytes there
// now, read once, never of what was there before or of a check made apart
// from the decode.
TEST(PhotoThumbnail, EachPhotoAtOnePathIsJudgedByTheBytesDecoded) {
    TempDir dir;
    const auto file = dir / "photo";
    const RgbaImage picture(640, 480, {120, 90, 60, 255});
    testing::writeJpeg(file, picture, 90);
    std::ifstream whole(file, std::ios::binary);
    const std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(whole), {}};
    const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));

    struct Case {
        const char* name;
        std::function<void()> write;
        bool readable;
    };
    // The order matters. Readable and unreadable files alternate, so a verdict carried over from
    // an earlier file would show. The file over the limit is made by stretching the whole JPEG
    // written one step before, so it begins with valid image data and is one byte too long.
    const std::vector<Case> cases{
        {"a whole JPEG", [&] { testing::writeBytes(file, jpeg); }, true},
        {"a PNG with 64 MiB of deflated zeros after its rows",
         [&] { testing::writePaddedPng(file, RgbaImage(64, 64, {1, 2, 3, 255}), std::size_t{64} << 20); }, false},
        {"the JPEG cut short", [&] { testing::writeBytes(file, cut); }, false},
        {"the whole JPEG again", [&] { testing::writeBytes(file, jpeg); }, true},
        {"a file over 64 MiB", [&] { std::filesystem::resize_file(file, kMaxPhotoFileBytes + 1); }, false},
        {"a plain PNG", [&] { testing::writePng(file, RgbaImage(64, 64, {1, 2, 3, 255})); }, true},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(thrownPhotoError(file), c.readable ? std::nullopt : std::optional(PhotoError::unreadable()))
            << c.name;
    }
}

TEST(PhotoThumbnail, ANameThatIsNotUtf8IsReadAsTheFileSystemHasIt) {
    TempDir dir;
    // The byte E9 followed by a dot is not valid UTF-8, so a path converted to text and back on
    // its way to the decoder would no longer name this file.
    const std::filesystem::path file = dir / "caf\xe9.jpg";
    testing::writeJpeg(file, RgbaImage(64, 48, {120, 90, 60, 255}), 90);
    EXPECT_EQ(photoThumbnail(file).width(), 64);
}

}  // namespace
}  // namespace pelto::choice
