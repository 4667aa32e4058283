/*
 * Checks the photo backdrop in three parts: the veil and blur figures, the cross-fade between
 * layers, and the reading, blurring and caching of photos. The fades run on a ManualScheduler, so
 * time moves only when a test advances it. The photo tests write small files into a temporary
 * directory and tell from sizes and image cache keys whether a result was reused or made anew.
 */
#include <gtest/gtest.h>

#include "app/base/manual_scheduler.hpp"
#include "app/choice/backdrop_layers.hpp"
#include "app/choice/photo_blur.hpp"
#include "app/choice/photo_loader.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {
namespace {

// Lists the layers in their stored order, oldest first in these tests. A layer that is not shown
// gets a suffix, so comparing with plain names also checks that each is shown.
std::vector<QString> sources(const BackdropLayers& layers) {
    std::vector<QString> shown;
    for (const auto& layer : layers.layers()) shown.push_back(layer.source + (layer.isShown ? "" : " (hidden)"));
    return shown;
}

TEST(PhotoBackdrop, VeilAndBlurFollowTheLeadingDarkness) {
    struct Case {
        ColorScheme scheme;
        double darkness;
        std::array<VeilStop, 3> stops;
    };
    // The middle stop is 0.85 times the first: 0.7 gives 0.595. In the light scheme the first stop
    // is 0.15 above the darkness, so 0.7 becomes 0.85, while 0.9 would become 1.05 and is held at
    // 0.92.
    const Case cases[] = {
        {ColorScheme::dark, 0.7, {VeilStop{0, 0.7}, {0.45, 0.595}, {0.72, 0}}},
        {ColorScheme::light, 0.7, {VeilStop{0, 0.85}, {0.45, 0.7225}, {0.72, 0}}},
        {ColorScheme::light, 0.9, {VeilStop{0, 0.92}, {0.45, 0.782}, {0.72, 0}}},  // capped
        {ColorScheme::dark, 0, {VeilStop{0, 0}, {0.45, 0}, {0.72, 0}}},
    };
    for (const Case& c : cases) {
        const auto stops = veilStops(c.scheme, c.darkness);
        for (std::size_t i = 0; i < stops.size(); ++i) {
            EXPECT_DOUBLE_EQ(stops[i].position, c.stops[i].position);
            // Products such as 0.7 times 0.85 carry rounding errors, so a tiny difference is
            // allowed.
            EXPECT_NEAR(stops[i].opacity, c.stops[i].opacity, 1e-9) << c.darkness << " stop " << i;
        }
    }
    EXPECT_DOUBLE_EQ(leadingBlurRadius(0), 28);
    EXPECT_DOUBLE_EQ(leadingBlurRadius(0.7), 42);
}

TEST(PhotoBackdrop, ANewPhotoFadesInAndThenAloneRemains) {
    // It is never handed to the layers, yet its advance() drives their fades, so it is set up
    // before them.
    ManualScheduler scheduler;
    BackdropLayers layers;
    layers.show("a.jpg", false);
    EXPECT_EQ(sources(layers), (std::vector<QString>{"a.jpg"})) << "the first photo shows at once";
    EXPECT_TRUE(scheduler.pending().empty());

    layers.show("a.jpg", true);
    layers.show("", true);
    EXPECT_EQ(sources(layers), (std::vector<QString>{"a.jpg"})) << "the same photo or none changes nothing";

    layers.show("b.jpg", true);
    EXPECT_EQ(sources(layers), (std::vector<QString>{"a.jpg", "b.jpg"}));
    // Half a second after b appears its fade is over, but c, shown a quarter second later, is
    // still fading. When a fade ends, only the layers below that photo are dropped: first a, then
    // b.
    scheduler.advance(0.25);
    layers.show("c.jpg", true);  // during b's fade
    scheduler.advance(0.25);
    EXPECT_EQ(sources(layers), (std::vector<QString>{"b.jpg", "c.jpg"})) << "b's fade is done: only a goes";
    scheduler.advance(0.25);
    EXPECT_EQ(sources(layers), (std::vector<QString>{"c.jpg"}));

    // Without a fade the new photo replaces what was there at once, with no time advanced.
    layers.show("d.jpg", false);
    EXPECT_EQ(sources(layers), (std::vector<QString>{"d.jpg"}));
}

TEST(PhotoBackdrop, PhotosAreProbedCappedAndDecodedNoLargerThanNeeded) {
    pelto::testing::TempDir dir;
    testing::writeJpeg(dir / "wide.jpg", testing::RgbaImage(1200, 800, {200, 120, 40, 255}), 80);
    testing::writeClaimedPng(dir / "huge.png", 20000, 20000);
    // Three bytes hold no picture, so this file has to fail in decoding and not by its absence.
    testing::writeBytes(dir / "junk.jpg", {0xFF, 0xD8, 0x00});

    // Covering 300 x 300 takes the larger of 300/1200 and 300/800, which is 0.375, so at least 450
    // x 300 is needed. The checks are bounds because the decoder may return somewhat more.
    const auto small = backdropPhoto(dir / "wide.jpg", QSize(300, 300));
    ASSERT_TRUE(small);
    EXPECT_GE(small->width(), 450);  // covers 300 x 300 with the aspect kept
    EXPECT_GE(small->height(), 300);
    EXPECT_LT(small->width(), 1200);
    const auto large = backdropPhoto(dir / "wide.jpg", QSize(2000, 2000));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size(), QSize(1200, 800)) << "never larger than the photo";
    // Has to follow the larger read: the same request gave a smaller image above, and now gets the
    // full-size one already held.
    EXPECT_EQ(backdropPhoto(dir / "wide.jpg", QSize(300, 300))->size(), QSize(1200, 800)) << "a cover is reused";

