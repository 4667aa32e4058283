#include "app/rendering/frame_image.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace pelto {
namespace {

using Pixel = std::array<std::uint8_t, 4>;  // premultiplied r, g, b, a

Image frameOf(const std::vector<Pixel>& pixels, int width) {
    Bitmap bitmap(width, static_cast<int>(pixels.size()) / width);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::copy(pixels[i].begin(), pixels[i].end(), bitmap.rgba.begin() + static_cast<std::ptrdiff_t>(4 * i));
    }
    return bitmap.makeImage();
}

TEST(FrameImage, WrapsThePixelsWithoutCopyingAndKeepsTheFrameAlive) {
    Image frame = frameOf({{40, 0, 0, 80}, {0, 0, 0, 0}, {1, 2, 3, 255}, {0, 9, 0, 9}, {5, 5, 5, 5}, {0, 0, 0, 0}}, 3);
    const auto* pixels = frame->rgba.data();
    const QImage image = frameImage(frame);

    EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.constBits(), pixels);

    std::weak_ptr<const Bitmap> watch = frame;
    frame.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(image.constScanLine(1)[1], 9);  // second row, green of its first pixel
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
    for (const Image& frame : {Image{}, Bitmap(0, 4).makeImage()}) {
        EXPECT_TRUE(frameImage(frame).isNull());
        EXPECT_TRUE(cache.paintable(frame).isNull());
    }
    EXPECT_EQ(cache.size(), 0u);
}

TEST(FrameImageCache, ConvertsHalfTransparentPixelsExactly) {
    const std::vector<Pixel> pixels{
        {0, 0, 0, 0}, {128, 64, 32, 128}, {255, 255, 255, 255}, {1, 0, 1, 1}, {10, 20, 30, 40}, {127, 0, 127, 127},
    };
    FrameImageCache cache;
    const QImage& image = cache.paintable(frameOf(pixels, 3));

    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 2; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < 3; ++x) {
            const Pixel& p = pixels[static_cast<std::size_t>(3 * y + x)];
            const std::uint32_t argb = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 |
                                       std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]};
            EXPECT_EQ(row[x], argb) << x << "," << y;
        }
    }
}

TEST(FrameImageCache, ConvertsAFrameSharedByClipsOnce) {
    const Image shared = frameOf({{10, 20, 30, 40}}, 1);
    const Image lookalike = frameOf({{10, 20, 30, 40}}, 1);
    const std::vector<Image> walk{shared, lookalike};
    const std::vector<Image> trot{lookalike, shared, shared};

    FrameImageCache cache;
    const qint64 key = cache.paintable(walk[0]).cacheKey();
    EXPECT_EQ(cache.paintable(trot[1]).cacheKey(), key);
    EXPECT_EQ(cache.paintable(trot[2]).cacheKey(), key);
    EXPECT_NE(cache.paintable(walk[1]).cacheKey(), key);  // equal pixels, another frame
    EXPECT_EQ(cache.size(), 2u);

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
}  // namespace pelto
