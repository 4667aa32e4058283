/*
 * Poses are pushed into a renderer in pairs, and the tests check whether the second one restarts
 * the clip, lets it run on or puts a lead-in clip before it. A tick between the two pushes moves
 * the clip to frame 1, so a later frame index of 0 proves a restart and 1 proves that the clip
 * went on. Random draws are scripted, which fixes the alternate that a pose picks. The lead-in
 * tests use the same push and tick steps to follow a transition or turn clip until the main clip
 * takes over.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/rendering/renderer_harness.hpp"

namespace pelto::testing {
namespace {

// The walk clip list has three clips: the main clip and two alternates. A
// scripted fraction of 0.5 draws the first alternate, 0.9 the second.
TEST(PetRendererRestart, FollowsTheKeyThePlainFlagAndTheFixedIndex) {
    // The script feeds the random draws in order, restarts describes the second pose alone, and
    // poseIndex is the clip shown after it.
    const struct {
        const char* name;
        std::vector<double> script;
        std::optional<int> fixedPose;
        TestPose first;
        bool stopsBetween;
        TestPose second;
        bool restarts;
        int poseIndex;
    } cases[] = {
        {"the same pose twice", {}, {}, {PetState::walk}, false, {PetState::walk}, false, 0},
        {"a replay bump", {}, {}, {PetState::walk}, false, {.state = PetState::walk, .replay = 1}, true, 0},
        {"repeats alone", {}, {}, {PetState::walk}, false, {.state = PetState::walk, .repeats = true}, true, 0},
        {"plain while an alternate shows", {0.5}, {},
         {.state = PetState::walk, .plain = false}, false, {PetState::walk}, true, 0},
        {"not plain while an alternate shows", {0.5}, {},
         {.state = PetState::walk, .plain = false}, false, {.state = PetState::walk, .plain = false}, false, 1},
        {"a replay bump draws another alternate", {0.5, 0.9}, {},
         {.state = PetState::walk, .plain = false}, false,
         {.state = PetState::walk, .plain = false, .replay = 1}, true, 2},
        {"a fixed index above 0 restarts every plain pose", {}, 1, {PetState::walk}, false, {PetState::walk}, true, 1},
        {"a fixed index past the end shows the last clip", {}, 5, {PetState::walk}, false, {PetState::walk}, true, 2},
        {"a fixed index past the end, not plain", {}, 5,
         {.state = PetState::walk, .plain = false}, false, {.state = PetState::walk, .plain = false}, false, 2},
        {"a negative fixed index shows the main clip", {}, -3, {PetState::walk}, false, {PetState::walk}, false, 0},
        {"the next pose after stop", {}, {}, {PetState::walk}, true, {PetState::walk}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RendererHarness h(Rng::scripted(c.script));
        // Set before the first push, so both poses see the same fixed index; 5 ends at clip 2, the
        // last of three, and -3 at clip 0.
        h.renderer.fixedPose = c.fixedPose;
        h.push(c.first);
        h.tick();
        ASSERT_EQ(h.renderer.frameIndex(), 1);
        if (c.stopsBetween) h.renderer.stop();
        h.push(c.second);

        EXPECT_EQ(h.renderer.frameIndex(), c.restarts ? 0 : 1);
        EXPECT_EQ(h.renderer.poseIndex(), c.poseIndex);
        // Catches an index that is reported correctly while the sprite shows another clip.
        EXPECT_TRUE(h.shows(h.clip(PetState::walk, static_cast<std::size_t>(c.poseIndex))));
        // The key holds state, repeats and replay but not the plain flag, so going from not plain
        // to plain restarts the clip although the key stays equal.
        const PetRenderer::Playing key{PetState::walk, c.second.repeats, c.second.replay};
        EXPECT_EQ(h.renderer.playing(), key);
        // Whether restarted or not, exactly one frame timer runs on.
        EXPECT_EQ(h.scheduler.pending().size(), 1u);
    }
}

TEST(PetRendererRestart, StoresTheKeyEvenWithoutClips) {
    RendererHarness h;
    // Taken away before the push, so the pose has no clip to show and yet must leave its key
    // behind.
    h.renderer.animations.reset();
    h.push({.state = PetState::walk, .replay = 4});

    EXPECT_EQ(h.renderer.playing(), (PetRenderer::Playing{PetState::walk, false, 4}));
    EXPECT_EQ(h.renderer.showing(), nullptr);
    EXPECT_TRUE(h.renderer.sprite().contents().isNull());
    EXPECT_FALSE(h.renderer.hasFrameTimer());
}

TEST(PetRendererLeadIn, ATransitionBeatsTheTurnAndThenTheMainClipStarts) {
    RendererHarness h;
    h.push({PetState::idle});
    h.tick();
    // State and direction change together, so both a transition and a turn would apply; the
    // transition wins.
    h.push({.state = PetState::walk, .facingRight = false});

    EXPECT_TRUE(h.shows(h.transitionIntoWalk()));
    // The new direction already holds during the lead-in and doesn't wait for the main clip.
    EXPECT_TRUE(h.renderer.sprite().isMirrored());
    EXPECT_FALSE(h.renderer.isFacingRight());
    h.tick();
    EXPECT_TRUE(h.shows(h.transitionIntoWalk()));
    EXPECT_EQ(h.renderer.frameIndex(), 1);
    h.tick();
    EXPECT_TRUE(h.shows(h.clip(PetState::walk)));
    EXPECT_EQ(h.renderer.frameIndex(), 0);
    // The walk's own rate from here on.
    ASSERT_EQ(h.scheduler.pending().size(), 1u);
    EXPECT_DOUBLE_EQ(h.scheduler.pending().front().interval, 0.1);
}

TEST(PetRendererLeadIn, ATurnOnTheSpotReplaysTheShownAlternateFromItsStart) {
    // One scripted draw is enough: after the turn the renderer returns to alternate 1 without
    // choosing again.
    RendererHarness h(Rng::scripted({0.5}));
    h.push({.state = PetState::walk, .plain = false});
    // Moves the alternate off its first frame, so that frame 0 after the turn means a replay.
    h.tick(2);
    // Direction is not part of the key, so a turn on the spot must leave it unchanged.
    const auto key = h.renderer.playing();
    h.push({.state = PetState::walk, .facingRight = false, .plain = false});

    EXPECT_TRUE(h.shows(h.turnClip()));
    EXPECT_EQ(h.renderer.frameIndex(), 0);
    h.tick(2);
    EXPECT_TRUE(h.shows(h.clip(PetState::walk, 1)));
    EXPECT_EQ(h.renderer.frameIndex(), 0);
    EXPECT_EQ(h.renderer.poseIndex(), 1);
    EXPECT_EQ(h.renderer.playing(), key);
}

TEST(PetRendererLeadIn, WithoutATurnClipForTheStateTheClipRunsOnMirrored) {
    RendererHarness h;
    h.push({PetState::sleep});
    h.tick();
    h.push({.state = PetState::sleep, .facingRight = false});

    EXPECT_TRUE(h.shows(h.clip(PetState::sleep)));
    // Still frame 1: mirroring changes the sprite but doesn't restart the clip.
    EXPECT_EQ(h.renderer.frameIndex(), 1);
    EXPECT_TRUE(h.renderer.sprite().isMirrored());
}

TEST(PetRendererLeadIn, NoneAfterStopOrWithTransitionsSwitchedOff) {
    {
        SCOPED_TRACE("after stop");
        RendererHarness h;
        h.push({PetState::walk});
        h.renderer.stop();
        // The same turn without the stop would bring the turn clip first.
        h.push({.state = PetState::walk, .facingRight = false});
        EXPECT_TRUE(h.shows(h.clip(PetState::walk)));
        EXPECT_EQ(h.renderer.frameIndex(), 0);
    }
    {
        SCOPED_TRACE("transitions off");
        RendererHarness h;
        h.renderer.playsTransitions = false;
        h.push({PetState::idle});
        h.push({.state = PetState::walk, .facingRight = false});
        EXPECT_TRUE(h.shows(h.clip(PetState::walk)));
        h.tick();
        // Turning back to the right keeps the key, so the clip stays at frame 1 and just loses its
        // mirroring.
        h.push({PetState::walk});
        EXPECT_TRUE(h.shows(h.clip(PetState::walk)));
        EXPECT_EQ(h.renderer.frameIndex(), 1);
        EXPECT_FALSE(h.renderer.sprite().isMirrored());
    }
}

TEST(PetRendererLeadIn, PlaysOnceThoughMarkedLoopingAndKeepsTheEffectHidden) {
    RendererHarness h;
    h.push({PetState::react});
    ASSERT_FALSE(h.renderer.effect().isHidden());
    h.push({.state = PetState::react, .facingRight = false});

    // Makes sure the fixture really marks the turn clip as looping; otherwise its end after two
    // ticks would prove nothing.
    ASSERT_TRUE(h.turnClip().loop);
    EXPECT_TRUE(h.shows(h.turnClip()));
    EXPECT_TRUE(h.renderer.effect().isHidden());
    h.tick();
    EXPECT_TRUE(h.renderer.effect().isHidden());
    h.tick();
    EXPECT_TRUE(h.shows(h.clip(PetState::react)));
    EXPECT_EQ(h.renderer.frameIndex(), 0);
    EXPECT_FALSE(h.renderer.effect().isHidden());
}

}  // namespace
}  // namespace pelto::testing
