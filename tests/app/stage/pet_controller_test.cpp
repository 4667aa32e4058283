/*
 * Runs the pet controller against a fake desktop and checks its life cycle, the pace of its beat,
 * its view of the windows, its hit testing and its moves between displays. A test prepares the
 * fixture, makes a controller and usually refreshes it, which shows the panel and starts the beat;
 * settings the constructor reads must be in place before that. After that, a beat run by hand
 * tests one step without the test moving the clock, while advancing the fixture lets scheduled
 * timers fire. Tests of the re-sense alone pass their own times to it. Engine state is written
 * directly where waiting for the behaviour to arise would leave the result to chance.
 */
#include "app/stage/pet_controller.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "app/stage/overlay_panel.hpp"
#include "core/packs/pack_error.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::stage {
namespace {

using testing::pointOver;
using testing::StageFixture;
using testing::StillPetTest;

// None and three are both refused as counts, with an invalid argument. A variant the pack does not
// have fails differently, with a pack error, even though the count is fine.
TEST(PetController, RefusesACharacterCountItCannotShow) {
    StageFixture stage;
    const PetCharacter cat = testing::character("realistic-cats", "ginger");
    EXPECT_THROW(PetController({}, PetTuning{}, stage.screen, stage.services()), std::invalid_argument);
    EXPECT_THROW(PetController({cat, cat, cat}, PetTuning{}, stage.screen, stage.services()), std::invalid_argument);
    const PetCharacter unknown{cat.pack, "no-such-variant", std::nullopt};
    EXPECT_THROW(PetController({unknown}, PetTuning{}, stage.screen, stage.services()), PackError);
}

TEST(PetController, FirstRefreshShowsThePanelRunsABeatAndPublishesOnce) {
    StageFixture stage;
    // In the morning, when no nap would change the status.
    stage.clock.setLocalTime(2026, 3, 7, 9);
    auto controller = stage.make();
    // Construction alone must neither show the panel nor schedule a beat; both wait for the first
    // refresh.
    EXPECT_FALSE(controller->panel().isOrderedFront());
    EXPECT_FALSE(probe(*controller).isBeatPending());
    controller->refresh();
    EXPECT_TRUE(controller->panel().isOrderedFront());
    EXPECT_TRUE(probe(*controller).isBeatPending());
    ASSERT_EQ(stage.published.size(), 1u);
    EXPECT_TRUE(stage.published[0].isShowing);
    EXPECT_EQ(stage.published[0].screenID, 11u);
    EXPECT_TRUE(stage.platform.watching);
    // The overlay covers the screen's whole frame, and clicks away from the pet
    // pass through it.
    EXPECT_EQ(controller->panel().frame(), stage.screen.frame);
    EXPECT_TRUE(controller->panel().ignoresMouseEvents(Point{5, 795}));
    ASSERT_FALSE(stage.overlay.prepared.empty());
    // Several beats fall within these three seconds, and each could publish. The count stays at
    // one because the status has not changed.
    stage.advance(3);
    EXPECT_EQ(stage.published.size(), 1u) << "an unchanged status is not published again";
}

TEST(PetController, ALockedSessionHidesTheStageAndLeavesNothingScheduled) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    // The first flag locks the session and the second puts the display to sleep, as the three
    // calls in this test use them.
    stage.platform.fakeSession.set(true, false);
    EXPECT_FALSE(controller->panel().isOrderedFront());
    EXPECT_FALSE(probe(*controller).isBeatPending());
    EXPECT_FALSE(stage.platform.watching) << "an inactive stage asks the layer for no polling";
    EXPECT_FALSE(stage.desktop().followingWindows) << "nor for the windows' events";
    EXPECT_FALSE(stage.published.back().isShowing);
    // An empty schedule covers the pets' animation timers as well as the beat, so a locked session
    // causes no wake-ups.
    EXPECT_TRUE(stage.scheduler.pending().empty());

    // Unlocking alone must bring back everything that locking stopped, without another refresh
    // from the test.
    stage.platform.fakeSession.set(false, false);
    EXPECT_TRUE(stage.desktop().followingWindows);
    EXPECT_TRUE(controller->panel().isOrderedFront());
    EXPECT_TRUE(probe(*controller).isBeatPending());
    EXPECT_TRUE(stage.published.back().isShowing);

