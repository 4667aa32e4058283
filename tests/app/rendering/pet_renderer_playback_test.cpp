/*
 * Checks how clips advance over time: frame order, looping, the timer's life and the react effect
 * that runs beside the clip. A manual scheduler stands in for real time, so a test fires ticks
 * itself and then reads the frame index and the pending timers. A pushed pose starts a clip, ticks
 * step it, and the timer must go when the clip ends, the renderer stops or it is destroyed.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/rendering/renderer_harness.hpp"

namespace pelto::testing {
namespace {

// The shown frame at the push and after each of `ticks` ticks.
std::vector<int> framesOver(RendererHarness& h, int ticks) {
    std::vector<int> frames{h.renderer.frameIndex()};
    for (int i = 0; i < ticks; ++i) {
        // With nothing pending this fires nothing, so a stopped clip simply repeats its last index
        // in the list.
        h.scheduler.fireNext();
        frames.push_back(h.renderer.frameIndex());
    }
    return frames;
}

TEST(PetRendererPlayback, LoopsFromTheLoopStartOrStopsOnTheLastFrame) {
    const struct {
        const char* name;
        TestPose pose;
        std::vector<int> frames;
        bool timerRunsOn;
    } cases[] = {
        {"a looping clip returns to its loop start", {PetState::idle}, {0, 1, 2, 1, 2, 1}, true},
        {"a clip that does not loop stops on its last frame", {PetState::react}, {0, 1, 2, 3, 3, 3}, false},
        {"repeats loop a clip that is not marked looping", {.state = PetState::react, .repeats = true},
         {0, 1, 2, 3, 0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RendererHarness h;
        h.push(c.pose);
        EXPECT_EQ(framesOver(h, 5), c.frames);
        EXPECT_EQ(h.renderer.hasFrameTimer(), c.timerRunsOn);
        EXPECT_EQ(h.scheduler.nextDueTime().has_value(), c.timerRunsOn);
    }
}

TEST(PetRendererPlayback, AOneFrameClipStartsNoTimer) {
    RendererHarness h;
    // Walking first leaves a running timer, which the one-frame clip must cancel as well as not
    // replace.
    h.push({PetState::walk});
    h.push({PetState::sit});

    EXPECT_TRUE(h.shows(h.clip(PetState::sit)));
    EXPECT_FALSE(h.renderer.hasFrameTimer());
    EXPECT_TRUE(h.scheduler.pending().empty());
}

TEST(PetRendererPlayback, TicksAtTheClipsRateAndARestartLeavesOneTimer) {
    RendererHarness h;
    h.push({PetState::walk});
    // A changed replay number restarts the same pose; a timer left over from any restart would add
    // to the pending list.
    for (int replay = 1; replay <= 5; ++replay) h.push({.state = PetState::walk, .replay = replay});

    ASSERT_EQ(h.scheduler.pending().size(), 1u);
    EXPECT_DOUBLE_EQ(h.scheduler.pending().front().interval, 1.0 / h.clip(PetState::walk).fps);
    // Three ticks fit in, as at 0.1, 0.2 and 0.3 s, and the end falls between ticks so that
    // rounding cannot decide the result.
    h.scheduler.advance(0.35);
    EXPECT_EQ(h.renderer.frameIndex(), 3);
}

TEST(PetRendererPlayback, TheReactEffectFollowsTheReactClipAndHoldsItsLastFrame) {
    RendererHarness h;
    h.push({PetState::react});
    const auto effectColor = [&] { return h.renderer.effect().contents().pixelColor(0, 0); };

    EXPECT_FALSE(h.renderer.effect().isHidden());
    EXPECT_EQ(effectColor(), QColor(255, 0, 0));
    h.tick();
    EXPECT_EQ(effectColor(), QColor(0, 255, 0));
    // The effect has run out of new frames by now, so it stays green while the clip goes on to
    // frame 3.
    h.tick(2);
    EXPECT_EQ(h.renderer.frameIndex(), 3);
    EXPECT_FALSE(h.renderer.effect().isHidden());
    EXPECT_EQ(effectColor(), QColor(0, 255, 0));
    // The clip ends: the last frame stays, the effect goes.
    h.tick();
    EXPECT_EQ(h.renderer.frameIndex(), 3);
    EXPECT_TRUE(h.renderer.effect().isHidden());
}

TEST(PetRendererPlayback, TheReactEffectStaysHiddenWhileRepeatingAndInOtherStates) {
    for (const TestPose& pose : {TestPose{.state = PetState::react, .repeats = true}, TestPose{PetState::walk}}) {
        RendererHarness h;
        h.push(pose);
        h.tick();
        EXPECT_TRUE(h.renderer.effect().isHidden()) << toString(pose.state);
    }
}

TEST(PetRendererPlayback, NoTimerOutlivesTheRenderer) {
    // Declared before the renderer, which is never handed it, yet the renderer's timer appears in
    // its pending list.
    ManualScheduler scheduler;
    auto renderer = std::make_unique<PetRenderer>(Rng(1));
    renderer->animations = RendererHarness::pack().animations("tabby", std::nullopt);
    renderer->applyPose(PetState::walk, false, 0, true, std::nullopt, {95, 10, 10, 8}, {}, std::nullopt,
                        std::nullopt, true);
    ASSERT_EQ(scheduler.pending().size(), 1u);

    // Destroying the renderer while the scheduler lives on shows that its timer is cancelled, not
    // left to fire into a dead object.
    renderer.reset();
    EXPECT_TRUE(scheduler.pending().empty());
    EXPECT_FALSE(scheduler.fireNext());
}

TEST(PetRendererPlayback, StopEndsTheTimerAndTheSamePoseThenStartsAgain) {
    RendererHarness h;
    h.push({PetState::walk});
    h.tick(2);
    h.renderer.stop();
    EXPECT_FALSE(h.renderer.hasFrameTimer());
    // With nothing recorded as playing, the same pose counts as new and begins at frame 0 instead
    // of carrying on from frame 2.
    EXPECT_FALSE(h.renderer.playing().has_value());

    h.push({PetState::walk});
    EXPECT_EQ(h.renderer.frameIndex(), 0);
    EXPECT_TRUE(h.renderer.hasFrameTimer());
}

}  // namespace
}  // namespace pelto::testing
