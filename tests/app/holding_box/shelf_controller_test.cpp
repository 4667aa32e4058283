/*
 * Drives the holding box through deposits, toggles and the signals of its view, then checks the
 * resulting shelf, panel, caption and counted reports. The fixture's virtual clock makes caption
 * lifetimes exact: a test steps to just before the expected end and then just past it. Placement
 * is checked in points with y up from the screen's bottom, while the view and the native window
 * count y down. Several tests loop over cases on one box, so each pass has to leave it closed and
 * empty for the next.
 */
#include <gtest/gtest.h>

#include "tests/app/holding_box/shelf_fixture.hpp"

namespace pelto::holding_box::testing {
namespace {

using Item = Shelf::Item;

constexpr const char* kOpenCaption = "Drag files here to keep them for later";

TEST_F(ShelfTest, AFirstDepositIntroducesTheBoxOnceAndLaterOnesCountEverything) {
    box->deposit({fileA});
    EXPECT_TRUE(box->isPanelVisible());
    EXPECT_EQ(box->view().items(), std::vector<Item>{fileA});
    EXPECT_EQ(caption(), "Kept \u00B7 1 item. It waits in this corner.\nDrag it back out when you need it.");
    EXPECT_EQ(settings.boolean(ShelfController::kIntroducedKey), true);
    EXPECT_EQ(deposits, std::vector<double>{1100});
    EXPECT_EQ(changes, 1);
    // Brackets the end of the introduction between 7.9 and 8.1 seconds. The shorter caption
    // further down is bracketed the same way, between 2.4 and 2.6.
    advance(7.9);
    EXPECT_TRUE(caption());
    advance(0.2);
    EXPECT_FALSE(caption());

    // fileA is already kept, so these three items add two: the count is 3, and fileA holds its
    // first place.
    box->deposit({linkB, fileA, textC});
    EXPECT_EQ(caption(), "Kept \u00B7 3 items");
    EXPECT_EQ(box->shelf().items, (std::vector<Item>{fileA, linkB, textC}));
    advance(2.4);
    EXPECT_TRUE(caption());
    advance(0.2);
    EXPECT_FALSE(caption());

    // Nothing new: no caption, no report, no visit.
    for (const std::vector<Item>& repeat : {std::vector<Item>{textC, fileA}, std::vector<Item>{}}) {
        // Both counters stay at 2, one for each of the two earlier deposits that brought something
        // new.
        box->deposit(repeat);
        EXPECT_FALSE(caption());
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(deposits.size(), 2u);
    }
}

TEST_F(ShelfTest, TheBoxStandsOnItsFloorAndKeepsItsPanelOnScreen) {
    struct Case {
        const char* name;
        ShelfController::Placement home;
        Rect box;
        Rect panel;
    };
    // The panel is centred on the box and then pushed onto the screen. Near the right edge the box
    // starts at 1240 - 50 = 1190; a centred panel would span 1090 to 1390, so it moves left to
    // 1280 - 300 = 980. For the small pet it would start at 30 - 150 = -120 and is held at 0. On
    // the narrow screen the panel cannot fit, and its left edge wins.
    const Case cases[] = {
        // The built-in box for a 100-point pet is 100 x 80, its view 300 x 124.
        {"at home", {Point{1100, 40}, Rect{0, 0, 1280, 800}, 100, ""}, Rect{1050, 40, 100, 80},
         Rect{950, 40, 300, 124}},
        {"near the right edge", {Point{1240, 40}, Rect{0, 0, 1280, 800}, 100, ""}, Rect{1190, 40, 100, 80},
         Rect{980, 40, 300, 124}},
        {"a small pet still gets a 60-point box", {Point{30, 40}, Rect{0, 0, 1280, 800}, 20, ""},
         Rect{0, 40, 60, 48}, Rect{0, 40, 300, 92}},
        {"a screen narrower than the panel", {Point{100, 0}, Rect{0, 0, 200, 800}, 100, ""}, Rect{50, 0, 100, 80},
         Rect{0, 0, 300, 124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box's home callback reads this member when called, so the new home takes effect at
        // the next reposition.
        home = c.home;
        box->reposition(false);
        EXPECT_EQ(box->boxFrame(), c.box);
        EXPECT_EQ(box->panelFrame(), c.panel);
        // The view knows the box by its offset within the panel. At home that is 1050 - 950 = 100,
        // and the top lies at 124 - 80 = 44, since the view counts downwards.
        EXPECT_DOUBLE_EQ(box->view().boxMinX(), c.box.minX() - c.panel.minX());
        EXPECT_EQ(box->view().boxRect(), QRectF(c.box.minX() - c.panel.minX(), c.panel.height() - c.box.height(),
                                                c.box.width(), c.box.height()));
    }
    // The panel goes to root coordinates: y down from the primary's top.
    EXPECT_EQ(box->panel().geometry(), QRect(0, 800 - 124, 300, 124));
}

TEST_F(ShelfTest, APaintedBoxSinksIntoTheFloor) {
    home.style = "realistic";
    box->reposition(false);
    ASSERT_TRUE(box->view().hasBoxPicture()) << "the bundled style paints its box";
    const Rect frame = box->boxFrame();
    // The painted box stands 7 percent of its own height below the floor at 40, unlike the
    // built-in one, which stands exactly on it.
    EXPECT_NEAR(frame.minY(), 40 - 0.07 * frame.height(), 1e-9);
    EXPECT_DOUBLE_EQ(frame.midX(), 1100);
}

TEST_F(ShelfTest, WithoutAHomeTheBoxStandsInTheMainScreensCorner) {
    platform::ScreenInfo side;
    // Listed first on purpose: taking the first screen would put the floor point at 0 - 100 = -100
    // instead of the main screen's 1440 - 100 = 1340.
    side.frame = side.visibleFrame = Rect{-1000, 0, 1000, 700};
    platform::ScreenInfo main;
    main.frame = Rect{0, 0, 1440, 900};
    main.visibleFrame = Rect{0, 0, 1440, 875};
    platform.fakeDesktop.screenList = {side, main};
    box->home = [] { return std::nullopt; };
    const ShelfController::Placement placement = box->placement();
    EXPECT_EQ(placement.floor, (Point{1340, 0}));
    EXPECT_EQ(placement.screen, main.visibleFrame);
    EXPECT_EQ(placement.spriteHeight, 90);
    box->reposition(false);
    EXPECT_DOUBLE_EQ(box->boxFrame().midX(), 1340);
    EXPECT_DOUBLE_EQ(box->boxFrame().minY(), 0);

    // With no screen the same inset of 100 is taken from a right edge of 0, giving -100 rather
    // than a crash.
    platform.fakeDesktop.screenList.clear();
    EXPECT_EQ(box->placement().floor, (Point{-100, 0})) << "no screen: the zero rectangle";
}

TEST_F(ShelfTest, TogglingOpensAnEmptyBoxAndEmptiesAnOpenOne) {
    struct Case {
        const char* name;
        bool pinned;
        std::vector<Item> items;
        bool pinnedAfter;
    };
    const Case cases[] = {
        {"an empty, closed box opens", false, {}, true},
        {"an empty, open box closes", true, {}, false},
        {"a filled box empties and closes", false, {fileA, linkB}, false},
        {"a filled, open box empties and closes", true, {fileA}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the deposit: toggling opens an empty box but would empty a filled
        // one.
        if (c.pinned) box->toggleHoldingBox();
        box->deposit(c.items);
        // Outlasts even the eight-second introduction, so a caption seen below can only come from
        // the toggle.
        advance(10);
        const int before = changes;
        box->toggleHoldingBox();
        EXPECT_EQ(box->isPinned(), c.pinnedAfter);
        EXPECT_TRUE(box->shelf().items.empty());
        EXPECT_EQ(box->isPanelVisible(), c.pinnedAfter);
        EXPECT_EQ(changes, before + 1);
        EXPECT_EQ(caption(), c.pinnedAfter ? std::optional<std::string>(kOpenCaption) : std::nullopt);
        // The opening caption ends between 4.9 and 5.1 seconds, while the box itself stays pinned.
        advance(4.9);
        EXPECT_EQ(caption().has_value(), c.pinnedAfter);
        advance(0.2);
        EXPECT_FALSE(caption());
        // Closes the box so that the next case starts unpinned.
        if (box->isPinned()) box->toggleHoldingBox();
    }
}

TEST_F(ShelfTest, TogglingDuringAFollowedDragNeverPins) {
    startDrag({"text/uri-list"}, Point{400, 400});
    ASSERT_TRUE(box->watcher().isDragging());
    // A copy is needed, since caption() returns a reference into the view and would otherwise be
    // compared with itself.
    const std::optional<std::string> following = caption();
    box->toggleHoldingBox();
    EXPECT_FALSE(box->isPinned());
    EXPECT_TRUE(box->isPanelVisible()) << "it still shows for the drag";
    EXPECT_EQ(caption(), following);
}

TEST_F(ShelfTest, TakingOutTheLastItemClosesOnlyAnUnpinnedBox) {
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned" : "unpinned");
        if (pinned) box->toggleHoldingBox();
        box->deposit({fileA, linkB});
        // Raises the view's signal directly, as if the item had been dragged out; the controller
        // must then update its shelf.
        emit box->view().takenOut({fileA});
        EXPECT_EQ(box->shelf().items, std::vector<Item>{linkB});
        EXPECT_TRUE(box->isPanelVisible());
        const int before = changes;
        emit box->view().takenOut({linkB});
        EXPECT_EQ(changes, before + 1);
        EXPECT_TRUE(box->shelf().items.empty());
        EXPECT_EQ(box->isPinned(), pinned);
        // The pin alone decides here: the shelf is empty in both passes.
        EXPECT_EQ(box->isPanelVisible(), pinned);
        if (pinned) box->toggleHoldingBox();
    }
}

TEST_F(ShelfTest, TheViewsHideBoxClosesAnOpenEmptyBox) {
    box->toggleHoldingBox();
    emit box->view().dismissed();
    EXPECT_FALSE(box->isPinned());
    EXPECT_FALSE(box->isPanelVisible());
}

TEST_F(ShelfTest, HideBoxWhileAFollowedDragSettlesHidesRatherThanPins) {
    startDrag({"text/uri-list"}, Point{400, 500});
    release(Point{400, 500});
    ASSERT_TRUE(box->isPanelVisible()) << "waiting for a drop to land";
    emit box->view().dismissed();
    EXPECT_FALSE(box->isPinned());
    EXPECT_FALSE(box->isPanelVisible());
    // Runs past the settling that the release started, which must not bring the panel back.
    advance(1);
    EXPECT_FALSE(box->isPanelVisible());
}

TEST_F(ShelfTest, ShowingThePanelPutsItOnEveryDesktop) {
    box->toggleHoldingBox();
    ASSERT_EQ(windows.prepared.size(), 1u);
    EXPECT_EQ(windows.prepared.front(), box->panel().winId());
    EXPECT_EQ(windows.placed.size(), 1u);
    // This toggle hides the panel and the next shows it again, so the window is placed a second
    // time but not prepared again.
    box->toggleHoldingBox();
    box->toggleHoldingBox();
    EXPECT_EQ(windows.prepared.size(), 1u) << "the hints are written once";
    EXPECT_EQ(windows.placed.size(), 2u);
}

}  // namespace
}  // namespace pelto::holding_box::testing
