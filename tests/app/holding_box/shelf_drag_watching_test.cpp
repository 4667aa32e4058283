/*
 * Follows the box through drags that begin elsewhere on the desktop. Motion and release reach the
 * controller through the fixture's monitor; a drag offering files brings the box beside the
 * pointer, and its end starts a short settling before the box hides or glides home. The tests step
 * virtual time across each of these stages, and also cover drags that overlap, lose their release
 * or end in a drop on the box.
 */
#include <gtest/gtest.h>

#include "tests/app/holding_box/shelf_fixture.hpp"

namespace pelto::holding_box::testing {
namespace {

using Item = Shelf::Item;

// The built-in box of the fixture's 100-point pet.
constexpr double kBoxWidth = 100;
constexpr double kBoxHeight = 80;

TEST_F(ShelfTest, AFileDragBringsTheBoxBesideThePointerOncePerDrag) {
    startDrag({"text/uri-list", "text/plain"}, Point{400, 500});
    EXPECT_TRUE(box->watcher().isDragging());
    EXPECT_TRUE(box->isPanelVisible());
    // The box starts 60 points right of the pointer and reaches three quarters of its height below
    // it: x = 400 + 60 = 460, y = 500 - 60 = 440.
    EXPECT_EQ(box->boxFrame(), (Rect{460, 500 - 0.75 * kBoxHeight, kBoxWidth, kBoxHeight}));
    EXPECT_EQ(caption(), "Drop here to keep for later");
    EXPECT_EQ(changes, 1);

    // However long the drag lasts, the box stays where it jumped to.
    dragTo(Point{700, 300});
    dragTo(Point{800, 200});
    EXPECT_DOUBLE_EQ(box->boxFrame().minX(), 460);
    EXPECT_EQ(changes, 1);
}

TEST_F(ShelfTest, TheBoxBesideThePointerStaysOnTheScreen) {
    struct Case {
        const char* name;
        Point pointer;
        Point boxOrigin;
    };
    // At the right edge 1230 + 60 + 100 = 1390 would pass 1280, so the box flips to 1230 - 160 =
    // 1070. Near the bottom 45 - 60 = -15 is raised to the dock's top at 40. Near the top 790 - 60
    // = 730 is lowered to 676, which leaves 44 points for the caption.
    const Case cases[] = {
        {"50 points from the right edge: to the left", Point{1230, 400}, Point{1230 - 60 - kBoxWidth, 340}},
        {"near the bottom: on the dock's top", Point{400, 45}, Point{460, 40}},
        {"near the top: the caption still fits", Point{400, 790}, Point{460, 800 - kBoxHeight - 44}},
        {"on another screen: within that one", Point{1500, 400}, Point{1560, 340}},
    };
    platform::ScreenInfo right;
    right.displayNumber = 12;
    right.frame = right.visibleFrame = Rect{1280, 0, 1280, 800};
    platform.fakeDesktop.screenList.push_back(right);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDrag({"text/uri-list"}, c.pointer);
        EXPECT_EQ(box->boxFrame().origin, c.boxOrigin);
        // The two screens together span 0 to 2560.
        EXPECT_TRUE(box->panelFrame().minX() >= 0 && box->panelFrame().maxX() <= 2560);
        release(c.pointer);
        // Lets the drag settle, so that the next case starts with the box hidden.
        advance(1);
    }
}

TEST_F(ShelfTest, TextAloneNeverMovesTheBox) {
    startDrag({"UTF8_STRING", "text/plain"}, Point{400, 500});
    EXPECT_FALSE(box->watcher().isDragging());
    EXPECT_FALSE(box->isPanelVisible());
    EXPECT_EQ(changes, 0);
}

TEST_F(ShelfTest, ThePasteboardIsLookedAtAtMostTenTimesASecond) {
    // Uses the fake mouse directly, because dragTo() would first let 0.2 seconds pass and hide the
    // limit.
    platform.fakeMouse.drag(Point{100, 100});  // a look: nothing new
    platform.fakeDrag.startDrag({"text/uri-list"});
    advance(0.05);
    platform.fakeMouse.drag(Point{400, 500});
    EXPECT_FALSE(box->isPanelVisible()) << "too soon after the last look";
    advance(0.06);
    // Same point as before: only the time since the last look has changed, now 0.05 + 0.06 = 0.11
    // seconds.
    platform.fakeMouse.drag(Point{400, 500});
    EXPECT_TRUE(box->isPanelVisible());
}

TEST_F(ShelfTest, AfterAFollowedDragTheBoxGoesAwayOrGlidesHome) {
    struct Case {
        const char* name;
        bool pinned;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {"empty and unpinned: hidden", false, {}},
        {"pinned: home", true, {}},
        {"filled: home", false, {fileA}},
    };
    const Rect homeBox{1050, 40, kBoxWidth, kBoxHeight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pins before depositing, since toggling a filled box would empty it.
        if (c.pinned) box->toggleHoldingBox();
        box->deposit(c.items);
        startDrag({"text/uri-list"}, Point{400, 500});
        ASSERT_TRUE(box->isPanelVisible());
        const Rect beside = box->panelFrame();
        release(Point{420, 480});
        EXPECT_FALSE(box->watcher().isDragging());
        // Together with the next step this puts the end of the settling between 0.55 and 0.65
        // seconds after the release.
        advance(0.55);
        EXPECT_EQ(box->panelFrame(), beside) << "it waits for a drop to land";
        EXPECT_EQ(caption(), "Drop here to keep for later");
        advance(0.1);
        EXPECT_FALSE(caption());
        // Either a pin or an item is enough to keep the box on show.
        const bool stays = c.pinned || !c.items.empty();
        EXPECT_EQ(box->isPanelVisible(), stays);
        if (stays) {
            EXPECT_NE(box->panelFrame(), beside) << "gliding";
            advance(0.35);
        }
        // Holds for the hidden box too: it is put back home, so its next showing does not start
        // beside an old pointer position.
        EXPECT_EQ(box->boxFrame(), homeBox);
        EXPECT_EQ(box->panelFrame(), (Rect{950, 40, 300, 124}));
        // One toggle resets both remaining cases, closing the pinned empty box and emptying the
        // filled one.
        if (box->isPanelVisible()) box->toggleHoldingBox();
    }
}

TEST_F(ShelfTest, ASecondDragSoonAfterTheFirstKeepsTheBoxBesideThePointer) {
    startDrag({"text/uri-list"}, Point{400, 500});
    release(Point{400, 500});
    advance(0.1);
    // Starts 0.1 + 0.2 = 0.3 seconds after the release, while the first drag is still settling.
    startDrag({"text/uri-list"}, Point{700, 300});
    ASSERT_TRUE(box->watcher().isDragging());
    const Rect beside = box->panelFrame();
    advance(1);  // well past the first drag's settling
    EXPECT_EQ(box->panelFrame(), beside) << "the first drag's settling sent the box home";
    EXPECT_EQ(caption(), "Drop here to keep for later");

    release(Point{700, 300});
    advance(0.7);
    EXPECT_FALSE(box->isPanelVisible()) << "the second drag settles in its turn";
}

TEST_F(ShelfTest, ADropBesideThePointerReportsHomeAndGlidesThere) {
    startDrag({"text/uri-list"}, Point{400, 500});
    emit box->view().deposited({fileA});
    EXPECT_FALSE(box->watcher().isDragging());
    // The report carries the middle of the home box, not the place of the drop at the pointer.
    EXPECT_EQ(deposits, std::vector<double>{1100});
    // The box's frame is its destination and changes at once, while the panel's frame shows the
    // glide in progress.
    EXPECT_EQ(box->boxFrame(), (Rect{1050, 40, kBoxWidth, kBoxHeight}));
    EXPECT_NE(box->panelFrame(), (Rect{950, 40, 300, 124})) << "not there at once";
    advance(0.4);
    EXPECT_EQ(box->panelFrame(), (Rect{950, 40, 300, 124}));
    // The release that follows the drop has no drag to settle.
    release(Point{400, 500});
    advance(1);
    EXPECT_TRUE(box->isPanelVisible());
}

TEST_F(ShelfTest, ANewTextDragEndsAFollowedDragWhoseReleaseWasMissed) {
    startDrag({"text/uri-list"}, Point{400, 500});
    ASSERT_TRUE(box->isPanelVisible());
    // No release comes in between. The new drag offers no files, so it ends the old one without
    // being followed itself.
    startDrag({"text/plain"}, Point{400, 500});
    EXPECT_FALSE(box->watcher().isDragging());
    EXPECT_FALSE(box->isPanelVisible());
    // One report for the box appearing and one for it going away.
    EXPECT_EQ(changes, 2);
}

TEST_F(ShelfTest, AfterStopWatchingDragsAreIgnoredButDropsStillWork) {
    box->stopWatching();
    EXPECT_FALSE(box->monitor);
    startDrag({"text/uri-list"}, Point{400, 500});
    EXPECT_FALSE(box->isPanelVisible());
    // Drops arrive through the view's own signal, which does not depend on the monitor.
    emit box->view().deposited({fileA});
    EXPECT_TRUE(box->isPanelVisible());
}

}  // namespace
}  // namespace pelto::holding_box::testing
