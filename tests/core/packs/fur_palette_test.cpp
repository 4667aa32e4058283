/*
 * Pins down the colour arithmetic for fur: choosing a main colour and a shade, lining that pair up
 * with a reference, remapping pixels between pairs, and clustering pixels into main colours. The
 * last test loads a pack from disk and checks the palette and nearest variant read from its
 * manifest. Expected values are exact, so a changed limit or rounding shows up here.
 */
#include <gtest/gtest.h>

#include "core/packs/fur_palette.hpp"
#include "core/packs/pack.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

// Equal channels make the luminance equal to v, so the limits below can be worked out by eye.
RGB gray(std::uint8_t v) { return {v, v, v}; }

// For a main colour of 20, a later 17 counts as the shade and 18 does not; the shade is then the
// main colour times 0.75, here 15. For 100, the entry 90 is passed over and 80 taken.
TEST(FurPaletteFromDominant, PicksTheShadeByLuminance) {
    struct Case {
        std::vector<RGB> dominant;
        std::optional<FurPalette> palette;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{{200, 100, 0}}, FurPalette{{200, 100, 0}, {150, 75, 0}}},
        // Dark fur: the first colour within L + 80 becomes the main colour.
        {{gray(20), gray(100)}, FurPalette{gray(100), gray(20)}},
        {{gray(20), gray(101), gray(17)}, FurPalette{gray(20), gray(17)}},
        {{gray(20), gray(101), gray(18)}, FurPalette{gray(20), gray(15)}},
        {{gray(100), gray(90), gray(80)}, FurPalette{gray(100), gray(80)}},
        {{gray(100), gray(120)}, FurPalette{gray(100), gray(75)}},
        {{gray(0), gray(0)}, FurPalette{gray(0), gray(0)}},
    };
    for (const auto& c : cases) EXPECT_EQ(FurPalette::fromDominant(c.dominant), c.palette) << c.dominant.size();
}

TEST(FurPaletteAligned, RescalesTheShadeOnlyWhenTheOrdersDiffer) {
    const FurPalette photo{gray(100), gray(50)};
    const FurPalette darkerReference{gray(200), gray(100)};
    const FurPalette lighterReference{gray(100), gray(200)};
    EXPECT_EQ(photo.aligned(darkerReference), photo);
    // The reference's shade is twice as bright as its main colour, so the photo's shade goes from
    // 50 to 2 * 100 = 200.
    EXPECT_EQ(photo.aligned(lighterReference), (FurPalette{gray(100), gray(200)}));
    EXPECT_EQ((FurPalette{gray(50), gray(100)}).aligned(lighterReference), (FurPalette{gray(50), gray(100)}));
    EXPECT_EQ((FurPalette{gray(50), gray(100)}).aligned(darkerReference), (FurPalette{gray(50), gray(25)}));
    // Black in either place, or two equal luminances, leaves the palette as it is.
    EXPECT_EQ((FurPalette{gray(100), gray(0)}).aligned(lighterReference), (FurPalette{gray(100), gray(0)}));
    EXPECT_EQ((FurPalette{gray(0), gray(50)}).aligned(darkerReference), (FurPalette{gray(0), gray(50)}));
    EXPECT_EQ((FurPalette{gray(80), gray(80)}).aligned(lighterReference), (FurPalette{gray(80), gray(80)}));
}

TEST(FurPaletteRemap, FollowsLuminanceBetweenTheReferenceColours) {
    const FurPalette reference{gray(200), gray(100)};
    const FurPalette target{{255, 0, 10}, {0, 100, 0}};
    // t = (150 - 100) / (200 - 100) = 0.5, so red is 127.5, rounded to 128.
    EXPECT_EQ(reference.remap(gray(150), target), (RGB{128, 50, 5}));
    EXPECT_EQ(reference.remap(gray(100), target), target.secondary);
    EXPECT_EQ(reference.remap(gray(200), target), target.primary);
    EXPECT_EQ(reference.remap({0, 0, 255}, target), reference.remap(RGB{29, 29, 29}, target));  // same luminance
    EXPECT_EQ(reference.remap(gray(255), target), (RGB{255, 0, 16}));  // t = 1.55, channels clamped
    const FurPalette narrow{gray(110), gray(100)};
    EXPECT_EQ(narrow.remap(gray(255), target), (RGB{255, 0, 20}));  // t = 15.5 held at 2
    EXPECT_EQ(narrow.remap(gray(0), target), (RGB{0, 200, 0}));     // t = -10 held at -1
    // The two luminances almost coincide and leave no usable span to divide by, so even a far
    // darker 7 gets the main target colour.
    const FurPalette flat{gray(100), {100, 100, 101}};
    EXPECT_EQ(flat.remap(gray(7), target), target.primary);
}

TEST(DominantColors, ClustersByRGBWithLuminanceBandSeeds) {
    EXPECT_TRUE(dominantColors({}, 3, 12).empty());
    EXPECT_TRUE(dominantColors({gray(1)}, 0, 12).empty());
    EXPECT_TRUE(dominantColors({gray(1)}, 3, 0).empty());

    std::vector<RGB> twoColours(6, gray(10));
    twoColours.insert(twoColours.end(), 3, RGB{200, 0, 0});
    // Three clusters are asked for, but two distinct colours give two results, the one with six
    // pixels first.
    EXPECT_EQ(dominantColors(twoColours, 3, 12), (std::vector<RGB>{gray(10), {200, 0, 0}}));

    // Two equal clusters come out in cluster-index order (darker seed first).
    EXPECT_EQ(dominantColors({gray(200), gray(10), gray(202), gray(12)}, 2, 5), (std::vector<RGB>{gray(11), gray(201)}));
    // Means round half away from zero.
    EXPECT_EQ(dominantColors({gray(1), gray(2)}, 1, 1), (std::vector<RGB>{gray(2)}));
}

TEST(PackPalettes, ReferencePaletteAndNearestVariant) {
    testing::TempDir dir;
    testing::PackFixture fixture(dir / "pack");
    fixture.manifest["variants"] = {
        {{"id", "ginger"}, {"name", "Ginger"}, {"furColors", {"#C08040", "#604020", "#000000"}}},
        {{"id", "gray"}, {"name", "Gray"}, {"furColors", {"808080", "#404040"}}},
        {{"id", "gray-again"}, {"name", "Gray again"}, {"furColors", {"#808080", "#101010"}}},
    };
    fixture.write();
    const Pack pack = Pack::load(fixture.folder, false);
    const auto& variants = pack.manifest().variants;
    EXPECT_EQ(pack.furPalette(variants[0]), (FurPalette{{192, 128, 64}, {96, 64, 32}}));
    EXPECT_EQ(pack.nearestVariant({200, 120, 60}).id, "ginger");
    EXPECT_EQ(pack.nearestVariant({120, 120, 130}).id, "gray");
    // Both gray variants start with 128, so the distance ties and the earlier one in the manifest
    // is returned.
    EXPECT_EQ(pack.nearestVariant(gray(128)).id, "gray");
}

}  // namespace
}  // namespace pelto
