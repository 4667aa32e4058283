/*
 * Checks where the pet renderer puts its sprite and effect, and which pixels and dirty areas
 * result. A pose is pushed, then the tests read the layers' geometry or paint the view and compare
 * colours. Sizes come from frame pixels times the scale, and the clip's baseline becomes the
 * sprite's vertical anchor, so feet drawn above the frame's bottom row still stand on the ground.
 */
#include <QPainter>

#include <gtest/gtest.h>

#include "tests/app/rendering/renderer_harness.hpp"
#include "tests/support/renderer_pack.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::testing {
namespace {

bool isTransparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0) return false;
        }
    }
    return true;
}

QColor frameColor(int index, int width) {
    const auto rgba = rendererFrameColor(index, width);
    return QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

TEST(PetRendererLayout, ANewRendererShowsNothing) {
    ManualScheduler scheduler;
    PetRenderer renderer{Rng(1)};
    renderer.view().setSize({50, 50});

    // The sprite is left out because it is not hidden at the start; it shows nothing because it
    // has no contents.
    for (const Layer* layer : {&renderer.prop(), &renderer.bin(), &renderer.badge(), &renderer.effect(),
                               &renderer.cover()}) {
        EXPECT_TRUE(layer->isHidden());
    }
    EXPECT_TRUE(renderer.sprite().contents().isNull());
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.view().paint(painter, image.rect());
    EXPECT_TRUE(isTransparent(image));
}

TEST(PetRendererLayout, SizesRoundHalfAwayFromZeroAndTheBaselineSetsTheAnchor) {
    TempDir folder;
    const Pack pack = writeOddSizePack(folder / "odd");
    const struct {
        PetState state;
        double scale;
        Rect bounds;
        Point anchor;
    } cases[] = {
        {PetState::idle, 2.5, {0, 0, 83, 50}, {0.5, 0}},    // 33 x 20 pixels: 82.5 x 50 points
        {PetState::lie, 1, {0, 0, 35, 64}, {0.5, 0.0625}},  // baseline 4 of 64 rows
        {PetState::lie, 0.5, {0, 0, 18, 32}, {0.5, 0.0625}},  // 17.5 x 32 points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.state));
        ManualScheduler scheduler;
        PetRenderer renderer{Rng(1)};
        renderer.animations = pack.animations("tabby", std::nullopt);
        // The size passed is zero, so the expected bounds can only come from the clip's own pixels
        // and the scale.
        renderer.configure({0, 0}, c.scale);
        renderer.applyPose(c.state, false, 0, true, std::nullopt, {0, 0, 10, 10}, {}, std::nullopt, std::nullopt,
                           true);
        EXPECT_EQ(renderer.sprite().bounds(), c.bounds);
        EXPECT_EQ(renderer.sprite().anchorPoint(), c.anchor);
    }
}

TEST(PetRendererLayout, ConfigureResizesAShowingClipAtOnce) {
    RendererHarness h;
    h.push({PetState::react});
    // No pose follows this call, so the new sizes must reach the clip that is already showing.
    h.renderer.configure({20, 16}, 2);

    EXPECT_EQ(h.renderer.sprite().bounds(), Rect(0, 0, 20, 16));
    EXPECT_EQ(h.renderer.effect().bounds(), Rect(0, 0, 8, 8));
    EXPECT_EQ(h.renderer.effect().position(), (Point{12, 10}));
    EXPECT_EQ(h.renderer.spriteHeight(), 16);
    EXPECT_TRUE(h.renderer.badge().isHidden());
    // Still standing where the last pose put it.
    EXPECT_EQ(h.renderer.sprite().position(), (Point{100, 10}));
}

TEST(PetRendererPainting, TheBaselineRowStandsOnTheFramesBottomEdge) {
    RendererHarness h;
    h.push({PetState::walk});
    const QImage image = h.paint();

    // Walk has a baseline of 2: its 8 rows span y 8 to 16 (y up), which are
    // painting rows 84 to 91 of the 100-point view.
    EXPECT_EQ(h.renderer.sprite().paintedRect(), Rect(95, 8, 10, 8));
    EXPECT_EQ(image.pixelColor(95, 84), frameColor(0, 10));
    EXPECT_EQ(image.pixelColor(95, 91), frameColor(0, 10));
    EXPECT_EQ(image.pixelColor(95, 83).alpha(), 0);
    EXPECT_EQ(image.pixelColor(95, 92).alpha(), 0);
    // The right edge is white where the left edge has the frame's colour, so a wrongly mirrored
    // frame would show up here.
    EXPECT_EQ(image.pixelColor(104, 88), QColor(Qt::white));
}

TEST(PetRendererPainting, AMirroredFrameIsTheExactMirrorOfTheUnmirroredOne) {
    RendererHarness h;
    h.push({PetState::react});
    const QImage right = h.paint();
    // Switched off before the turn, so that no transition clip stands in for the react frame being
    // compared.
    h.renderer.playsTransitions = false;
    h.push({.state = PetState::react, .facingRight = false});
    const QImage left = h.paint();

    // The sprite stands at the view's centre line, so the whole picture flips.
    ASSERT_FALSE(isTransparent(right));
    EXPECT_EQ(left, right.mirrored(true, false));
}

TEST(PetRendererPainting, AFrameStepIsDirtyOverTheSpriteAlone) {
    RendererHarness h;
    h.push({PetState::sleep});
    h.dirty.clear();
    h.tick();

    // A single rectangle of the sprite's size means that a frame step leaves the rest of the view
    // alone.
    ASSERT_EQ(h.dirty.size(), 1u);
    EXPECT_EQ(h.dirty.front(), QRect(95, 82, 10, 8));
    EXPECT_EQ(h.paint().pixelColor(95, 82), frameColor(1, 10));
}

TEST(PetRendererPainting, AMoveIsDirtyOverTheOldAndTheNewPlace) {
    RendererHarness h;
    h.push({PetState::sit});
    h.dirty.clear();
    // Right by 20 and up by 5: the old area (95, 82) and the new one (115, 77), both 10 x 8, join
    // to x 95 to 125 and rows 77 to 90.
    h.spriteFrame = h.spriteFrame.offsetBy(20, 5);
    h.push({PetState::sit});

    QRect covered;
    // Joined first, so the test holds whether the renderer reports one rectangle or several.
    for (const QRect& rect : h.dirty) covered |= rect;
    EXPECT_EQ(covered, QRect(95, 77, 30, 13));
}

}  // namespace
}  // namespace pelto::testing