    // The claimed size comes to 400 million pixels.
    EXPECT_EQ(backdropPhoto(dir / "huge.png", QSize(924, 600)), std::nullopt) << "beyond the caps: refused";
    EXPECT_EQ(backdropPhoto(dir / "junk.jpg", QSize(924, 600)), std::nullopt);
    EXPECT_EQ(backdropPhoto(dir / "missing.jpg", QSize(924, 600)), std::nullopt);
    EXPECT_EQ(coveringDecodeSize(QSize(1200, 800), QSize(300, 300)), QSize(450, 300));
}

TEST(PhotoBackdrop, TheBlurSpreadsAnEdgeAsAGaussianOfItsRadiusDoes) {
    // Black to the left of the middle, white to its right.
    QImage edge(480, 120, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < edge.width(); ++x) {
        for (int y = 0; y < edge.height(); ++y) edge.setPixel(x, y, x < 240 ? 0xff000000 : 0xffffffff);
    }
    for (const double sigma : {4.0, 20.0, 42.0}) {
        const QImage blurred = blurredPhoto(edge, sigma);
        ASSERT_FALSE(blurred.isNull());
        // The blurred image may be smaller than its source, so positions in the source are scaled
        // before a pixel is read.
        const double scale = static_cast<double>(blurred.width()) / edge.width();
        const auto at = [&](double x) {
            // The picture is grey, so red alone gives the brightness. The middle row keeps clear
            // of the top and bottom borders.
            return qRed(blurred.pixel(std::clamp(static_cast<int>(x * scale), 0, blurred.width() - 1), blurred.height() / 2)) / 255.0;
        };
        // A Gaussian's share below one standard deviation is 0.841, below two 0.977.
        EXPECT_NEAR(at(240 + sigma), 0.841, 0.06) << sigma;
        EXPECT_NEAR(at(240 - sigma), 0.159, 0.06) << sigma;
        // Even at the widest blur of 42 this reads at 324, still 156 pixels from the right border,
        // so the border hardly affects the result.
        EXPECT_NEAR(at(240 + 2 * sigma), 0.977, 0.04) << sigma;
        EXPECT_EQ(qAlpha(blurred.pixel(0, 0)), 255) << "the borders stay opaque";
    }
}

TEST(PhotoBackdrop, BlurredCopiesAreKeptBesideTheirPhotoOnePerRadius) {
    pelto::testing::TempDir dir;
    testing::writeJpeg(dir / "wide.jpg", testing::RgbaImage(1200, 800, {200, 120, 40, 255}), 80);
    const QImage photo = *backdropPhoto(dir / "wide.jpg", QSize(300, 300));
    EXPECT_EQ(cachedBackdropBlur(dir / "wide.jpg", photo, 10), std::nullopt) << "nothing made yet";

    const QImage ten = backdropBlur(dir / "wide.jpg", photo, 10);
    // Equal cache keys mean the very same image data. A radius of 10.2 is close enough to 10 to
    // share its copy.
    EXPECT_EQ(backdropBlur(dir / "wide.jpg", photo, 10.2).cacheKey(), ten.cacheKey()) << "made once";
    const auto nearest = cachedBackdropBlur(dir / "wide.jpg", photo, 30);
    ASSERT_TRUE(nearest);
    // Tells the caller that this is only a substitute: the blur of radius 10 was returned for a
    // request of 30.
    EXPECT_FALSE(nearest->exact);
    EXPECT_EQ(nearest->image.cacheKey(), ten.cacheKey()) << "the nearest radius stands in";
    EXPECT_TRUE(cachedBackdropBlur(dir / "wide.jpg", photo, 10)->exact);

    // A larger read replaces the photo, and its blurs go with it.
    const QImage large = *backdropPhoto(dir / "wide.jpg", QSize(1200, 1200));
    EXPECT_EQ(cachedBackdropBlur(dir / "wide.jpg", large, 10), std::nullopt);
    // Asking with the earlier, smaller photo finds nothing either, so its blur was really dropped
    // and not just hidden from the new one.
    EXPECT_EQ(cachedBackdropBlur(dir / "wide.jpg", photo, 10), std::nullopt);
}

}  // namespace
}  // namespace pelto::choice