    // A sleeping display stops the stage too, but the layer keeps looking, so
    // that the wake is noticed.
    stage.platform.fakeSession.set(false, true);
    EXPECT_FALSE(probe(*controller).isBeatPending());
    EXPECT_TRUE(stage.platform.watching);
}

TEST(PetController, BehindAFullScreenWindowThePanelIsOutButTheBeatGoesOnOnceASecond) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    // Full-screen state is kept by display number, and 11 is the number of the fixture's screen.
    stage.desktop().fullscreen[11] = true;
    stage.advance(1.5);  // the next re-sense
    EXPECT_TRUE(controller->isBehindFullscreen());
    EXPECT_FALSE(controller->panel().isOrderedFront());
    EXPECT_TRUE(probe(*controller).isBeatPending());
    // The beat slows to once a second but must not stop: it is what finds out that the full-screen
    // window has gone.
    EXPECT_DOUBLE_EQ(probe(*controller).lastInterval(), 1.0);
    EXPECT_TRUE(stage.desktop().followingWindows) << "the beat looks for the window's end";
    stage.desktop().fullscreen[11] = false;
    stage.advance(1.5);
    EXPECT_TRUE(controller->panel().isOrderedFront());
}

TEST(PetController, BeatIntervalFollowsThePointer) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("sleep");  // a still pet
    controller->refresh();
    const Rect sprite = probe(*controller).pets().front()->spriteRect();
    // Level with the sprite's middle, the pointer's distance from the pet is purely horizontal, so
    // the x values in the cases set it exactly.
    const double y = sprite.midY();
    struct Case {
        double x;
        double interval;
    };
    // Beside the sprite's right edge; the same spot twice is a resting pointer.
    // Asleep with the pointer away, only the user can wake the pet: a second.
    const Case cases[] = {{sprite.maxX() + 301, 1.0},      {sprite.maxX() + 299, 1.0 / 30}, {sprite.maxX() + 299, 0.1},
                          {sprite.maxX() + 298, 1.0 / 30}, {sprite.maxX() + 298, 0.1},      {sprite.maxX() + 301, 1.0}};
    // The order of the cases matters, because each beat compares the pointer with where the last
    // one found it. At 299 points the first beat sees motion and chooses 1/30 s; the second sees
    // the same spot and chooses 0.1 s. At 301 the pointer is too far away to count, so even its
    // motion from 298 leaves the interval at a second.
    for (const Case& c : cases) {
        stage.desktop().pointer = Point{c.x, y};
        probe(*controller).beatNow();
        EXPECT_DOUBLE_EQ(probe(*controller).lastInterval(), c.interval) << "pointer at x " << c.x;
    }
}

TEST(PetController, ASleepingPetWakesTheStageOnlyWithItsSnoreLetters) {
    // The letters tick 6 times a second; the frames at 3 a second and the beat
    // once a second fall due at the letters' instants, so they cost no wake-up
    // of their own.
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("sleep");
    // Puts the pointer in a far corner, so that it does not speed up the beat.
    stage.desktop().pointer = Point{5, 5};
    controller->refresh();
    // Stops between ticks: 2.37 is no multiple of a sixth of a second, so the timers are seen
    // while waiting for their next instants.
    stage.advance(2.37);
    const PetRenderer& renderer = probe(*controller).pets().front()->renderer();
    ASSERT_TRUE(renderer.hasSnoreTimer());
    ASSERT_TRUE(renderer.hasFrameTimer());
    ASSERT_DOUBLE_EQ(probe(*controller).lastInterval(), 1.0);
    const auto pending = stage.scheduler.pending();
    // One timer each for the snore letters, the frames and the beat.
    ASSERT_EQ(pending.size(), 3u);
    for (const auto& timer : pending) {
        EXPECT_TRUE(timer.inStep);
        // A due time on the common grid gives a whole number when multiplied by six: 2.5 s gives
        // 15 and 3 s gives 18. The tolerance takes up floating-point error.
        EXPECT_NEAR(timer.due * 6, std::round(timer.due * 6), 1e-6) << timer.interval;
    }

    controller->setHiddenByUser(true);
    EXPECT_TRUE(stage.scheduler.pending().empty()) << "a hidden stage leaves nothing to wake it";
}

