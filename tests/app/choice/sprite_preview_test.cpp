/*
 * Checks how SpritePreview picks a frame from the clock, when it keeps a timer, how large it asks
 * to be and how it draws enlarged pixels. Time is moved by hand through a ManualClock, which gives
 * the frame, and a ManualScheduler, which holds the wake-ups. The last test renders a real window
 * and reads its pixels back.
 */
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/choice/sprite_preview.hpp"

namespace pelto::choice {
namespace {

SpriteAnimation clipOf(std::size_t frames, double fps, int width = 4, int height = 4) {
    SpriteAnimation animation;
    std::vector<Image> images;
    for (std::size_t index = 0; index < frames; ++index) images.push_back(std::make_shared<const Bitmap>(width, height));
    animation.frames = ClipFrames(std::move(images));
    animation.fps = fps;
    return animation;
}

// The shift is a whole number of seconds, so it doesn't move the phase of the one-second clips
// used here.
double unixAt(double seconds) { return seconds + 978307200.0; }

// The frame comes from the shared clock and not from a count kept by each item, so two previews of
// the same clip stay in step.
TEST(SpritePreview, EightFramesAtEightFpsWrapEverySecond) {
    ManualClock clock(unixAt(5000));
    // Declared before the previews, the clock and scheduler are destroyed after them.
    ManualScheduler scheduler;
    SpritePreview preview;
    SpritePreview twin;
    for (SpritePreview* item : {&preview, &twin}) {
        item->setClock(clock);
        item->setAnimation(clipOf(8, 8));
    }
    std::vector<std::size_t> shown;
    for (int step = 0; step < 16; ++step) {
        shown.push_back(preview.frameIndex());
        EXPECT_EQ(twin.frameIndex(), preview.frameIndex());
        // The clock moves before the scheduler, so a wake-up already reads the new time. A step of
        // 0.125 s is one frame at 8 fps and exact in binary, so sixteen steps add no rounding
        // error.
        clock.advance(0.125);
        scheduler.advance(0.125);
    }
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_DOUBLE_EQ(scheduler.pending().front().interval, 0.125) << "it wakes at the clip's rate";
}

TEST(SpritePreview, AClipItCannotPlayDrawsNothingAndKeepsNoTimer) {
    ManualScheduler scheduler;
    SpritePreview preview;
    // No frames, a zero rate and a negative rate: none of them gives a frame duration to wait for.
    for (const SpriteAnimation& clip : {clipOf(0, 8), clipOf(3, 0), clipOf(3, -2)}) {
        preview.setAnimation(clip);
        EXPECT_FALSE(preview.isTicking());
        EXPECT_TRUE(scheduler.pending().empty());
    }
    preview.setAnimation(clipOf(3, 6));
    EXPECT_TRUE(preview.isTicking());
    // Here a timer is already running, and the unplayable clip has to stop it.
    preview.setAnimation(clipOf(0, 6));
    EXPECT_FALSE(preview.isTicking());
}

TEST(SpritePreview, AStillPreviewHoldsTheFirstFrameWithoutATimer) {
    ManualClock clock(unixAt(5000.5));
    ManualScheduler scheduler;
    SpritePreview preview;
    preview.setClock(clock);
    // From QML the clip arrives inside a QVariant that C++ made.
    preview.setSprite(QVariant::fromValue(clipOf(8, 8)));
    // Half a second into the cycle at 8 fps is frame 0.5 × 8 = 4, which makes the jump to frame 0
    // below visible.
    EXPECT_EQ(preview.frameIndex(), 4u);
    preview.setIsStill(true);
    EXPECT_EQ(preview.frameIndex(), 0u);
    EXPECT_FALSE(preview.isTicking());
    EXPECT_TRUE(scheduler.pending().empty());
    preview.setIsStill(false);
    EXPECT_TRUE(preview.isTicking());
    preview.setSprite(QVariant(42));  // not a clip: nothing to show
    // A value of the wrong type clears the earlier eight frames instead of leaving them on show.
    EXPECT_EQ(preview.animation().frames.size(), 0u);
}

TEST(SpritePreview, SizeIsTheFrameTimesTheScale) {
    SpritePreview preview;
    preview.setAnimation(clipOf(1, 8, 64, 64));
    preview.setPixelScale(3);
    EXPECT_EQ(QSizeF(preview.implicitWidth(), preview.implicitHeight()), QSizeF(192, 192));
    preview.setAnimation(clipOf(1, 8, 400, 300));
    preview.setPixelScale(0.5);
    EXPECT_EQ(QSizeF(preview.implicitWidth(), preview.implicitHeight()), QSizeF(200, 150));
}

TEST(SpritePreview, PixelArtKeepsHardEdgesOnScreen) {
    // One black and one white pixel, eight times enlarged, at a half-pixel position.
    Bitmap frame(2, 1);
    frame.bgra = {0, 0, 0, 255, 255, 255, 255, 255};
    SpriteAnimation clip;
    clip.frames = ClipFrames({frame.makeImage()});
    clip.fps = 1;

    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(40, 24);
    SpritePreview preview(window.contentItem());
    preview.setAnimation(clip);
    preview.setPixelScale(8);
    preview.setIsSmooth(false);
    preview.setSize(QSizeF(preview.implicitWidth(), preview.implicitHeight()));
    // The white pixel covers x from 16.5 to 24.5, so both its sides cut through the middle of a
    // screen pixel, where any blending would show as gray.
    preview.setPosition(QPointF(8.5, 8));
    window.show();
    const QImage grab = window.grabWindow();
    ASSERT_FALSE(grab.isNull());

    int whites = 0;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            const QRgb pixel = grab.pixel(x, y);
            const int gray = qGray(pixel);
            EXPECT_TRUE(gray == 0 || gray == 255) << "gray " << gray << " at " << x << "," << y;
            if (gray == 255) ++whites;
        }
    }
    // The enlarged white pixel must keep its full area of 64 in spite of the half-pixel shift. The
    // black one vanishes into the black window, so it adds nothing to the count.
    EXPECT_EQ(whites, 8 * 8);
}

}  // namespace
}  // namespace pelto::choice
