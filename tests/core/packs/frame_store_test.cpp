#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/packs/clip_frames.hpp"
#include "core/packs/frame_store.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

using testing::RgbaImage;
using testing::TempDir;

// 3 frames of 4 x 3 pixels: 144 bytes once decoded.
constexpr SheetCut kCut{SheetCut::Kind::strip, 4, 3, 3};

// Strips told apart by the colour of their one opaque pixel per frame.
struct StoreTest : ::testing::Test {
    TempDir dir;

    EncodedImage strip(int number) {
        RgbaImage image(12, 3);
        for (int frame = 0; frame < 3; ++frame) image.set(frame * 4 + frame, 1, {static_cast<std::uint8_t>(number * 40), 90, 30, 255});
        const auto file = dir / ("strip" + std::to_string(number) + ".png");
        testing::writePng(file, image);
        return readEncodedImage(file);
    }

    // A store of `count` strips that caches two of them at most.
    std::shared_ptr<FrameStore> storeOf(int count, std::optional<Recolor> recolor = std::nullopt) {
        auto store = std::make_shared<FrameStore>(std::move(recolor), 2 * kCut.pixelBytes());
        for (int i = 0; i < count; ++i) store->addSheet(strip(i), kCut);
        return store;
    }
};

// Swaps red and blue of opaque pixels.
RGB swapped(RGB color) { return {color.b, color.g, color.r}; }

TEST_F(StoreTest, TheLeastRecentlyUsedSheetLeavesAndDecodesAgainToTheSamePixels) {
    const auto store = storeOf(3, Recolor(swapped));
    const auto pixels = [&](std::uint32_t sheet, std::uint32_t index) { return store->frame({sheet, index})->bgra; };

    const auto first = pixels(0, 1);
    pixels(1, 0);
    pixels(0, 2);  // sheet 0 is now the more recent of the two
    EXPECT_EQ(store->decodeCount(), 2u);
    EXPECT_EQ(store->cachedBytes(), 2 * kCut.pixelBytes());

    pixels(2, 0);  // sheet 1 leaves
    EXPECT_EQ(store->cachedBytes(), 2 * kCut.pixelBytes());
    pixels(0, 0);
    EXPECT_EQ(store->decodeCount(), 3u);
    pixels(1, 0);
    EXPECT_EQ(store->decodeCount(), 4u);

    pixels(2, 0);  // sheet 0 leaves, then comes back
    EXPECT_EQ(store->decodeCount(), 5u);
    EXPECT_EQ(pixels(0, 1), first);
    EXPECT_EQ(store->decodeCount(), 6u);

    // Recoloured exactly as a build decodes, which checks every sheet.
    const auto expected = decodeSheet(strip(0), kCut, nullptr);
    Bitmap recoloured = *expected[1];
    recoloured.mapOpaqueColors(swapped);
    EXPECT_EQ(first, recoloured.bgra);
    EXPECT_NE(first, expected[1]->bgra);
}

TEST_F(StoreTest, AHeldFrameOutlivesItsSheetAndIsHandedOutAgain) {
    const auto store = storeOf(3);
    const ClipFrames clip(store, {{0, 2}, {0, 0}}, 4, 3);
    const Image held = clip[0];
    const auto pixels = held->bgra;
    store->frame({1, 0});
    store->frame({2, 0});  // sheet 0 leaves the cache
    EXPECT_EQ(store->cachedBytes(), 2 * kCut.pixelBytes());
    EXPECT_EQ(held->bgra, pixels);

    EXPECT_EQ(clip[0], held) << "the same object, not decoded again";
    EXPECT_EQ(store->decodeCount(), 3u);
    clip[1];  // a frame nobody held: the sheet decodes, keeping the held one
    EXPECT_EQ(store->decodeCount(), 4u);
    EXPECT_EQ(clip[0], held);
}

TEST_F(StoreTest, TwoThreadsAskingFirstGetOneDecode) {
    for (int round = 0; round < 20; ++round) {
        const auto store = storeOf(1);
        std::latch start(2);
        Image seen[2];
        const auto ask = [&](int who) {
            start.arrive_and_wait();
            seen[who] = store->frame({0, 1});
        };
        std::thread other(ask, 1);
        ask(0);
        other.join();
        ASSERT_TRUE(seen[0]);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(store->decodeCount(), 1u);
    }
}

TEST_F(StoreTest, ASheetThatNoLongerDecodesShowsTransparentAndIsReportedOnce) {
    std::vector<std::string> lines;
    setFrameFailureReporter([&](const std::string& line) { lines.push_back(line); });
    bool failing = false;
    const auto store = storeOf(3, Recolor([&](RGB color) {
        // Only the first strip's colour: its sheet alone fails.
        if (failing && color.r == 0) throw std::runtime_error("palette gone");
        return color;
    }));
    failing = true;
    for (int round = 0; round < 3; ++round) {
        const Image frame = store->frame({0, 1});
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, Bitmap(4, 3));
        EXPECT_NE(*store->frame({1, 1}), Bitmap(4, 3));
        store->frame({2, 0});  // the failed sheet leaves the cache
    }
    setFrameFailureReporter(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("strip0.png"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace pelto
