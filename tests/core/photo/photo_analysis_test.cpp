/*
 * Follows a photo from recognised objects to a species and a list of fur colours. chooseCandidate
 * picks the animal, pixelBox turns its box into pixels, sampleFurPixels collects opaque pixels
 * there under an optional mask, and furColors groups them; analyzeRecognizedPhoto is tested as the
 * whole chain. The photos are synthetic, with colours chosen so that a result shows which pixels
 * were sampled.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/photo/fur_colors.hpp"
#include "core/photo/photo_analysis.hpp"
#include "core/photo/photo_error.hpp"

namespace pelto {
namespace {

constexpr RGB kRed{200, 0, 0};
constexpr RGB kBlue{0, 0, 200};

Bitmap filled(int width, int height, RGB color, std::uint8_t alpha = 255) {
    Bitmap bitmap(width, height);
    for (std::size_t i = 0; i < bitmap.pixelCount(); ++i) {
        bitmap.bgra[4 * i + Bitmap::red] = color.r;
        bitmap.bgra[4 * i + Bitmap::green] = color.g;
        bitmap.bgra[4 * i + Bitmap::blue] = color.b;
        bitmap.bgra[4 * i + Bitmap::alpha] = alpha;
    }
    return bitmap;
}

void paint(Bitmap& bitmap, int x, int y, RGB color, std::uint8_t alpha = 255) {
    // There is no bounds check, so x and y must lie inside the bitmap.
    const auto i = static_cast<std::size_t>(y * bitmap.width() + x);
    bitmap.bgra[4 * i + Bitmap::red] = color.r;
    bitmap.bgra[4 * i + Bitmap::green] = color.g;
    bitmap.bgra[4 * i + Bitmap::blue] = color.b;
    bitmap.bgra[4 * i + Bitmap::alpha] = alpha;
}

// A mask of floats whose rows may carry padding, as a pixel buffer's do.
struct MaskBuffer {
    int width;
    int height;
    // May be more than the 4 bytes per float that the width needs; the rest of each row is
    // padding.
    std::size_t bytesPerRow;
    std::vector<std::uint8_t> bytes;

    // Bytes start as 0xAB and only the floats are overwritten, so code that steps by width instead
    // of bytesPerRow reads padding that matches no value set by a test.
    MaskBuffer(int w, int h, std::size_t rowBytes, float fill = 0)
        : width(w), height(h), bytesPerRow(rowBytes), bytes(rowBytes * static_cast<std::size_t>(h), 0xAB) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) set(x, y, fill);
        }
    }
    void set(int x, int y, float value) {
        // The row offset uses bytesPerRow, not width. memcpy puts the float into a byte array
        // without relying on its alignment.
        std::memcpy(bytes.data() + static_cast<std::size_t>(y) * bytesPerRow + static_cast<std::size_t>(x) * 4, &value,
                    sizeof value);
    }
    ForegroundMask mask() const { return {width, height, bytesPerRow, bytes}; }
};

// The colour of pixel (x, y) tells where a sample came from.
RGB coordinateColor(int x, int y) { return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7}; }

TEST(SampleFurPixels, StepsSoALargeBoxGivesAFewThousandSamples) {
    Bitmap photo(400, 300);
    for (int y = 0; y < 300; ++y) {
        // Channels hold one byte, so coordinates repeat after 255. The samples checked below lie
        // near the origin, where they are still unique.
        for (int x = 0; x < 400; ++x) paint(photo, x, y, coordinateColor(x % 256, y % 256));
    }
    // A box of 100 x 100 is small enough for every pixel to be taken.
    const auto all = sampleFurPixels(photo, std::nullopt, Rect(0, 0, 100, 100));
    EXPECT_EQ(all.size(), 10000u);

    // Here the step is 5 both ways, giving 80 x 60 = 4800 samples in row order, so index 80 is the
    // first sample of the second sampled row.
    const auto grid = sampleFurPixels(photo, std::nullopt, Rect(0, 0, 400, 300));
    ASSERT_EQ(grid.size(), 4800u);
    EXPECT_EQ(grid[0], coordinateColor(0, 0));
    EXPECT_EQ(grid[1], coordinateColor(5, 0));
    EXPECT_EQ(grid[80], coordinateColor(0, 5));
}

TEST(SampleFurPixels, ClipsTheBoxToThePhotoAndGrowsItToWholePixels) {
    const Bitmap photo = filled(100, 100, kRed);
    struct Case {
        Rect box;
        std::size_t samples;
    };
    // The expected counts are the areas left after clipping, all small enough for a step of 1: the
    // first box keeps 50 x 50 pixels and the second 40 x 10. From 10.5 to 12.5 the box grows
    // outwards to 10 to 13.
    const std::vector<Case> cases{
        {Rect(-50, -50, 100, 100), 2500},      // beyond the top-left corner
        {Rect(60, 90, 100, 100), 400},         // beyond the bottom-right corner
        {Rect(10.5, 10.5, 2, 2), 9},           // fractions grow to 3 x 3 pixels
        {Rect(-20, 10, 20, 10), 0},            // only touches the left edge
        {Rect(150, 150, 10, 10), 0},           // wholly outside
        {Rect(30, 30, 0, 10), 0},              // no width
        {Rect::null(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sampleFurPixels(photo, std::nullopt, c.box).size(), c.samples)
            << c.box.origin.x << "," << c.box.origin.y << " " << c.box.size.width << "x" << c.box.size.height;
    }
}

TEST(SampleFurPixels, SkipsPixelsThatAreNotFullyOpaque) {
    Bitmap photo = filled(10, 1, kRed);
    paint(photo, 2, 0, {0, 0, 0}, 0);
    paint(photo, 5, 0, {100, 0, 0}, 128);
    // Even alpha 254 is refused, so three of the ten pixels drop out.
    paint(photo, 9, 0, {190, 0, 0}, 254);
    EXPECT_EQ(sampleFurPixels(photo, std::nullopt, Rect(0, 0, 10, 1)).size(), 7u);
}

TEST(SampleFurPixels, AHalfSizeMaskWithPaddedRowsCoversTheMatchingQuarter) {
    Bitmap photo(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) paint(photo, x, y, coordinateColor(x, y));
    }
    // Each mask cell stands for 2 x 2 photo pixels, so cell (1, 0) covers the top right quarter.
    MaskBuffer buffer(2, 2, 16);  // 8 bytes of floats and 8 of padding per row
    buffer.set(1, 0, 0.9F);
    buffer.set(0, 1, 0.5F);  // not above one half
    const auto samples = sampleFurPixels(photo, buffer.mask(), Rect(0, 0, 4, 4));
    const std::vector<RGB> expected{coordinateColor(2, 0), coordinateColor(3, 0), coordinateColor(2, 1),
                                    coordinateColor(3, 1)};
    EXPECT_EQ(samples, expected);
    // Photo pixel (3, 1) falls in mask cell (1, 0), which is set to 0.9. Pixel (0, 3) falls in the
    // cell holding exactly one half, and x = 4 is already outside the photo.
    EXPECT_TRUE(photoMaskCovers(3, 1, 4, 4, buffer.mask()));
    EXPECT_FALSE(photoMaskCovers(0, 3, 4, 4, buffer.mask()));
    EXPECT_FALSE(photoMaskCovers(4, 0, 4, 4, buffer.mask()));
}

TEST(SampleFurPixels, AMaskWithoutWholeRowsOfDataCountsAsNoMask) {
    const Bitmap photo = filled(4, 4, kRed);
    MaskBuffer tooShort(4, 4, 16);
    // Four rows of 16 bytes need 64, so at 60 the last float is missing.
    tooShort.bytes.resize(60);
    const std::vector<ForegroundMask> masks{
        ForegroundMask{4, 4, 16, {}},
        tooShort.mask(),
        ForegroundMask{4, 4, 8, MaskBuffer(4, 4, 16).bytes},  // rows narrower than their floats
    };
    for (const auto& mask : masks) {
        EXPECT_FALSE(mask.hasData());
        // With the mask ignored, all 4 x 4 pixels are sampled. Treating it as an empty mask would
        // give none.
        EXPECT_EQ(sampleFurPixels(photo, mask, Rect(0, 0, 4, 4)).size(), 16u);
    }
}

TEST(ChooseCandidate, TrustsOnlyTheFirstLabelAndTheHighestConfidence) {
    const Rect a(0.1, 0.1, 0.2, 0.2);
    const Rect b(0.5, 0.5, 0.3, 0.3);
    struct Case {
        const char* name;
        std::vector<RecognizedObject> objects;
        std::optional<AnimalCandidate> chosen;
    };
    // An object counts only if its first label is a cat or dog: the rabbit at 0.99 is passed over
    // although "Cat" follows at 0.9, and a cat at 0.2 wins. There is no lower limit on confidence,
    // and on a tie the earlier object stays.
    const std::vector<Case> cases{
        {"the more confident dog", {{a, {{"Cat", 0.90F}}}, {b, {{"Dog", 0.95F}}}},
         AnimalCandidate{Species::dog, b, 0.95F}},
        {"the first of equal cats", {{a, {{"Cat", 0.8F}}}, {b, {{"Cat", 0.8F}}}},
         AnimalCandidate{Species::cat, a, 0.8F}},
        {"a faint dog still counts", {{b, {{"Dog", 0.05F}}}}, AnimalCandidate{Species::dog, b, 0.05F}},
        {"a first label that is no pet", {{a, {{"Rabbit", 0.99F}, {"Cat", 0.9F}}}, {b, {{"Cat", 0.2F}}}},
         AnimalCandidate{Species::cat, b, 0.2F}},
        {"only a non-pet", {{a, {{"Rabbit", 0.99F}, {"Cat", 0.9F}}}}, std::nullopt},
        {"no labels", {{a, {}}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(chooseCandidate(c.objects), c.chosen) << c.name;
}

TEST(PixelBox, TurnsABottomLeftNormalisedBoxIntoTopLeftPixels) {
    // The vertical axis flips: the box spans 0.2 to 0.5 from the bottom, so its top edge is 0.5
    // from the top, or pixel 50 of 100. Its height stays 30.
    EXPECT_EQ(pixelBox(Rect(0.1, 0.2, 0.5, 0.3), 200, 100), Rect(20, 50, 100, 30));
    EXPECT_EQ(pixelBox(Rect(0, 0, 1, 1), 768, 576), Rect(0, 0, 768, 576));
}

// A red photo whose middle half is blue: masked fur is red, the fallback blue.
struct TwoToneCat {
    Bitmap photo = filled(100, 100, kRed);
    // Runs after photo has been filled with red, and paints the 50 x 50 pixels from 25 to 74 blue.
    TwoToneCat() {
        for (int y = 25; y < 75; ++y) {
            for (int x = 25; x < 75; ++x) paint(photo, x, y, kBlue);
        }
    }
    // The box is the whole photo, so the middle half of the box is exactly the blue square.
    static std::vector<RecognizedObject> wholeCat() { return {{Rect(0, 0, 1, 1), {{"Cat", 0.7F}}}}; }
};

TEST(AnalyzeRecognizedPhoto, FallsBackToTheMiddleOfTheBoxBelowTwoHundredMaskedSamples) {
    const TwoToneCat cat;
    // Both sides of the limit: 199 masked samples are too few to use, 200 are enough.
    for (const int covered : {199, 200}) {
        MaskBuffer buffer(100, 100, 400);
        // Fills row 0 and then row 1. A 100 x 100 box is sampled at every pixel, so the number of
        // covered cells is also the number of samples.
        for (int i = 0; i < covered; ++i) buffer.set(i % 100, i / 100, 1.0F);  // the top two rows: red
        const auto analysis = analyzeRecognizedPhoto(cat.photo, TwoToneCat::wholeCat(), buffer.mask());
        EXPECT_EQ(analysis.species, Species::cat);
        EXPECT_EQ(analysis.colors, std::vector<RGB>{covered == 200 ? kRed : kBlue}) << covered;
    }
    // Red fills 7500 of the 10000 pixels, so a result of blue alone shows that only the middle was
    // sampled.
    EXPECT_EQ(analyzeRecognizedPhoto(cat.photo, TwoToneCat::wholeCat(), std::nullopt).colors,
              std::vector<RGB>{kBlue});
    // A mask without data would pass the red background as fur.
    EXPECT_EQ(analyzeRecognizedPhoto(cat.photo, TwoToneCat::wholeCat(), ForegroundMask{100, 100, 400, {}}).colors,
              std::vector<RGB>{kBlue});
}

TEST(AnalyzeRecognizedPhoto, ATransparentPetGivesItsSpeciesWithoutColours) {
    // Every pixel has alpha 0, so neither the box nor its middle yields a sample. The species
    // comes from the labels alone and is still reported.
    const Bitmap photo = filled(50, 50, {0, 0, 0}, 0);
    const std::vector<RecognizedObject> dog{{Rect(0.2, 0.2, 0.6, 0.6), {{"Dog", 0.4F}}}};
    EXPECT_EQ(analyzeRecognizedPhoto(photo, dog, std::nullopt), (PhotoAnalysis{Species::dog, {}}));
}

TEST(AnalyzeRecognizedPhoto, NoCatOrDogIsAnError) {
    const Bitmap photo = filled(50, 50, kRed);
    const std::vector<RecognizedObject> bird{{Rect(0, 0, 1, 1), {{"Bird", 1.0F}}}};
    // Caught by hand instead of with EXPECT_THROW, because the error's value and its text are both
    // checked.
    try {
        analyzeRecognizedPhoto(photo, bird, std::nullopt);
        FAIL() << "no error";
    } catch (const PhotoError& error) {
        EXPECT_EQ(error, PhotoError::notACatOrDog());
        EXPECT_STREQ(error.what(), "notACatOrDog");
    }
}


// Shades of one fur are one colour; markings stay apart.
TEST(FurColors, ShadesOfOneFurMergeAndMarkingsStayApart) {
    const auto many = [](RGB color, int count) { return std::vector<RGB>(static_cast<std::size_t>(count), color); };
    // Joins the groups in the order given, so a test can put a smaller group ahead of a larger
    // one.
    const auto joined = [](std::vector<std::vector<RGB>> parts) {
        std::vector<RGB> all;
        for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    EXPECT_TRUE(furColors({}).empty());
    EXPECT_EQ(furColors(many(kRed, 5)), std::vector<RGB>{kRed});

    // A lit and a shaded tan, nearly equal, and dark stripes: whichever tan has
    // a few samples more, the fur is their mean and comes first.
    const RGB lit = RGB{177, 140, 111};
    const RGB shaded = RGB{148, 105, 67};
    const RGB stripes = RGB{84, 54, 27};
    // These two check the chosen colours, not furColors: the tans must lie within the merging
    // limit and the stripes outside it, or the results below would prove nothing.
    ASSERT_LT(labDifference(lit, shaded), kSameFurDifference);
    ASSERT_GT(labDifference(shaded, stripes), kSameFurDifference);
    // The counts 410 and 400 swap between the two calls, which changes which tan is the larger
    // cluster before merging.
    const auto litFirst = furColors(joined({many(lit, 410), many(shaded, 400), many(stripes, 300)}));
    const auto shadedFirst = furColors(joined({many(lit, 400), many(shaded, 410), many(stripes, 300)}));
    ASSERT_EQ(litFirst.size(), 2u);
    ASSERT_EQ(shadedFirst.size(), 2u);
    // The merged colour may shift slightly with the counts, but by less than 1. If the larger tan
    // simply won, the two results would be as far apart as the tans themselves.
    EXPECT_LT(labDifference(litFirst[0], shadedFirst[0]), 1);
    // A cluster that merges with nothing keeps its exact colour.
    EXPECT_EQ(litFirst[1], stripes);

    // Distinct colours keep their clusters, the largest first.
    EXPECT_EQ(furColors(joined({many(kBlue, 30), many(kRed, 50), many(RGB{250, 250, 250}, 20)})),
              (std::vector<RGB>{kRed, kBlue, RGB{250, 250, 250}}));
    // The difference: 0 for equal colours, about 100 from black to white.
    EXPECT_DOUBLE_EQ(labDifference(kRed, kRed), 0);
    // Black and white differ only in lightness, which runs from 0 to 100 in Lab.
    EXPECT_NEAR(labDifference(RGB{0, 0, 0}, RGB{255, 255, 255}), 100, 0.01);
}
}  // namespace
}  // namespace pelto
