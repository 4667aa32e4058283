/*
 * Checks the link between the tray menu and the running application in both directions.
 * menuSnapshot() reads the model and the stage into the data the menu shows, and runMenuAction()
 * carries a chosen item back to them. Some tests build a real TrayMenu over live snapshots to see
 * that its titles follow the pets at the time it opens. The others call the two functions
 * directly, with and without a controller.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QMenu>

#include "app/shell/tray_menu.hpp"
#include "app/shell/tray_menu_binding.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/launch/launch_fixture.hpp"

namespace pelto::testing {
namespace {

using shell::MenuAction;

// An onboarded user with a valid cat, so that a launch starts a pet and gives the tests a
// controller.
const char* kSaved = R"({"hasOnboarded": true, "packID": "realistic-cats", "variantID": "grey"})";

// Without a pet the lists of commands and playthings are empty, but the shortcut is still shown,
// because the launch grabs it either way.
TEST(TrayMenuBinding, TheSnapshotReadsTheModelAndTheStage) {
    LaunchFixture before;
    before.launch();
    const auto empty = shell::menuSnapshot(*before.model);
    EXPECT_FALSE(empty.hasPet);
    EXPECT_TRUE(empty.availableCommands.empty());
    EXPECT_TRUE(empty.playthings.empty());
    EXPECT_EQ(empty.visibilityShortcut, "Ctrl+Alt+Super+H");

    LaunchFixture running(kSaved);
    // The name is set before the launch and holds an ampersand, which the snapshot must pass on
    // unchanged.
    running.model->preferences().setPetName("Tom & Jerry");
    running.launch();
    const auto snapshot = shell::menuSnapshot(*running.model);
    EXPECT_TRUE(snapshot.hasPet);
    EXPECT_TRUE(snapshot.isCat);
    EXPECT_FALSE(snapshot.isDog);
    EXPECT_EQ(snapshot.menuHeader, "Tom & Jerry \u00B7 Today");
    // The commands must be the controller's own. The check for a non-empty list keeps two empty
    // lists from passing as equal.
    EXPECT_EQ(snapshot.availableCommands, running.controller()->availableCommands());
    EXPECT_FALSE(snapshot.availableCommands.empty());
}

TEST(TrayMenuBinding, ActionsReachTheModelAndTheStage) {
    LaunchFixture fixture(kSaved);
    fixture.launch();
    int quits = 0;
    const auto run = [&](const shell::TrayMenuAction& action) {
        // Quitting is handed to the caller's callback, so the test can count it without ending the
        // process.
        shell::runMenuAction(*fixture.model, action, [&] { ++quits; });
    };
    run(MenuAction::toggleHidden);
    EXPECT_TRUE(fixture.model->status().isHidden());
    run(MenuAction::toggleHidden);
    EXPECT_FALSE(fixture.model->status().isHidden());
    run(MenuAction::togglePause);
    EXPECT_TRUE(fixture.model->status().isPaused());
    run(MenuAction::toggleHidden);  // shows again and ends the pause
    EXPECT_FALSE(fixture.model->status().isPaused());
    EXPECT_FALSE(fixture.model->status().isHidden());

    for (const auto& [action, id] : {std::pair{MenuAction::openSettings, "settings"},
                                     std::pair{MenuAction::openAbout, "about"},
                                     std::pair{MenuAction::openPicker, "picker"}}) {
        run(action);
        // Stops the test before the pointer is used below if the window was not made.
        ASSERT_TRUE(fixture.window(id)) << id;
        EXPECT_TRUE(fixture.window(id)->isVisible()) << id;
    }
    run(MenuAction::quit);
    // Exactly one also shows that none of the earlier actions called the quit callback.
    EXPECT_EQ(quits, 1);
}

// The title of the sleep item in the Commands submenu, as the menu shows it
// once it is opened.
QString sleepItemAtOpening(shell::TrayMenu& menu) {
    // Stands in for the user opening the menu. The titles are brought up to date on this signal,
    // so nothing has to appear on a screen.
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
        // Only an entry with a submenu can be the one looked for.
        if (!action->menu() || action->text() != "Commands") continue;
        for (QAction* item : action->menu()->actions()) {
            if (item->text() == "Wake Up" || item->text() == "Put to Sleep") return item->text();
        }
    }
    // A null string equals neither title, so a missing item fails the caller's comparison.
    return {};
}

TEST(TrayMenuBinding, TheMenuFollowsASleepingCatWhenItOpens) {
    LaunchFixture fixture(kSaved);
    fixture.launch();
    stage::PetController& pets = *fixture.controller();
    // The snapshot is taken through the callback, so the menu sees the model as it is at each
    // opening. The action callback is empty because the test runs its actions directly.
    shell::TrayMenu menu([&] { return shell::menuSnapshot(*fixture.model); }, [](const shell::TrayMenuAction&) {});
    EXPECT_EQ(sleepItemAtOpening(menu), "Put to Sleep");

    shell::runMenuAction(*fixture.model, MenuAction::toggleSleep, [] {});
    // Gives the cat a second of stage time to carry out the command before its state is read.
    fixture.stage.advance(1);
    ASSERT_TRUE(pets.currentStatus().isAsleep);
    EXPECT_EQ(sleepItemAtOpening(menu), "Wake Up");

    shell::runMenuAction(*fixture.model, MenuAction::toggleSleep, [] {});
    fixture.stage.advance(1);
    EXPECT_EQ(sleepItemAtOpening(menu), "Put to Sleep");
}

// The title has to come from the cat's present state and not from the last command, since here the
// cat falls asleep with no command given.
TEST(TrayMenuBinding, ACatThatDozesOffByItselfOffersWakeUpAtTheNextOpening) {
    struct Case {
        const char* what;
        // Prepares the fixture and the pet so that sleep follows from the passing of time alone.
        std::function<void(LaunchFixture&, stage::Pet&)> letDoze;
    };
    const Case cases[] = {
        {"a nap",
         [](LaunchFixture&, stage::Pet& pet) {
             // With random actions disabled, the nap weight set here is what sends the cat to
             // sleep.
             pet.adjustSetup([](EngineSetup& setup) {
                 setup.config.disableRandomActions();
                 setup.config.napWeight = 1.5;  // the weight at this hour of the night
             });
         }},
        {"the user away",
         [](LaunchFixture& fixture, stage::Pet& pet) {
             // Random actions are off and no nap weight is given, so the long idle time is what
             // brings on the sleep.
             pet.adjustSetup([](EngineSetup& setup) { setup.config.disableRandomActions(); });
             fixture.stage.desktop().idle = 100000;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchFixture fixture(kSaved);
        fixture.launch();
        shell::TrayMenu menu([&] { return shell::menuSnapshot(*fixture.model); }, [](const shell::TrayMenuAction&) {});
        stage::Pet& pet = *probe(*fixture.controller()).pets().front();
        c.letDoze(fixture, pet);
        EXPECT_EQ(sleepItemAtOpening(menu), "Put to Sleep");
        // Steps one second at a time and stops at the first slumbering state, so the wake-up below
        // meets a cat that has just fallen asleep. The limit of 900 steps ends the loop if it does
        // not.
        for (int second = 0; second < 900 && !isSlumber(pet.engine.pose().state); ++second) fixture.stage.advance(1);
        ASSERT_TRUE(isSlumber(pet.engine.pose().state)) << "the cat never curled up";
        EXPECT_EQ(sleepItemAtOpening(menu), "Wake Up");

        shell::runMenuAction(*fixture.model, MenuAction::toggleSleep, [] {});
        // Read without advancing the clock: waking must begin with a stretch at once. A toggle
        // that went by the last command would have sent the cat to bed.
        EXPECT_EQ(pet.engine.pose().state, PetState::stretch) << "woken, not sent to bed";
        EXPECT_EQ(sleepItemAtOpening(menu), "Put to Sleep");
    }
}

// One menu item does different things depending on the box, and its title says which: show it when
// hidden, hide it when open and empty, empty it when it holds something.
TEST(TrayMenuBinding, TheHoldingBoxItemOpensAndEmptiesTheBox) {
    LaunchFixture fixture(kSaved);
    fixture.launch();
    const auto toggle = [&] { shell::runMenuAction(*fixture.model, MenuAction::toggleHoldingBox, [] {}); };
    holding_box::ShelfController& box = fixture.controller()->shelf();
    EXPECT_EQ(fixture.model->status().holdingBoxTitle(), "Show Holding Box");
    toggle();
    EXPECT_TRUE(box.isPinned());
    EXPECT_TRUE(box.isPanelVisible());
    EXPECT_EQ(fixture.model->status().holdingBoxTitle(), "Hide Holding Box");
    // One item is enough to change the title to "Empty Holding Box (1)", and the next toggle both
    // clears the box and closes its panel.
    box.deposit({Shelf::Item::text("note")});
    EXPECT_EQ(fixture.model->status().holdingBoxTitle(), "Empty Holding Box (1)");
    toggle();
    EXPECT_FALSE(box.isPanelVisible());
    EXPECT_TRUE(box.shelf().items.empty());
    EXPECT_EQ(fixture.model->status().holdingBoxTitle(), "Show Holding Box");
}

TEST(TrayMenuBinding, EveryPetItemShowsHiddenPetsAgainSaveTheCallForABreak) {
    LaunchFixture fixture(kSaved);
    fixture.launch();
    for (const MenuAction item :
         {MenuAction::feed, MenuAction::comeHere, MenuAction::toggleSleep, MenuAction::giveTreat, MenuAction::speak,
          MenuAction::trick, MenuAction::climbWindow, MenuAction::rummageInTrash, MenuAction::callForBreak,
          MenuAction::playFetchOrLaser, MenuAction::playWithYarn, MenuAction::playWithFeather,
          MenuAction::surpriseMe}) {
        // Names the failing item by its number in the enum.
        SCOPED_TRACE(static_cast<int>(item));
        // The break call leaves the pets hidden, and toggling then would show them. The item after
        // it, playFetchOrLaser, therefore starts without a toggle.
        if (!fixture.model->status().isHidden()) shell::runMenuAction(*fixture.model, MenuAction::toggleHidden, [] {});
        ASSERT_TRUE(fixture.model->status().isHidden());
        shell::runMenuAction(*fixture.model, item, [] {});
        EXPECT_EQ(fixture.model->status().isHidden(), item == MenuAction::callForBreak);
    }
}

// The fixture is not launched, so there is no controller. The list mixes plain menu actions with a
// command and a plaything, as a tray action can carry any of these.
TEST(TrayMenuBinding, WithoutAStagePetActionsDoNothingButDoNotFail) {
    LaunchFixture fixture;
    for (const shell::TrayMenuAction action :
         {shell::TrayMenuAction{MenuAction::feed}, shell::TrayMenuAction{MenuAction::speak},
          shell::TrayMenuAction{MenuAction::toggleHidden}, shell::TrayMenuAction{MenuAction::comeHere},
          shell::TrayMenuAction{Command::sit}, shell::TrayMenuAction{Plaything::box},
          shell::TrayMenuAction{MenuAction::playWithYarn}, shell::TrayMenuAction{MenuAction::toggleHoldingBox}}) {
        shell::runMenuAction(*fixture.model, action, [] {});
    }
    // Hiding with no pets must not be remembered, or they would start out hidden later.
    EXPECT_FALSE(fixture.model->status().isHidden());
    EXPECT_FALSE(fixture.controller());
}

}  // namespace
}  // namespace pelto::testing