TEST_F(StillPetTest, ARestingPetWithThePointerAwayBeatsWhenItsNextEventIsDue) {
    // At 400 points the pointer is beyond the 300-point reach, so the pet's own next event sets
    // the interval.
    stage.desktop().pointer = Point{pet->spriteRect().maxX() + 400, pet->spriteRect().midY()};
    struct Case {
        const char* what;
        double restsFor;
        double heartsFor;
        double interval;
    };
    // The interval is the time to the earliest event, at most one second. Hearts ending in 0.3 s
    // come before a rest ending in 0.8 s, and a rest of 30 s is cut to 1.0.
    const Case cases[] = {
        {"a rest ending soon", 0.4, 0, 0.4},
        {"hearts fading sooner", 0.8, 0.3, 0.3},
        {"a long rest", 30, 0, 1.0},
    };
    for (const Case& c : cases) {
        probe(*controller).beatNow();
        // Deadlines are counted from the engine's last advance. The clock stands still between the
        // two beats, so the second one finds the full remaining time.
        const double time = inside(pet->engine).lastAdvance;
        inside(pet->engine).activity = activity::Resting{time + c.restsFor};
        // Zero lies in the past and so means no hearts; it also clears what the case before set.
        inside(pet->engine).lovedUntil = c.heartsFor > 0 ? time + c.heartsFor : 0;
        probe(*controller).beatNow();
        EXPECT_NEAR(probe(*controller).lastInterval(), c.interval, 1e-6) << c.what;
    }
}

TEST_F(StillPetTest, AMovingRiddenOrDraggedPetBeatsThirtyTimesASecondWithThePointerAway) {
    stage.desktop().pointer = Point{pet->spriteRect().maxX() + 400, pet->spriteRect().midY()};
    struct Case {
        const char* what;
        std::function<void(BehaviorEngine&, double)> set;
    };
    // Each case changes one thing about a resting pet. The walk's goal lies 300 points away, so
    // that the pet is still on its way at the beat that is checked.
    const Case cases[] = {
        {"walking",
         [](BehaviorEngine& engine, double) {
             inside(engine).activity =
                 activity::Walking{Journey{engine.pose().position.x + 300, Gait::walk, arrival::Rest{}}};
         }},
        {"riding a window", [](BehaviorEngine& engine, double time) { inside(engine).ridesUntil = time + 5; }},
        {"dragged", [](BehaviorEngine& engine, double) { inside(engine).activity = activity::Dragged{}; }},
    };
    for (const Case& c : cases) {
        probe(*controller).beatNow();
        // A long rest first proves that the slow pace is in force, so the fast interval afterwards
        // can come from nothing but the case's change.
        inside(pet->engine).activity = activity::Resting{inside(pet->engine).lastAdvance + 30};
        probe(*controller).beatNow();
        ASSERT_DOUBLE_EQ(probe(*controller).lastInterval(), 1.0) << "at rest before " << c.what;
        c.set(pet->engine, inside(pet->engine).lastAdvance);
        probe(*controller).beatNow();
        EXPECT_DOUBLE_EQ(probe(*controller).lastInterval(), 1.0 / 30) << c.what;
        // The next round overwrites the activity but not the ride. Left at five seconds ahead, the
        // ride would keep the pet at the fast pace and fail the next round's check at rest.
        inside(pet->engine).ridesUntil = 0;
    }
}

TEST(PetController, ADockThatMovesIsSensedAtTheNextBeat) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    platform::DesktopWindow window;
    // The window is in the fake desktop from here on, but the controller learns of it at its next
    // re-sense.
    window.record = WindowRecord{0, 4242, 1.0, Rect{300, 200, 400, 300}};
    stage.desktop().windowList = {window};
    probe(*controller).beatNow();
    EXPECT_TRUE(probe(*controller).windows().empty()) << "re-sensed less than a second ago";
    // The changed dock is what forces the re-sense: the clock has not moved since the beat above,
    // which left the window unseen.
    stage.desktop().docks[11] = Rect{0, 100, 40, 600};  // now along the left side
    probe(*controller).beatNow();
    EXPECT_EQ(probe(*controller).windows().size(), 1u);
    EXPECT_EQ(probe(*controller).pets().front()->world.ground.size(), 1u) << "a side dock splits no floor";
}

