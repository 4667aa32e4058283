/*
 * Checks how a bitmap frame becomes a QImage, and how the cache hands out such images. Small
 * frames are built from listed pixels, wrapped, and compared by address, by pixel word and by
 * cache key. Ownership is the thread through the tests: an image must keep its frame alive, while
 * the cache must not do so once the other holders are gone. Weak pointers observe this without
 * adding an owner.
 */
#include "app/rendering/frame_image.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace pelto {
namespace {

using Pixel = std::array<std::uint8_t, 4>;  // premultiplied r, g, b, a

// The height is the pixel count divided by the width, so the width must be non-zero and divide the
// count evenly: 6 pixels at width 3 give 2 rows.
Image frameOf(const std::vector<Pixel>& pixels, int width) {
    Bitmap bitmap(width, static_cast<int>(pixels.size()) / width);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint8_t* at = bitmap.bgra.data() + 4 * i;
        at[Bitmap::red] = pixels[i][0];
        at[Bitmap::green] = pixels[i][1];
        at[Bitmap::blue] = pixels[i][2];
        at[Bitmap::alpha] = pixels[i][3];
    }
    return bitmap.makeImage();
}

// The image's pixels as 0xAARRGGBB words, the painter's own form.
std::vector<std::uint32_t> wordsOf(const QImage& image) {
    std::vector<std::uint32_t> words;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        words.insert(words.end(), row, row + image.width());
    }
    return words;
}

TEST(FrameImage, WrapsThePixelsWithoutCopyingAndKeepsTheFrameAlive) {
    Image frame = frameOf({{40, 0, 0, 80}, {0, 0, 0, 0}, {1, 2, 3, 255}, {0, 9, 0, 9}, {5, 5, 5, 5}, {0, 0, 0, 0}}, 3);
    // Taken before wrapping, so the later comparison proves that the image reads the frame's own
    // buffer.
    const auto* pixels = frame->bgra.data();
    const QImage image = frameImage(frame);

    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.constBits(), pixels);

    std::weak_ptr<const Bitmap> watch = frame;
    frame.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(wordsOf(image)[3], 0x09000900u);  // second row, its first pixel
    {
        const QImage dropped = image;  // copies share the frame too
    }
    EXPECT_FALSE(watch.expired());
}

TEST(FrameImage, TheFrameIsReleasedWithTheLastImage) {
    Image frame = frameOf({{1, 1, 1, 1}}, 1);
    std::weak_ptr<const Bitmap> watch = frame;
    { const QImage image = frameImage(std::exchange(frame, nullptr)); }
    EXPECT_TRUE(watch.expired());
}

TEST(FrameImage, MissingOrEmptyFramesGiveNullImages) {
    FrameImageCache cache;
    // One case has no bitmap at all, the other a bitmap of zero width; neither may leave an entry
    // in the cache.
    for (const Image& frame : {Image{}, Bitmap(0, 4).makeImage()}) {
        EXPECT_TRUE(frameImage(frame).isNull());
        EXPECT_TRUE(cache.paintable(frame).isNull());
    }
    EXPECT_EQ(cache.size(), 0u);
}

TEST(FrameImageCache, PaintsTheFramesOwnPixelsExactly) {
    const std::vector<Pixel> pixels{
        {0, 0, 0, 0}, {128, 64, 32, 128}, {255, 255, 255, 255}, {1, 0, 1, 1}, {10, 20, 30, 40}, {127, 0, 127, 127},
    };
    const Image frame = frameOf(pixels, 3);
    FrameImageCache cache;
    const QImage& image = cache.paintable(frame);

    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.constBits(), frame->bgra.data()) << "one copy of each frame";
    std::vector<std::uint32_t> expected;
    for (const Pixel& p : pixels) {
        // Alpha goes in the top byte, then red, green and blue: {128, 64, 32, 128} becomes
        // 0x80804020.
        expected.push_back(std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 |
                           std::uint32_t{p[2]});
    }
    EXPECT_EQ(wordsOf(image), expected);
}

TEST(FrameImageCache, WrapsAFrameSharedByClipsOnce) {
    const Image shared = frameOf({{10, 20, 30, 40}}, 1);
    const Image lookalike = frameOf({{10, 20, 30, 40}}, 1);
    const std::vector<Image> walk{shared, lookalike};
    const std::vector<Image> trot{lookalike, shared, shared};

    FrameImageCache cache;
    // Copies of a QImage share their cache key, so an equal key means the same wrapped image came
    // back and a different key means another one was made.
    const qint64 key = cache.paintable(walk[0]).cacheKey();
    EXPECT_EQ(cache.paintable(trot[1]).cacheKey(), key);
    EXPECT_EQ(cache.paintable(trot[2]).cacheKey(), key);
    EXPECT_NE(cache.paintable(walk[1]).cacheKey(), key);  // equal pixels, another frame
    EXPECT_EQ(cache.size(), 2u);

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

TEST(FrameImageCache, KeepsNoFrameAliveThatOnlyItHolds) {
    // A store that let a frame go must get its memory back once the frame is
    // no longer shown.
    FrameImageCache cache;
    Image dropped = frameOf({{1, 2, 3, 4}}, 1);
    const Image kept = frameOf({{5, 6, 7, 8}}, 1);
    const std::weak_ptr<const Bitmap> watch = dropped;
    cache.paintable(dropped);
    const qint64 key = cache.paintable(kept).cacheKey();
    dropped.reset();

    // The release is checked after this further request, so the cache may hold a dropped frame
    // until it is next asked for an image. The frame still held here must keep its entry, hence
    // the unchanged key below.
    cache.paintable(frameOf({{9, 9, 9, 9}}, 1));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(cache.paintable(kept).cacheKey(), key);
}

}  // namespace
}  // namespace pelto
