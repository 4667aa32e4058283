/*
 * Checks how the stage's controller and its holding box work together: where the box's home is,
 * what a deposit makes the pet do, when the box moves to another screen and how the mouse monitor
 * drives it. The tests set up a fake desktop, drag and mouse, then act through the controller or
 * send the box's own signal, and read the pet's engine and the box's frames. Time passes through
 * explicit advances, so a test that needs an earlier reaction, drag or hiding to be over has to
 * advance the clock first.
 */
#include <gtest/gtest.h>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"

namespace pelto::stage {
namespace {

using testing::opaquePointOf;

using HoldingBox = testing::StillPetTest;

TEST_F(HoldingBox, HomeIsTheRightEndOfTheGroundWithTheFirstPetsSizeAndStyle) {
    const auto placement = controller->shelf().placement();
    // The expected home comes from the pet's own world, so the test holds whatever the height and
    // extent of the floor at the screen's right end.
    const Surface ground = pet->world.groundAt(pet->world.bounds.maxX());
    EXPECT_EQ(placement.floor, (Point{ground.xRange.upper, ground.y}));
    EXPECT_EQ(placement.screen, stage.screen.frame);
    EXPECT_EQ(placement.spriteHeight, pet->spriteSize().height);
    EXPECT_EQ(placement.style, pet->character().pack.manifest().style);

    controller->shelf().reposition(false);
    EXPECT_DOUBLE_EQ(controller->shelf().boxFrame().midX(), ground.xRange.upper);
    const Rect panel = controller->shelf().panelFrame();
    EXPECT_TRUE(panel.minX() >= stage.screen.frame.minX() && panel.maxX() <= stage.screen.frame.maxX());
    EXPECT_EQ(panel.minY(), controller->shelf().boxFrame().minY()) << "the caption's room is above the box";
    EXPECT_FALSE(controller->shelf().isPanelVisible());
}

TEST_F(HoldingBox, ADepositBringsTheFirstPetOverOrMakesItReactBesideTheBox) {
    const double width = pet->spriteSize().width;
    struct Case {
        // Names the case in the failure trace.
        const char* name;
        // The box's distance to the right of the pet, in sprite widths.
        double widths;
        // True when the pet reacts where it stands, false when it sets off walking. The cases at
        // 1.9 and 1.95 widths bracket the limit between the two.
        bool reacts;
    };
    const Case cases[] = {
        {"beside the box", 0.9, true},
        {"just within reach", 1.9, true},
        {"out of reach", 1.95, false},
        {"far away", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Six seconds let the last case's reaction or walk run before the next deposit. The pet
        // may have moved by then, so its position is read afresh for each deposit.
        stage.advance(6);
        const auto replay = pet->engine.pose().replay;
        emit controller->shelf().deposited(pet->engine.pose().position.x + c.widths * width);
        // A changed replay value shows that a reaction has started; the two checks together make
        // reacting and walking exclude each other.
        EXPECT_EQ(pet->engine.pose().replay != replay, c.reacts);
        EXPECT_EQ(pet->engine.isMoving(), !c.reacts);
    }
}

TEST_F(HoldingBox, ADepositIsIgnoredWhileThePetSleepsIsCarriedOrHidden) {
    // Three widths is out of reach by the test above, so an awake, free pet would walk there. A
    // missing walk therefore means the deposit was ignored.
    const double boxX = pet->engine.pose().position.x + 3 * pet->spriteSize().width;
    const auto ignored = [&] {
        const auto replay = pet->engine.pose().replay;
        emit controller->shelf().deposited(boxX);
        return pet->engine.pose().replay == replay && !pet->engine.strollGoal();
    };
    pet->engine.sleepNow(stage.clock.mediaSeconds());
    EXPECT_TRUE(ignored()) << "asleep";
    pet->engine.wake(stage.clock.mediaSeconds());
    stage.advance(5);

    // The grip must lie on an opaque pixel, since a press on a clear one would not take hold of
    // the pet.
    const Point grip = opaquePointOf(*pet);
    controller->mouseDown(grip);
    controller->mouseDragged(Point{grip.x + 20, grip.y + 20});
    ASSERT_TRUE(pet->engine.isDragged());
    EXPECT_TRUE(ignored()) << "carried";
    controller->mouseUp(1);
    stage.advance(5);

    controller->setHiddenByUser(true);
    EXPECT_TRUE(ignored()) << "hidden";
}

TEST_F(HoldingBox, ACrossingTakesAVisibleBoxHomeUnlessItFollowsADrag) {
    const platform::ScreenInfo right = stage.addRightScreen();
    holding_box::ShelfController& box = controller->shelf();
    enum class Shown { pinned, followingADrag, hidden };
    for (const Shown shown : {Shown::pinned, Shown::followingADrag, Shown::hidden}) {
        SCOPED_TRACE(static_cast<int>(shown));
        // Undoes the last round's crossing, so that each round starts with the stage on the left
        // screen.
        controller->move(stage.screen);
        if (shown == Shown::pinned) box.toggleHoldingBox();
        if (shown == Shown::followingADrag) {
            stage.platform.fakeDesktop.pointer = Point{600, 400};
            stage.platform.fakeDrag.startDrag({"text/uri-list"});
            stage.platform.fakeMouse.drag(Point{600, 400});
        }
        ASSERT_EQ(box.isPanelVisible(), shown != Shown::hidden);
        const Rect before = box.panelFrame();
        probe(*controller).cross(*pet, right);
        // A box following a drag belongs beside the pointer, so the crossing must leave it there;
        // a hidden one must keep its frame too.
        const bool moves = shown == Shown::pinned;
        if (shown != Shown::hidden) {
            // The point pairs the box's middle x with the screen's middle y, so the box's
            // horizontal place alone decides the answer.
            EXPECT_EQ(right.frame.contains(Point{box.boxFrame().midX(), right.frame.midY()}), moves);
        }
        EXPECT_EQ(box.panelFrame() == before, !moves);
        // Put the box away again.
        if (shown == Shown::pinned) box.toggleHoldingBox();
        if (shown == Shown::followingADrag) stage.platform.fakeMouse.release(Point{600, 400});
        stage.advance(1);
        ASSERT_FALSE(box.isPanelVisible());
    }
    // Moving the pets to a screen takes a visible box along too.
    box.toggleHoldingBox();
    // The last crossing left the stage on the right screen, so this move has to carry the open box
    // back to the left one.
    controller->move(stage.screen);
    EXPECT_TRUE(stage.screen.frame.contains(Point{box.boxFrame().midX(), stage.screen.frame.midY()}));
    box.toggleHoldingBox();
}

TEST_F(HoldingBox, TheGlobalMouseMonitorFeedsTheBoxUntilTheStageGoes) {
    auto& mouse = stage.platform.fakeMouse;
    ASSERT_TRUE(mouse.running);
    stage.platform.fakeDesktop.pointer = Point{300, 400};
    stage.platform.fakeDrag.startDrag({"text/uri-list"});
    mouse.drag(Point{300, 400});
    holding_box::ShelfController& box = controller->shelf();
    EXPECT_TRUE(box.watcher().isDragging());
    EXPECT_TRUE(box.isPanelVisible());
    // The box opens 60 points right of the pointer: 300 gives 360 here, and 500 gives 560 below.
    EXPECT_DOUBLE_EQ(box.boxFrame().minX(), 360) << "beside the pointer";
    // The release ends the drag at once, while the panel is given a second to go.
    mouse.release(Point{310, 390});
    EXPECT_FALSE(box.watcher().isDragging());
    stage.advance(1);
    EXPECT_FALSE(box.isPanelVisible());

    // A quick hand: the drag's types become known after its last motion. The
    // box comes to where the pointer rests without waiting for another.
    stage.advance(1);
    stage.platform.fakeDesktop.pointer = Point{500, 300};
    stage.platform.fakeDrag.startDrag({"text/uri-list"});
    EXPECT_TRUE(box.watcher().isDragging());
    EXPECT_TRUE(box.isPanelVisible());
    EXPECT_DOUBLE_EQ(box.boxFrame().minX(), 560) << "beside the resting pointer";
    mouse.release(Point{500, 300});
    stage.advance(1);

    // Hidden pets follow no drags: the monitor stops until they show again.
    controller->setHiddenByUser(true);
    EXPECT_FALSE(mouse.running);
    controller->setHiddenByUser(false);
    EXPECT_TRUE(mouse.running);

    controller.reset();
    EXPECT_FALSE(mouse.running);
    // Marks the fake monitor as running again by hand, so that the events below are sent as if it
    // had not stopped. They must not reach the destroyed box.
    mouse.running = true;
    stage.platform.fakeDrag.startDrag({"text/uri-list"});
    mouse.drag(Point{1, 1});  // no box left to call
}

}  // namespace
}  // namespace pelto::stage