TEST(PetController, AClosingWindowDropsAPetOnItAtOnceAndLeavesTheFloorAlone) {
    struct Case {
        const char* name;
        bool onTheWindow;
        bool fallsAtOnce;
    };
    // The second case guards against too much work: a closing window that carries no pet must not
    // cause a re-sense, so the old window list stays until the regular look.
    const Case cases[] = {{"on the window", true, true}, {"on the floor", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageFixture stage;
        platform::DesktopWindow window;
        // Window-server bounds: its top stands at y 500 of the global space.
        window.record = WindowRecord{0, 4242, 1.0, Rect{300, 300, 400, 200}};
        stage.desktop().windowList = {window};
        auto controller = stage.make();
        controller->refresh();
        Pet& pet = *probe(*controller).pets().front();
        // The window spans x 300 to 700 with its top at 500, so a drop at (500, 560) lands on it
        // from 60 points up. At x 900 there is only the floor below.
        pet.engine.drop(c.onTheWindow ? Point{500, 560} : Point{900, 40});
        // As after a throw: the stage beats at once on what the user did.
        probe(*controller).beatNow();
        // Half a second is enough for either fall to end, which the two assertions confirm before
        // the window closes.
        stage.advance(0.5);
        ASSERT_EQ(pet.engine.isOnPlatform(), c.onTheWindow);
        ASSERT_FALSE(pet.engine.isAirborne());

        // Removes the window and reports the event in one call. No beat is run and no time passes
        // before the checks, so the event itself must make the pet fall.
        stage.desktop().closeWindow(0);
        // Straight from the event, with no time for the once-a-second look.
        EXPECT_EQ(pet.engine.isAirborne(), c.fallsAtOnce);
        EXPECT_EQ(probe(*controller).windows().empty(), c.fallsAtOnce) << "re-sensed only for a pet up on a window";
    }
}

TEST(PetController, WindowsBelowTheSizeLimitStayOutOfTheWorldButCountForFullScreen) {
    StageFixture stage;
    // A screen 99 points wide lets one window cover it whole and still be under the limit of 100
    // points in width.
    stage.screen.frame = Rect{0, 0, 99, 800};
    stage.screen.visibleFrame = Rect{0, 40, 99, 760};
    stage.desktop().screenList = {stage.screen};
    stage.desktop().docks.clear();
    auto controller = stage.make();
    const auto windowOf = [](Rect bounds) {
        platform::DesktopWindow window;
        window.record = WindowRecord{0, 4242, std::nullopt, bounds};
        return window;
    };
    // Window-server bounds: y down from the primary screen's top.
    stage.desktop().windowList = {windowOf(Rect{0, 0, 99, 800})};
    // The times are passed in by hand a second apart, so that the second call is due for a
    // re-sense as well.
    probe(*controller).refreshWorld(2000);
    EXPECT_TRUE(probe(*controller).windows().empty());
    EXPECT_TRUE(controller->isBehindFullscreen());
    stage.desktop().windowList = {windowOf(Rect{0, 100, 100, 50})};
    probe(*controller).refreshWorld(2001);
    // The window is exactly at the limit in size and so is kept. Its y is turned to count up from
    // the bottom: 800 - 100 - 50 = 650.
    EXPECT_EQ(probe(*controller).windows(), (std::vector<Rect>{Rect{0, 650, 100, 50}}));
    EXPECT_FALSE(controller->isBehindFullscreen());
}

TEST(PetController, AReactionIsVoicedOnceAndAForcedRenderStaysSilent) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    EXPECT_TRUE(stage.sound.played.empty()) << "a new pet is silent";
    Pet& pet = *probe(*controller).pets().front();
    // The click only changes the engine's state; the sound comes with the beat that follows.
    pet.engine.click(stage.clock.mediaSeconds());
    probe(*controller).beatNow();
    ASSERT_EQ(stage.sound.played.size(), 1u);
    EXPECT_EQ(stage.sound.played[0].file, pet.character().pack.reactSoundPath());
    // Ends the sound before the next renders, so that the silence afterwards cannot be put down to
    // one still playing.
    stage.sound.finish(stage.sound.played[0].file);
    probe(*controller).render(true);
    probe(*controller).beatNow();
    EXPECT_EQ(stage.sound.played.size(), 1u);
}

