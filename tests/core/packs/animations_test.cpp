/*
 * Checks how a pack's manifest and PNG files become playable animations. The fixture keeps a small
 * pack in a temporary folder; tests edit its manifest or painter, then have it written and loaded.
 * The loaded pack builds a whole AnimationSet for one variant, single clips or the react effect,
 * and their pixels and masks are compared with what was painted. Some tests change files after
 * loading, because a build reads them again. The last tests exercise strip slicing, alpha masks
 * and bitmaps without a pack.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/packs/pack.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::clipJson;
using testing::PackFixture;
using testing::RgbaImage;
using testing::TempDir;
using testing::thrownPackError;

// Frame i of every clip: a 4 x 3 frame whose pixel (i, 0) is opaque red and
// whose bottom row is opaque blue; the rest is transparent. So every frame is
// told apart by its pixels and its mask.
RgbaImage numberedFrame(const std::string&, int index, int width, int height) {
    RgbaImage frame(width, height);
    frame.set(index % width, 0, {255, 0, 0, 255});
    frame.fill(0, height - 1, width, 1, {0, 0, 255, 255});
    return frame;
}

std::vector<std::uint8_t> premultiplied(const RgbaImage& image) {
    std::vector<std::uint8_t> result = image.rgba;
    for (std::size_t i = 0; i < result.size(); i += 4) {
        // Adding 127 before dividing rounds to the nearest value: 150 at alpha 128 gives 19327 /
        // 255 = 75. Alpha itself is left as it is.
        for (std::size_t c = 0; c < 3; ++c) result[i + c] = static_cast<std::uint8_t>((result[i + c] * result[i + 3] + 127) / 255);
    }
    return result;
}

struct AnimationsTest : ::testing::Test {
    // Declared before pack, which is built from its path, and so also destroyed after it.
    TempDir dir;
    PackFixture pack{dir / "pack"};

    AnimationsTest() {
        pack.painter = numberedFrame;
        // These five states are the ones fallbacks end in, each a strip of three 4 x 3 frames, so
        // they are enough to resolve any other state.
        for (const char* state : {"idle", "walk", "sit", "sleep", "react"}) {
            pack.manifest["states"][state] = clipJson(std::string("{variant}/") + state + ".png", 4, 3, 3);
        }
    }

    Pack written() {
        // Writes the pack anew on each call, so edits made to the manifest or painter since the
        // last call take effect.
        pack.write();
        return Pack::load(pack.folder, false);
    }
};

TEST_F(AnimationsTest, StripsAndSequencesGivePixelExactFramesAndMasks) {
    // The final true makes sit a folder of separate frame files; walk stays a single strip, and
    // both must give the same frames and masks.
    pack.manifest["states"]["sit"] = clipJson("sit-frames", 4, 3, 3, true);
    // Plays picture 0 twice and then picture 2, so the clip has three frames from two pictures,
    // lasting 3 / 2 = 1.5 at 2 fps.
    pack.manifest["states"]["idle"]["order"] = {0, 0, 2};
    pack.manifest["states"]["idle"]["loopFrom"] = 1;
    pack.manifest["states"]["idle"]["baseline"] = 2;
    pack.manifest["states"]["idle"]["fps"] = 2;
    const Pack loaded = written();
    const AnimationSet set = loaded.animations("tabby", std::nullopt);

    for (const PetState state : {PetState::walk, PetState::sit}) {
        const SpriteAnimation& clip = set[state];
        ASSERT_EQ(clip.frames.size(), 3u);
        ASSERT_EQ(clip.masks.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(testing::rgbaBytes(*clip.frames[i]), premultiplied(numberedFrame("", i, 4, 3))) << toString(state) << i;
            // Mask pixels run row by row from the top left: index i is the red pixel (i, 0), and 8
            // to 11 are the bottom row.
            std::vector<bool> opaque(12, false);
            opaque[static_cast<std::size_t>(i)] = true;
            for (std::size_t x = 8; x < 12; ++x) opaque[x] = true;
            EXPECT_EQ(clip.masks[i], AlphaMask(4, 3, opaque));
        }
        EXPECT_EQ(clip.loopStart, 0);
        EXPECT_EQ(clip.baseline, 0);
    }

    const SpriteAnimation& idle = set[PetState::idle];
    ASSERT_EQ(idle.frames.size(), 3u);
    EXPECT_EQ(idle.frames[0], idle.frames[1]);
    EXPECT_EQ(&idle.masks[0].opaque(), &idle.masks[1].opaque());  // shared, not copied
    EXPECT_EQ(testing::rgbaBytes(*idle.frames[2]), premultiplied(numberedFrame("", 2, 4, 3)));
    EXPECT_EQ(idle.loopStart, 1);
    EXPECT_EQ(idle.baseline, 2);
    EXPECT_TRUE(idle.loop);
    EXPECT_DOUBLE_EQ(idle.duration(), 1.5);
}

TEST_F(AnimationsTest, MissingStatesShareTheirFallbacksListAndAlternatesKeepTheirOrder) {
    pack.manifest["states"]["sit"]["alternates"] = json::array(
        {clipJson("{variant}/sit-b.png", 4, 3, 2), clipJson("{variant}/sit-c.png", 4, 3, 1)});
    const AnimationSet set = written().animations("tabby", std::nullopt);
    for (const auto state : allCases<PetState>()) EXPECT_FALSE(set.poses(state).empty()) << toString(state);
    // Addresses are compared, because equal contents wouldn't show whether the list is shared or
    // copied.
    for (const auto state : {PetState::climb, PetState::jump, PetState::fall, PetState::run, PetState::carry}) {
        EXPECT_EQ(&set.poses(state), &set.poses(PetState::walk)) << toString(state);
    }
    EXPECT_EQ(&set.poses(PetState::cuddle), &set.poses(PetState::sleep));
    // groom isn't in the manifest, so this is sit's list: the main clip first, then the alternates
    // with 2 and 1 frames. Indexing the set by a state gives the first entry.
    const auto& sit = set.poses(PetState::groom);
    ASSERT_EQ(sit.size(), 3u);
    EXPECT_EQ(sit[1].frames.size(), 2u);
    EXPECT_EQ(sit[2].frames.size(), 1u);
    EXPECT_EQ(&set[PetState::lick], &sit[0]);
}

TEST_F(AnimationsTest, TransitionsMatchInManifestOrderAndTheTurnOnlyInItsStates) {
    // The frame count doubles as a label that shows which transition was matched.
    const auto transition = [](std::vector<std::string> from, std::vector<std::string> to, int frames) {
        json clip = clipJson("{variant}/t" + std::to_string(frames) + ".png", 4, 3, frames);
        clip.update(json{{"from", from}, {"to", to}});
        return clip;
    };
    pack.manifest["transitions"] = json::array({transition({"sit", "idle"}, {"walk"}, 1),
                                                transition({"sit"}, {"walk", "run"}, 2)});
    pack.manifest["turn"] = clipJson("{variant}/turn.png", 4, 3, 3);
    pack.manifest["turn"]["states"] = {"walk"};
    const AnimationSet set = written().animations("tabby", std::nullopt);
    // Both entries cover sit to walk and the first one wins, giving 1 frame; sit to run fits only
    // the second. The reverse way has none, and run gets no turn although its pictures come from
    // walk.
    ASSERT_NE(set.transition(PetState::sit, PetState::walk), nullptr);
    EXPECT_EQ(set.transition(PetState::sit, PetState::walk)->frames.size(), 1u);
    EXPECT_EQ(set.transition(PetState::sit, PetState::run)->frames.size(), 2u);
    EXPECT_EQ(set.transition(PetState::walk, PetState::sit), nullptr);
    ASSERT_NE(set.turn(PetState::walk), nullptr);
    EXPECT_EQ(set.turn(PetState::walk)->frames.size(), 3u);
    EXPECT_EQ(set.turn(PetState::run), nullptr);

    pack.manifest.erase("turn");
    EXPECT_EQ(written().animations("tabby", std::nullopt).turn(PetState::walk), nullptr);
}

TEST_F(AnimationsTest, RecolouringMapsOpaqueFurByLuminanceOnly) {
    // The reference grays set the scale: t = (luminance - 100) / (200 - 100), and the result is
    // the target's second colour plus t times the step to its first. Gray 150 gives t = 0.5 and so
    // (125, 0, 50).
    pack.manifest["variants"][0]["furColors"] = {"#C8C8C8", "#646464"};  // grays 200 and 100
    pack.manifest["variants"][0]["fixedColors"] = {"#FF00FF"};
    pack.manifest["recolor"] = {{"mode", "palette"}};
    pack.painter = [](const std::string&, int, int width, int height) {
        RgbaImage frame(width, height, {0, 0, 0, 0});
        frame.set(0, 0, {150, 150, 150, 255});  // halfway between the reference grays
        frame.set(1, 0, {100, 100, 100, 255});  // the reference secondary
        frame.set(2, 0, {255, 0, 255, 255});    // a fixed colour
        frame.set(3, 0, {150, 150, 150, 128});  // half transparent
        frame.set(0, 1, {255, 255, 255, 255});  // far brighter: t clamps to 2
        frame.set(1, 1, {0, 0, 0, 255});        // far darker: t clamps to -1
        frame.set(2, 1, {7, 7, 7, 0});          // fully transparent
        return frame;
    };
    const Pack loaded = written();
    const FurPalette target{{250, 0, 0}, {0, 0, 100}};
    const Image image = loaded.animations("tabby", target)[PetState::idle].frames[0];
    const Bitmap& frame = *image;
    // Reads one pixel as RGBA with premultiplied colour, which is why the half transparent gray,
    // left unrecoloured, is expected as 150 * 128 / 255 = 75.
    const auto pixel = [&](int x, int y) {
        const auto bytes = testing::rgbaBytes(frame);
        const auto at = bytes.begin() + (y * 4 + x) * 4;
        return std::vector<int>(at, at + 4);
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{125, 0, 50, 255}));
    EXPECT_EQ(pixel(1, 0), (std::vector<int>{0, 0, 100, 255}));
    EXPECT_EQ(pixel(2, 0), (std::vector<int>{255, 0, 255, 255}));
    EXPECT_EQ(pixel(3, 0), (std::vector<int>{75, 75, 75, 128}));
    EXPECT_EQ(pixel(0, 1), (std::vector<int>{255, 0, 0, 255}));  // (500, 0, -100) clamped
    EXPECT_EQ(pixel(1, 1), (std::vector<int>{0, 0, 200, 255}));  // (-250, 0, 200) clamped
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{0, 0, 0, 0}));
    // Index 6 is pixel (2, 1) in a mask 4 wide, the fully transparent one.
    EXPECT_FALSE(loaded.animations("tabby", target)[PetState::idle].masks[0].opaque()[6]);

    const auto plain = loaded.animations("tabby", std::nullopt)[PetState::idle].frames[0]->bgra;
    EXPECT_EQ(loaded.animation(PetState::idle, "tabby", std::nullopt).frames[0]->bgra, plain);
    EXPECT_EQ(loaded.poses(PetState::idle, "tabby")[0].frames[0]->bgra, plain);
    EXPECT_EQ(loaded.animation(PetState::idle, "tabby", target).frames[0]->bgra, frame.bgra);
    // Recolouring needs the palette mode: with another mode, or null in its place, the target is
    // ignored and the plain pixels come back.
    for (const json& mode : {json{{"mode", "tint"}}, json{{"mode", "none"}}, json()}) {
        pack.manifest["recolor"] = mode;
        EXPECT_EQ(written().animations("tabby", target)[PetState::idle].frames[0]->bgra, plain) << mode;
    }
}

TEST_F(AnimationsTest, FailuresEndTheBuildCleanly) {
    const Pack loaded = written();
    EXPECT_EQ(thrownPackError([&] { loaded.animations("ginger", std::nullopt); }), PackError::unknownVariant("ginger"));
    EXPECT_EQ(thrownPackError([&] { loaded.poses(PetState::sit, "ginger"); }), PackError::unknownVariant("ginger"));
    EXPECT_EQ(thrownPackError([&] { loaded.animation(PetState::sit, "ginger", std::nullopt); }),
              PackError::unknownVariant("ginger"));

    // Files that changed after the pack was validated.
    testing::writePng(pack.file("tabby/sleep.png"), RgbaImage(11, 3));
    EXPECT_EQ(thrownPackError([&] { loaded.animations("tabby", std::nullopt); }),
              PackError::stripTooSmall(pack.file("tabby/sleep.png")));
    // The sleep strip is still a column short of 3 * 4 = 12, yet the error expected is the one for
    // sit, so sit has to fail first.
    testing::writeText(pack.file("tabby/sit.png"), "gone bad");
    EXPECT_EQ(thrownPackError([&] { loaded.animations("tabby", std::nullopt); }),
              PackError::unreadableImage(pack.file("tabby/sit.png")));

    pack.manifest["states"]["sit"] = clipJson("sit-frames", 4, 3, 2, true);
    const Pack sequenced = written();
    // A separate frame file must have exactly the clip's 4 x 3 size; a taller one is refused too.
    testing::writePng(pack.file("sit-frames/f2.png"), RgbaImage(4, 4));
    EXPECT_EQ(thrownPackError([&] { sequenced.animations("tabby", std::nullopt); }),
              PackError::wrongFrameSize(pack.file("sit-frames/f2.png")));
}

TEST_F(AnimationsTest, ClipsDecodeWhenFirstShownFromTheBytesReadAtBuild) {
    pack.manifest["variants"][0]["furColors"] = {"#C8C8C8", "#646464"};
    pack.manifest["recolor"] = {{"mode", "palette"}};
    pack.manifest["states"]["sit"]["alternates"] = json::array({clipJson("{variant}/walk.png", 4, 3, 3, false, 4)});
    const Pack loaded = written();
    const FurPalette target{{250, 0, 0}, {0, 0, 100}};
    const AnimationSet set = loaded.animations("tabby", target);
    const FrameStore& store = *set[PetState::walk].frames.store();
    ASSERT_EQ(set[PetState::idle].frames.store(), &store) << "one store for the whole set";
    // Building the set decodes nothing, yet the frame size can already be asked for.
    EXPECT_EQ(store.decodeCount(), 0u);
    EXPECT_EQ(store.cachedBytes(), 0u);
    EXPECT_EQ(set[PetState::walk].frames.width(), 4);
    EXPECT_EQ(set[PetState::walk].frames.height(), 3);

    // An update replaces the folder: frames still come from the bytes read.
    const Bitmap recoloured = *loaded.animation(PetState::walk, "tabby", target).frames[1];
    ASSERT_NE(testing::rgbaBytes(recoloured), premultiplied(numberedFrame("", 1, 4, 3)));
    fs::remove_all(pack.folder);
    const Image walk = set[PetState::walk].frames[1];
    EXPECT_EQ(store.decodeCount(), 1u);
    const Image alternate = set.poses(PetState::sit)[1].frames[1];
    EXPECT_EQ(alternate, walk) << "a clip cut from the same strip shares its frames";
    // Frames of one strip are decoded together, so asking for the others adds nothing to the
    // count.
    for (std::size_t i = 0; i < 3; ++i) set[PetState::walk].frames[i];
    EXPECT_EQ(store.decodeCount(), 1u);

    EXPECT_EQ(*walk, recoloured);
    set[PetState::idle].frames[0];
    EXPECT_EQ(store.decodeCount(), 2u);
}

TEST_F(AnimationsTest, PlayedFramesAreBoundedWhateverTheManifestRepeats) {
    json transitions = json::array();
    // 11 clips of 10,000 played frames each make 110,000, though all show one picture. The build
    // refuses that many, reporting the strip as an unreadable image, while 9 clips with 90,000
    // pass.
    for (int i = 0; i < 11; ++i) {
        json clip = clipJson("{variant}/t.png", 4, 3, 1);
        clip.update(json{{"from", {"sit"}}, {"to", {"walk"}}, {"order", std::vector<int>(10000, 0)}});
        transitions.push_back(clip);
    }
    pack.manifest["transitions"] = transitions;
    const Pack loaded = written();
    EXPECT_EQ(thrownPackError([&] { loaded.animations("tabby", std::nullopt); }),
              PackError::unreadableImage(pack.file("tabby/t.png")));

    // The higher index goes first, since erasing 9 before it would leave no index 10.
    pack.manifest["transitions"].erase(10);
    pack.manifest["transitions"].erase(9);
    const AnimationSet set = written().animations("tabby", std::nullopt);
    EXPECT_EQ(set.transitions.size(), 9u);
    EXPECT_EQ(set.transitions[0].clip.frames[0], set.transitions[8].clip.frames[9999]);
}

TEST_F(AnimationsTest, ReactEffectAndSound) {
    const Pack plain = written();
    EXPECT_EQ(plain.reactEffect(), std::nullopt);
    EXPECT_EQ(plain.reactSoundPath(), std::nullopt);

    pack.manifest["reactEffect"] = {{"file", "fx.png"}, {"frameSize", {2, 2}}, {"frames", 2}, {"offset", {3.5, -1}}};
    pack.manifest["sounds"] = {{"react", "sounds/meow.wav"}};
    pack.write();
    // Two 2 x 2 frames need 4 x 2 pixels; a larger strip is accepted and cut from the top left, so
    // (2, 0) is the first pixel of frame 1.
    RgbaImage strip(5, 3);
    strip.set(2, 0, {9, 9, 9, 255});
    testing::writePng(pack.file("fx.png"), strip);
    const Pack loaded = Pack::load(pack.folder, false);
    const auto effect = loaded.reactEffect();
    ASSERT_TRUE(effect.has_value());
    EXPECT_EQ(effect->offset, (Point{3.5, -1}));
    ASSERT_EQ(effect->frames.size(), 2u);
    EXPECT_EQ(testing::rgbaBytes(*effect->frames[1]), (std::vector<std::uint8_t>{9, 9, 9, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loaded.reactSoundPath(), pack.file("sounds/meow.wav"));

    // The effect is read from its file when asked for, so the pack already loaded meets the new
    // strip, 3 wide where 4 are needed.
    testing::writePng(pack.file("fx.png"), RgbaImage(3, 2));
    EXPECT_EQ(thrownPackError([&] { loaded.reactEffect(); }), PackError::stripTooSmall(pack.file("fx.png")));

    // A preview's effect and sound were never checked at load.
    pack.manifest["reactEffect"] = {{"file", "fx.png"}, {"frameSize", {2}}, {"frames", 2}, {"offset", json::array()}};
    pack.manifest["sounds"] = {{"react", "../escape.wav"}};
    pack.writeManifest();
    const Pack preview = Pack::load(pack.folder, true);
    // One number for the frame size and an empty offset make the effect invalid, which throws; a
    // sound path that leaves the pack folder just gives none.
    EXPECT_EQ(thrownPackError([&] { preview.reactEffect(); }), PackError::invalidEffect());
    EXPECT_EQ(preview.reactSoundPath(), std::nullopt);
}

TEST_F(AnimationsTest, APreviewBuildsItsPreviewClipsButNoSet) {
    pack.write();
    fs::remove(pack.file("tabby/idle.png"));
    const Pack preview = Pack::load(pack.folder, true);
    // groom resolves to sit, so only sit's strip is needed; the whole set also needs idle, whose
    // file is gone.
    EXPECT_EQ(preview.poses(PetState::groom, "tabby").size(), 1u);
    EXPECT_EQ(thrownPackError([&] { preview.animations("tabby", std::nullopt); }),
              PackError::unreadableImage(pack.file("tabby/idle.png")));
}

TEST(SliceStrip, CutsFromTheTopLeftOnlyWhenTheFramesFit) {
    Bitmap strip(7, 3);
    strip.bgra[(2 * 7 + 4) * 4 + Bitmap::alpha] = 255;  // bottom row, column 4: frame 2's column 0 at 2-wide
    // Width times count must fit the 7 columns: 2 * 3 = 6 leaves one unused, while 2 * 4 = 8
    // doesn't fit. Frames may be lower than the strip but not higher, and a zero or negative size
    // or a zero count gives no frames.
    const std::vector<std::tuple<int, int, int, bool>> cases{
        {2, 3, 3, true}, {2, 2, 3, true}, {2, 3, 4, false}, {3, 3, 3, false}, {2, 4, 1, false},
        {0, 3, 1, false}, {2, 0, 1, false}, {2, 3, 0, false}, {-2, 3, 1, false}};
    for (const auto& [width, height, count, cut] : cases) {
        const auto frames = sliceStrip(strip, width, height, count);
        EXPECT_EQ(frames.has_value(), cut) << width << "x" << height << "x" << count;
    }
    const auto frames = sliceStrip(strip, 2, 3, 3);
    EXPECT_EQ(frames->at(2)->bgra[(2 * 2) * 4 + Bitmap::alpha], 255);
}

TEST(AlphaMaskQueries, HitTestsInPointsFromTheBottomLeft) {
    // 3 x 2; the top row's right pixel and the bottom row's left pixel are opaque.
    const AlphaMask mask(3, 2, {false, false, true, true, false, false});
    struct Case {
        Point point;
        double scale;
        bool mirrored;
        bool opaque;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The point is divided by the scale, so (1.9, 1.9) at 2 falls in the bottom left pixel;
    // mirroring swaps the columns. The far ends are exclusive, so x = 3 misses, and -0.1 must not
    // be truncated to column 0. An infinite scale would turn (0, 0) into that opaque pixel, and
    // 1e300 / 1e-300 overflows to infinity, so both have to be turned down before an index is
    // formed.
    const std::vector<Case> cases{
        {{0, 0}, 1, false, true},       {{1.9, 1.9}, 2, false, true},  {{-0.1, 0}, 1, false, false},
        {{2.5, 1.5}, 1, false, true},   {{2.5, 0.5}, 1, false, false}, {{0.5, 0.5}, 1, true, false},
        {{2.5, 0.5}, 1, true, true},    {{3, 0}, 1, false, false},     {{0, 2}, 1, false, false},
        {{0, 0}, 0, false, false},      {{0, 0}, -1, false, false},    {{nan, 0}, 1, false, false},
        {{0, inf}, 1, false, false},    {{0, 0}, nan, false, false},   {{0, 0}, inf, false, false},
        {{1e300, 0}, 1e-300, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mask.isOpaque(c.point, c.scale, c.mirrored), c.opaque)
            << c.point.x << "," << c.point.y << " scale " << c.scale << (c.mirrored ? " mirrored" : "");
    }
    EXPECT_THROW(AlphaMask(2, 2, {true}), std::invalid_argument);
}

TEST(AlphaMaskQueries, FilledHeightCountsFromTheTopmostOpaqueRow) {
    // Rows are counted from the topmost opaque one down to the bottom, empty rows below it
    // included: the middle row alone gives 2.
    EXPECT_EQ(AlphaMask(2, 3, {false, false, false, false, false, true}).filledHeight(), 1);
    EXPECT_EQ(AlphaMask(2, 3, {false, true, false, false, false, false}).filledHeight(), 3);
    EXPECT_EQ(AlphaMask(2, 3, {false, false, true, false, false, false}).filledHeight(), 2);
    EXPECT_EQ(AlphaMask(2, 3, std::vector<bool>(6, false)).filledHeight(), 0);
}

TEST(BitmapPixels, OpaqueColoursAndMappingOncePerColour) {
    Bitmap bitmap(3, 1);
    bitmap.bgra = {30, 20, 10, 255, 30, 20, 10, 255, 5, 5, 5, 254};  // blue first
    EXPECT_EQ(bitmap.opaqueColor(0), (RGB{10, 20, 30}));
    // Alpha 254 isn't opaque, and index 3 is past the last pixel; both give none.
    EXPECT_EQ(bitmap.opaqueColor(2), std::nullopt);
    EXPECT_EQ(bitmap.opaqueColor(3), std::nullopt);
    int asked = 0;
    bitmap.mapOpaqueColors([&](RGB c) {
        ++asked;
        return RGB{c.b, c.g, c.r};
    });
    // The two equal pixels cost one call, and both get its result.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bitmap.bgra, (std::vector<std::uint8_t>{10, 20, 30, 255, 10, 20, 30, 255, 5, 5, 5, 254}));

    const Bitmap scaled = Bitmap::drawn(Bitmap::drawn(bitmap, 1, 1), 4, 2);
    EXPECT_EQ(scaled.width(), 4);
    EXPECT_EQ(scaled.bgra.size(), 32u);
    EXPECT_EQ(Bitmap::drawn(bitmap).bgra, bitmap.bgra);
}

}  // namespace
}  // namespace pelto
