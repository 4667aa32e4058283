/*
 * Prop pictures are looked up as PNGs in a style's folder, with a built-in drawing as fallback for
 * some items, and then sized from the pet's height. The tests write their own files and compare
 * what image, which finds PNGs alone, and render, which adds fallback and sizing, return for them.
 * The lookup cache is shared by the whole process, so its counts are compared before and after a
 * step and not with fixed numbers. Sizes are in points, with two pixels to the point in the
 * finished image.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/rendering/prop_art.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

using PropArt::Item;
using testing::RgbaImage;
using testing::TempDir;
namespace fs = std::filesystem;

// A Props folder with one style whose pictures the test writes.
struct PropsFolder {
    // Declared before the folder, whose path is built from it.
    TempDir root;
    fs::path folder = root / "Props";

    void add(const char* style, Item item, int width = 40, int height = 20) const {
        testing::writePng(folder / style / (std::string(toString(item)) + ".png"), RgbaImage(width, height, {200, 100, 50, 255}));
    }
};

TEST(PropPictures, AStyleWithoutAPngFallsBackToTheDrawingOnlyForDrawnItems) {
    PropsFolder props;
    props.add("toys", Item::box);

    // The PNG lookup knows nothing of drawings, so it misses where render below still succeeds.
    EXPECT_FALSE(PropArt::image(Item::yarn, "toys", props.folder));
    const auto yarn = PropArt::render(Item::yarn, "toys", 100, props.folder);
    ASSERT_TRUE(yarn);
    EXPECT_DOUBLE_EQ(yarn->width, 30);  // the drawing's factor, not the PNG's 0.4
    EXPECT_DOUBLE_EQ(yarn->height, 30);

    // Neither item has a drawing, so a missing PNG leaves nothing to show.
    EXPECT_FALSE(PropArt::render(Item::feather, "toys", 100, props.folder));
    EXPECT_FALSE(PropArt::render(Item::note, "toys", 100, props.folder));
    EXPECT_TRUE(PropArt::render(Item::box, "toys", 100, props.folder));
    // The box picture exists, but an empty folder path leaves no place to look for it.
    EXPECT_FALSE(PropArt::render(Item::box, "toys", 100, ""));
}

TEST(PropPictures, AnEmptyStyleDrawsWithoutConsultingTheCache) {
    const auto before = PropArt::cacheStats();
    for (const Item item : allCases<Item>()) {
        // An empty style goes straight to the drawing, so the folder needn't exist.
        const auto picture = PropArt::render(item, "", 80, "/nonexistent/Props");
        EXPECT_EQ(picture.has_value(), hasBuiltInDrawing(item)) << toString(item);
    }
    const auto after = PropArt::cacheStats();
    // Lookups are compared as well as entries, because a repeated lookup would add no entry and go
    // unnoticed.
    EXPECT_EQ(after.lookups, before.lookups);
    EXPECT_EQ(after.entries, before.entries);
}

TEST(PropPictures, TheCacheKeepsHitsAndMissesForTheProcess) {
    PropsFolder props;
    props.add("s", Item::mouse);
    ASSERT_TRUE(PropArt::image(Item::mouse, "s", props.folder));
    EXPECT_FALSE(PropArt::image(Item::treat, "s", props.folder));
    const auto afterFirst = PropArt::cacheStats();

    // Turns the disk against the cache: the found file disappears and the missing one appears, so
    // a fresh look at the folder would reverse both answers.
    fs::remove(props.folder / "s" / "mouse.png");
    props.add("s", Item::treat);

    EXPECT_TRUE(PropArt::image(Item::mouse, "s", props.folder));
    EXPECT_FALSE(PropArt::image(Item::treat, "s", props.folder));
    EXPECT_EQ(PropArt::cacheStats().entries, afterFirst.entries);
    // Both repeated calls count as lookups although neither adds an entry.
    EXPECT_EQ(PropArt::cacheStats().lookups, afterFirst.lookups + 2);
}

TEST(PropPictures, StylesThatLeaveTheFolderAreRefused) {
    TempDir root;
    const fs::path folder = root / "Props";
    // Real pictures outside the folder, so "../x" and "linked" would find one if they were
    // followed.
    testing::writePng(root / "x" / "box.png", RgbaImage(10, 10, {1, 2, 3, 255}));
    testing::writePng(root / "outside" / "box.png", RgbaImage(10, 10, {1, 2, 3, 255}));
    fs::create_directories(folder);
    fs::create_directory_symlink(root / "outside", folder / "linked");

    using namespace std::string_view_literals;
    // The sv suffix keeps the zero byte in "x\0", giving a view of two characters; as a plain C
    // string it would end after the x.
    for (const std::string_view style : {"../x"sv, ".."sv, "."sv, "/"sv, "x/.."sv, ""sv, "x\0"sv, "linked"sv}) {
        EXPECT_FALSE(PropArt::image(Item::box, style, folder)) << style;
    }
}

TEST(PropPictures, UnreadableAndOversizedFilesAreMisses) {
    PropsFolder props;
    testing::writeBytes(props.folder / "s" / "box.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // At four bytes a pixel this size would need about 14 GB, so it has to be turned down before
    // any such image is made.
    testing::writeClaimedPng(props.folder / "s" / "post.png", 60000, 60000);
    testing::writeBytes(props.folder / "s" / "ball.png", {});

    EXPECT_FALSE(PropArt::image(Item::box, "s", props.folder));
    EXPECT_FALSE(PropArt::image(Item::post, "s", props.folder));
    // A broken PNG of a drawn item leaves the drawing in its place.
    const auto ball = PropArt::render(Item::ball, "s", 60, props.folder);
    ASSERT_TRUE(ball);
    // The drawing's own size: 0.3 of the base 60.
    EXPECT_DOUBLE_EQ(ball->width, 18);
}

TEST(PropPictures, SizesFollowTheBaseAndThePngsAspectRatio) {
    PropsFolder props;
    props.add("s", Item::box, 300, 200);
    props.add("s", Item::cup, 50, 100);

    // Small pets get props of a 60-point pet.
    const auto ball = PropArt::render(Item::ball, "", 30, props.folder);
    ASSERT_TRUE(ball);
    // A base of 30 counts as 60, so the width is 0.3 * 60 = 18 and not 9.
    EXPECT_DOUBLE_EQ(ball->width, 18);
    EXPECT_EQ(ball->image.size(), QSize(36, 36));
    EXPECT_DOUBLE_EQ(ball->image.devicePixelRatio(), 2);

    // The bowl of a 100-point pet is the 44 x 26 drawing with a 1.8-point line.
    const auto bowl = PropArt::render(Item::bowl, "", 100, props.folder);
    ASSERT_TRUE(bowl);
    EXPECT_DOUBLE_EQ(bowl->width, 44);
    EXPECT_DOUBLE_EQ(bowl->height, 26);
    EXPECT_EQ(bowl->image, *PropArt::draw(Item::bowl, 44, 26, 1.8));

    const auto box = PropArt::render(Item::box, "s", 120, props.folder);
    ASSERT_TRUE(box);
    // The width is 1.15 * 120 = 138, and the height follows the PNG's 300 x 200 shape: 138 * 200 /
    // 300 = 92.
    EXPECT_DOUBLE_EQ(box->width, 138);
    EXPECT_DOUBLE_EQ(box->height, 92);
    EXPECT_EQ(box->image.size(), QSize(276, 184));
    EXPECT_EQ(box->image.format(), QImage::Format_ARGB32_Premultiplied);

    const auto front = PropArt::boxFront(Item::box, *box);
    ASSERT_TRUE(front);
    EXPECT_DOUBLE_EQ(front->width, 138);
    EXPECT_NEAR(front->height, 50.6, 1e-9);
    // The front is 0.55 of 92 points high, or 101.2 pixels, cut to 101 whole rows. They are the
    // bottom rows of the box picture, starting at row 83.
    EXPECT_EQ(front->image.size(), QSize(276, 101));
    EXPECT_EQ(front->image, box->image.copy(0, 184 - 101, 276, 101));
    EXPECT_FALSE(PropArt::boxFront(Item::cushion, *box));

    // The cup PNG is framed by its own width factor, 0.4.
    const auto cup = PropArt::render(Item::cup, "s", 100, props.folder);
    ASSERT_TRUE(cup);
    // The height comes from the PNG and not from the drawing: 40 * 100 / 50 = 80.
    EXPECT_DOUBLE_EQ(cup->width, 40);
    EXPECT_DOUBLE_EQ(cup->height, 80);
}

TEST(PropPictures, RasterizingRefusesSizesWithoutPixels) {
    const QImage source(4, 4, QImage::Format_ARGB32_Premultiplied);
    // 0.2 points are 0.4 pixels, which would vanish if rounded to the nearest whole number.
    EXPECT_TRUE(PropArt::rasterize(source, 0.2, 0.2));  // one pixel, rounded up
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for sizes at or below zero would let it through. The last pair is finite but far too wide
    // for an image.
    for (const auto& [width, height] : {std::pair{0.0, 5.0}, {5.0, -1.0}, {std::nan(""), 5.0}, {5.0, INFINITY}, {1e9, 1.0}}) {
        EXPECT_FALSE(PropArt::rasterize(source, width, height)) << width << " x " << height;
    }
    EXPECT_FALSE(PropArt::rasterize(QImage(), 5, 5));
}

}  // namespace
}  // namespace pelto