TEST(PetController, OnlyOpaquePixelsTakeThePointerFacingEitherWay) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("sleep");
    controller->refresh();
    Pet& pet = *probe(*controller).pets().front();
    for (bool facingRight : {true, false}) {
        SCOPED_TRACE(facingRight ? "facing right" : "facing left");
        // Sets the facing in the engine; the forced render then brings the sprite in line before
        // the hit tests read it.
        inside(pet.engine).pose.facingRight = facingRight;
        probe(*controller).render(true);
        const SpriteAnimation& clip = *pet.renderer().showing();
        // The mask must be that of the frame now showing, since the opaque pixels differ from
        // frame to frame.
        const AlphaMask& mask = clip.masks[static_cast<std::size_t>(pet.renderer().frameIndex())];
        const Point opaque = testing::opaquePointOf(pet);
        const Point corner = pointOver(pet, 0, 0);  // the frame's corner is clear
        // Checks the premise on the real artwork: were the corner opaque, the tests for a clear
        // spot would prove nothing.
        ASSERT_FALSE(mask.opaque()[0]);
        EXPECT_EQ(controller->petUnder(opaque), &pet);
        EXPECT_EQ(controller->petUnder(corner), nullptr);

        controller->updateClickThrough(opaque);
        EXPECT_FALSE(controller->panel().ignoresMouseEvents(opaque));
        EXPECT_TRUE(controller->panel().ignoresMouseEvents(corner)) << "a transparent spot lets clicks through";
        EXPECT_TRUE(controller->panel().ignoresMouseEvents(Point{5, 795})) << "so does one far away";
        ASSERT_TRUE(stage.overlay.input.has_value());
        // The region sent to the window system must equal the panel's own, or presses would be
        // routed differently from what the panel answers.
        EXPECT_EQ(*stage.overlay.input, controller->panel().inputRegion()) << "the X server decides by the same";
    }
}

TEST(PetController, EveryPixelThatTakesThePointerHitsThePetAndNoOtherDoes) {
    // The X server hands the stage a press on any pixel of the input region;
    // the hit test must take exactly those, top and left edges included, at
    // whole and half-pixel places, either facing and either pixel ratio.
    for (const double ratio : {1.0, 2.0}) {
        StageFixture stage;
        // The ratio is set both on the screen handed to the controller and on the desktop's list,
        // so that the two agree when the controller is made.
        stage.screen.pixelRatio = ratio;
        stage.desktop().screenList.front().pixelRatio = ratio;
        auto controller = stage.make();
        controller->applyDebugState("sleep");
        controller->refresh();
        Pet& pet = *probe(*controller).pets().front();
        for (const Point offset : {Point{0, 0}, Point{0.5, 0.5}, Point{0.75, 0.25}}) {
            for (const bool facingRight : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "ratio " << ratio << ", offset " << offset.x << "," << offset.y
                                                  << (facingRight ? ", right" : ", left"));
                testing::standAt(pet, 300);
                // Added after the pet is placed, because placing it sets the position anew and
                // would lose the fraction.
                inside(pet.engine).pose.position = inside(pet.engine).pose.position + offset;
                inside(pet.engine).pose.facingRight = facingRight;
                probe(*controller).render(true);
                controller->updateClickThrough({});
                std::set<std::pair<int, int>> region;
                // The starting values lie outside any real pixel, so the first rectangle replaces
                // all four. The maxima are exclusive: a run at x 10 of width 3 covers 10, 11 and
                // 12 and gives a maxX of 13.
                int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
                for (const platform::PixelRect& r : controller->panel().inputRegion()) {
                    for (int py = r.y; py < r.y + r.height; ++py)
                        for (int px = r.x; px < r.x + r.width; ++px) region.emplace(px, py);
                    minX = std::min(minX, r.x), minY = std::min(minY, r.y);
                    maxX = std::max(maxX, r.x + r.width), maxY = std::max(maxY, r.y + r.height);
                }
                ASSERT_FALSE(region.empty());
                MouseView& view = controller->panel().mouseView();
                int wrong = 0;
                // Scans the region's bounding box with a margin of one pixel on every side, so
                // that a hit test reaching too far is caught as well. The upper bound is included
                // because maxY is already the first row past the region.
                for (int py = minY - 1; py <= maxY; ++py) {
                    for (int px = minX - 1; px <= maxX; ++px) {
                        const bool taken = region.count({px, py}) > 0;
                        // Converts the pixel's top-left corner, the place where a rounding error
                        // at an edge would show first.
                        const bool hit = controller->petUnder(view.toGlobal(QPointF(px, py))) == &pet;
                        // Counts every mismatch but reports the first five, so that a shift of the
                        // whole sprite does not flood the output.
                        if (taken != hit && ++wrong <= 5) ADD_FAILURE() << "pixel " << px << "," << py << " taken " << taken;
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

// A pixel that shows opaque in `shown` and clear in `other`, with its eight
// neighbours alike, so that rounding at the edges cannot blur the answer:
// (column, row from the top) as drawn, mirrored where asked.
std::optional<std::pair<int, int>> pixelOnlyIn(const AlphaMask& shown, bool shownMirrored, const AlphaMask& other,
                                               bool otherMirrored) {
    // Reads a mask by the column as drawn. In a mirrored mask 10 pixels wide, drawn column 2 is
    // stored column 7. Rows are stored from the top, one after another, and are the same either
    // way.
    const auto at = [](const AlphaMask& mask, bool mirrored, int column, int row) {
        const int c = mirrored ? mask.width() - 1 - column : column;
        return mask.opaque()[static_cast<std::size_t>(row * mask.width() + c)];
    };
    // Starts at 1 and stops one short of the last row, as the columns do, so that all eight
    // neighbours are inside. Both masks are read at the same places, so they must be of one size.
    for (int row = 1; row + 1 < shown.height(); ++row) {
        for (int column = 1; column + 1 < shown.width(); ++column) {
            bool only = true;
            // One failing pixel clears the flag and ends both loops, so a spot passes when all
            // nine pixels are opaque in the first mask and clear in the second.
            for (int dy = -1; dy <= 1 && only; ++dy)
                for (int dx = -1; dx <= 1 && only; ++dx)
                    only = at(shown, shownMirrored, column + dx, row + dy) &&
                           !at(other, otherMirrored, column + dx, row + dy);
            if (only) return std::pair{column, row};
        }
    }
    // No 3 by 3 block differs throughout, which is also the answer for a mask too small to hold
    // one. Callers must check before using the result.
    return std::nullopt;
}

TEST_F(StillPetTest, APressInTheLastPaintedRegionTakesThePetThatHasMovedOnSince) {
    probe(*controller).render(true);
    // Fixes the region while the pet is still at its first place; the test does not ask for it
    // again after the move.
    controller->updateClickThrough({});
    const Point painted = testing::opaquePointOf(*pet);
    // The pet moves on; the X server still routes by the region of the last paint.
    testing::standAt(*pet, inside(pet->engine).pose.position.x + 300);
    probe(*controller).render(true);
    // Shows that the pet's present place would not take this press, so what follows can only rest
    // on the region painted earlier.
    ASSERT_EQ(controller->petUnder(painted), nullptr);
    controller->mouseDown(painted);
    EXPECT_TRUE(controller->panel().holdsPointer()) << "the press is the pet's";
    controller->mouseUp(1);
    EXPECT_FALSE(controller->panel().holdsPointer());
}

TEST_F(StillPetTest, TheInputRegionFollowsEachPaintedFrameAndFacing) {
    // A paint brings the region up to date, as the overlay's own paints do.
    const auto paint = [this] {
        // Runs what is already queued first, then paints at once, so that the checks after it do
        // not depend on the event loop.
        QCoreApplication::processEvents();
        controller->panel().mouseView().repaint();
    };
    // Returns a copy of the mask, which the loop below relies on: it keeps the old frame's mask
    // while the renderer moves on.
    const auto shownMask = [this] {
        return pet->renderer().showing()->masks[static_cast<std::size_t>(pet->renderer().frameIndex())];
    };
    // The point over a pixel as drawn, whichever way the pet faces.
    const auto drawnPoint = [this](int column, int row) {
        // The helper takes the frame's stored column, so a drawn column is mirrored back while the
        // pet faces left: with a width of 10, drawn column 2 becomes 7.
        const int width = pet->renderer().showing()->masks.front().width();
        return pointOver(*pet, pet->engine.pose().facingRight ? column : width - 1 - column, row);
    };
    paint();
    const AlphaMask right = shownMask();
    // Compares the frame with its own mirror image to find a spot that is opaque facing right and
    // clear facing left.
    const auto turnedAway = pixelOnlyIn(right, false, right, true);
    ASSERT_TRUE(turnedAway) << "the cat's frame is not symmetric";
    const Point before = drawnPoint(turnedAway->first, turnedAway->second);
    EXPECT_FALSE(controller->panel().ignoresMouseEvents(before));

    inside(pet->engine).pose.facingRight = false;
    // An unforced render must be enough to show the turn, as it is all an ordinary beat asks for.
    probe(*controller).render(false);
    paint();
    EXPECT_TRUE(controller->panel().ignoresMouseEvents(before)) << "the pixel is clear once the pet faces left";
    // The reverse search: a spot that has become opaque through the turn must now take the
    // pointer, so the region has to grow as well as shrink.
    const auto mirrored = pixelOnlyIn(shownMask(), true, right, false);
    ASSERT_TRUE(mirrored);
    EXPECT_FALSE(controller->panel().ignoresMouseEvents(drawnPoint(mirrored->first, mirrored->second)));

    // The clip's next frame: the renderer's own timer, no beat in between.
    const SpriteAnimation& clip = *pet->renderer().showing();
    ASSERT_GE(clip.frames.size(), 2u) << "the idle clip should move";
    std::optional<std::pair<int, int>> moved;
    // Neighbouring frames may be too alike to hold such a spot, so the search goes on through the
    // clip, one frame at a time and at most once per frame.
    for (int step = 0; step < static_cast<int>(clip.frames.size()) && !moved; ++step) {
        const AlphaMask was = shownMask();
        const int frame = pet->renderer().frameIndex();
        // Advances in steps of 0.01 s until the frame changes. The limit of 500 steps, five
        // seconds, keeps a stalled animation from hanging the test.
        for (int tick = 0; tick < 500 && pet->renderer().frameIndex() == frame; ++tick) stage.advance(0.01);
        paint();
        // Both masks are read mirrored, because the pet still faces left.
        moved = pixelOnlyIn(shownMask(), true, was, true);
    }
    ASSERT_TRUE(moved) << "no two frames of the clip differ";
    EXPECT_FALSE(controller->panel().ignoresMouseEvents(drawnPoint(moved->first, moved->second)));

    // Taken right before a paint with nothing changed, so that any further write counts as
    // needless.
    const int writes = stage.overlay.inputWrites;
    paint();
    EXPECT_EQ(stage.overlay.inputWrites, writes) << "an unchanged region is not sent again";
}

TEST(PetController, WithoutACompositorTheWindowShowsOnlyThePetsOpaquePixels) {
    StageFixture stage;
    // Switched off before the controller is made, so that the window is shaped from the start.
    stage.overlay.compositor = false;
    auto controller = stage.make();
    controller->refresh();
    ASSERT_TRUE(stage.overlay.bounding.has_value());
    ASSERT_FALSE(stage.overlay.bounding->empty());
    const Rect sprite = probe(*controller).pets().front()->spriteRect();
    // The runs may reach one sprite's size beyond the sprite, which leaves room for what is drawn
    // around the pet but rules out the whole screen. Rows count down from the top of the 800-point
    // screen, so 800 less the sprite's maxY is its top row.
    for (const platform::PixelRect& run : *stage.overlay.bounding) {
        EXPECT_GE(run.x, sprite.minX() - sprite.width());
        EXPECT_LE(run.x + run.width, sprite.maxX() + sprite.width());
        EXPECT_GE(run.y, 800 - sprite.maxY() - sprite.height());
    }
    stage.overlay.switchCompositor(true);
    EXPECT_FALSE(stage.overlay.bounding.has_value()) << "with a compositor the whole window shows";
}

TEST(PetController, StartPositionFollowsDebugStartX) {
    struct Case {
        std::optional<std::string> text;
        double fraction;
    };
    // The text counts only if all of it reads as a finite number. Words, infinity, not-a-number,
    // trailing characters and empty text fall back to the middle, just like an absent value.
    const Case cases[] = {{std::nullopt, 0.5}, {"0.25", 0.25}, {"abc", 0.5}, {"inf", 0.5},
                          {"nan", 0.5},        {"0.25x", 0.5}, {"", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(absent)"));
        StageFixture stage;
        stage.debugStartX = c.text;
        auto controller = stage.make();
        const Pet& pet = *probe(*controller).pets().front();
        const World& world = pet.world;
        // The fraction is taken of the world's width: 0.25 of a world from 0 to 1280 gives x 320.
        // The check then clamps it to the ground there, since a floor piece may end before that x.
        const double x = world.bounds.minX() + world.bounds.width() * c.fraction;
        const Surface ground = world.groundAt(x);
        EXPECT_EQ(pet.engine.pose().position, (Point{clamped(x, ground.xRange), ground.y}));
    }
}

TEST(PetController, ANewWindowEdgeIsOfferedOnceAndNoneAgainFor45Seconds) {
    StageFixture stage;
    const auto windowOf = [](Rect bounds) {
        platform::DesktopWindow window;
        window.record = WindowRecord{0, 4242, 1.0, bounds};
        return window;
    };
    stage.desktop().windowList = {windowOf(Rect{300, 500, 500, 300})};
    auto controller = stage.make();
    controller->refresh();  // the first re-sense only records the edges of start-up
    // Minus infinity stands for no offer yet, so the 45-second pause cannot hold back the first
    // one.
    EXPECT_EQ(probe(*controller).investigatedAt(), -BehaviorEngine::infinity);
    // Moved: the same width is the same edge.
    stage.desktop().windowList = {windowOf(Rect{350, 450, 500, 350})};
    probe(*controller).refreshWorld(2001);
    EXPECT_EQ(probe(*controller).investigatedAt(), -BehaviorEngine::infinity);
    // A window 300 wide is an edge not recorded before, and the first one that is offered.
    stage.desktop().windowList.push_back(windowOf(Rect{900, 500, 300, 300}));
    probe(*controller).refreshWorld(2002);
    EXPECT_EQ(probe(*controller).investigatedAt(), 2002);
    stage.desktop().windowList.push_back(windowOf(Rect{100, 550, 150, 250}));
    // The third window is new too, but 2030 is just 28 seconds after the offer at 2002, so the
    // time of the last offer must stay as it is.
    probe(*controller).refreshWorld(2030);
    EXPECT_EQ(probe(*controller).investigatedAt(), 2002) << "within 45 s nothing more is offered";
}

TEST(PetController, ADisconnectedDisplayMovesThePetsAndItsReturnBringsThemBackWithoutACrossing) {
    StageFixture stage;
    platform::ScreenInfo right = stage.screen;
    right.name = "RIGHT";
    right.displayNumber = 12;
    right.frame = Rect{1280, 0, 1280, 800};
    right.visibleFrame = right.frame;
    // The controller starts on the right monitor, so that is the screen it has to remember once
    // the monitor is gone.
    stage.screen = right;
    const platform::ScreenInfo left = stage.desktop().screenList.front();
    stage.desktop().screenList = {left, right};
    auto controller = stage.make();
    int crossings = 0;
    QObject::connect(controller.get(), &PetController::crossed, [&] { ++crossings; });
    controller->applyDebugState("idle");
    controller->refresh();
    Pet& pet = *probe(*controller).pets().front();
    // A quarter of the way across: 320 of 1280 points into the right screen. The same share of the
    // left screen, which starts at 0, is x 320.
    testing::standAt(pet, 1280 + 320);

    stage.desktop().changeScreens({left});
    EXPECT_EQ(probe(*controller).screenID(), 11u);
    EXPECT_EQ(controller->panel().frame(), left.frame);
    EXPECT_EQ(stage.published.back().screenID, 11u);
    // Gives the pets time to settle on the new screen's floor before their place is read.
    stage.advance(3);
    EXPECT_TRUE(left.frame.contains(pet.engine.pose().position)) << "the pets came along";
    EXPECT_NEAR(pet.engine.pose().position.x, 320, 1) << "at the same share of the width";

    // The same monitor returns: the pets go back to it, and the stage never
    // reports a crossing, which would make the fallback the saved screen.
    stage.desktop().changeScreens({left, right});
    EXPECT_EQ(probe(*controller).screenID(), 12u);
    EXPECT_EQ(controller->panel().frame(), right.frame);
    stage.advance(3);
    EXPECT_TRUE(right.frame.contains(pet.engine.pose().position));
    EXPECT_EQ(probe(*controller).screenID(), 12u);
    // Counted over both moves. Display changes move the stage without the signal that a pet
    // walking across an edge would cause.
    EXPECT_EQ(crossings, 0);
}

}  // namespace
}  // namespace pelto::stage
