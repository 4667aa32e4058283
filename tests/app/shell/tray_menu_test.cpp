/*
 * Drives the tray menu and tray icon through their Qt objects, reading back entries by text and
 * triggering them by hand. The menu gets its state from a callback that returns a snapshot and
 * hands choices to a second callback. The tests hold the snapshot by reference, change it in
 * place, and then either emit aboutToShow, which rebuilds the entries, or call refreshStatus,
 * which touches just the status rows of an open menu. Replaced entries are deleted later by Qt, so
 * the tests deliver those deletions themselves before looking at what is left.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QSystemTrayIcon>

#include "app/shell/tray_icon.hpp"
#include "app/shell/tray_menu.hpp"

namespace pelto::shell {
namespace {

// Matches the whole title, so a plain entry with the same text is passed over and a missing
// submenu gives null.
QMenu* submenuOf(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->text() == title) return action->menu();
    }
    return nullptr;
}

// Matches by prefix because an entry's text may go on with an ellipsis or a tab and its keys, as
// in "Quit Pelto\tCtrl+Q". The first match in menu order wins, and null means there is none.
QAction* actionOf(const QMenu& menu, const QString& textStart) {
    for (QAction* action : menu.actions()) {
        if (action->text().startsWith(textStart)) return action;
    }
    return nullptr;
}

TEST(TrayMenu, RendersSectionsLinesAndShortcuts) {
    TrayMenuSnapshot snapshot;
    snapshot.hasPet = true;
    snapshot.menuHeader = "Tom & Jerry \u00B7 Today";
    snapshot.todaySummary = {"No playtime yet"};
    snapshot.holdingBoxTitle = "Show Holding Box";
    snapshot.visibilityShortcut = "Ctrl+Alt+Super+H";
    snapshot.hasCompanion = snapshot.catsInteract = true;
    std::vector<TrayMenuAction> chosen;
    // The first lambda captures the snapshot by reference and returns a copy, so a later change to
    // the local is what the menu reads the next time it asks.
    TrayMenu menu([&] { return snapshot; }, [&](const TrayMenuAction& a) { chosen.push_back(a); });

    const auto actions = menu.actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isSeparator());  // a section: a separator carrying the header
    EXPECT_EQ(actions[0]->text(), "Tom & Jerry \u00B7 Today");
    EXPECT_EQ(actions[1]->text(), "No playtime yet");
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isSeparator());

    QAction* hide = actionOf(menu, "Hide Pet");
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->text(), "Hide Pet\tCtrl+Alt+Super+H");
    EXPECT_TRUE(hide->shortcut().isEmpty());  // the global grab answers to these keys
    EXPECT_EQ(actionOf(menu, "Settings")->text(), "Settings\u2026\tCtrl+,");
    EXPECT_EQ(actionOf(menu, "Quit Pelto")->text(), "Quit Pelto\tCtrl+Q");
    EXPECT_FALSE(actionOf(menu, "Feed")->icon().isNull());

    QMenu* together = submenuOf(menu, "Together");
    ASSERT_NE(together, nullptr);
    // An exact count: adding or dropping an entry under Together has to be matched here.
    EXPECT_EQ(together->actions().size(), 26);
    // trigger() runs the entry's handler without opening the menu. Duet scenes and plain menu
    // actions arrive through the same callback, in the order they were triggered.
    actionOf(*together, "Playing tag")->trigger();
    actionOf(menu, "Feed")->trigger();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], TrayMenuAction(DuetScene::tag));
    EXPECT_EQ(chosen[1], TrayMenuAction(MenuAction::feed));
}

TEST(TrayMenu, DisabledSectionsAndRebuildsFollowTheModel) {
    TrayMenuSnapshot snapshot;
    snapshot.holdingBoxTitle = "Show Holding Box";
    TrayMenu menu([&] { return snapshot; }, [](const TrayMenuAction&) {});

    // The snapshot has no pet yet, so feeding and the whole Commands submenu are greyed out, while
    // changing the character stays possible.
    EXPECT_FALSE(actionOf(menu, "Feed")->isEnabled());
    QMenu* commands = submenuOf(menu, "Commands");
    ASSERT_NE(commands, nullptr);
    EXPECT_FALSE(commands->menuAction()->isEnabled());
    EXPECT_TRUE(actionOf(menu, "Change Character")->isEnabled());

    snapshot.hasPet = true;
    snapshot.isHidden = true;
    // Emitting the signal by hand rebuilds the entries from the changed snapshot without putting
    // the menu on screen.
    emit menu.aboutToShow();
    EXPECT_TRUE(actionOf(menu, "Feed")->isEnabled());
    EXPECT_NE(actionOf(menu, "Show Pet"), nullptr);
    EXPECT_EQ(actionOf(menu, "Hide Pet"), nullptr);
    // Qt holds back deleteLater() until an event loop handles it, and none runs here. Without this
    // call the submenus of the first build could still be children and be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);  // Commands, Toys
}

TEST(TrayMenu, AnOpenMenuKeepsItsEntriesAndRetitlesItsStatusRows) {
    TrayMenuSnapshot snapshot;
    snapshot.hasPet = snapshot.hasCompanion = snapshot.catsInteract = true;
    snapshot.menuHeader = "Tom \u00B7 Today";
    snapshot.todaySummary = {"No playtime yet"};
    snapshot.holdingBoxTitle = "Show Holding Box";
    TrayMenu menu([&] { return snapshot; }, [](const TrayMenuAction&) {});
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(menu.isVisible());
    QMenu* together = submenuOf(menu, "Together");
    ASSERT_NE(together, nullptr);
    QAction* feed = actionOf(menu, "Feed");
    // Everything from the separator just above Feed to the end. The lists hold pointers, so
    // comparing two of them shows that the very same actions are still there, not merely ones with
    // equal text.
    const auto entriesBelowStatus = [&] {
        const QList<QAction*> all = menu.actions();
        return all.mid(all.indexOf(actionOf(menu, "Feed")) - 1);
    };
    const QList<QAction*> below = entriesBelowStatus();

    // A duet starts and the tally moves while the pointer rests in the menu.
    snapshot.menuHeader = "Tom & Jerry \u00B7 Today";
    snapshot.duetStatus = "Playing tag";
    snapshot.todaySummary = {"Played 1 time"};
    snapshot.isHidden = true;
    menu.refreshStatus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList texts;
    for (QAction* action : menu.actions()) {
        if (action == feed) break;
        texts << action->text();
    }
    // While a duet runs its status stands in place of the day's lines. The last, empty text is the
    // separator above Feed.
    EXPECT_EQ(texts, (QStringList{"Tom & Jerry \u00B7 Today", "Playing tag", ""}));
    EXPECT_EQ(submenuOf(menu, "Together"), together) << "an open submenu stays";
    EXPECT_EQ(entriesBelowStatus(), below);
    EXPECT_NE(actionOf(menu, "Hide Pet"), nullptr) << "entries other than status rows wait for the next opening";

    // The duet ends: the day's lines come back, one more than before.
    snapshot.duetStatus.reset();
    snapshot.todaySummary = {"Played 1 time", "Fed 1 time"};
    menu.refreshStatus();
    ASSERT_GE(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[1]->text(), "Played 1 time");
    EXPECT_EQ(menu.actions()[2]->text(), "Fed 1 time");
    EXPECT_FALSE(menu.actions()[2]->isEnabled());
    EXPECT_EQ(entriesBelowStatus(), below);

    snapshot.todaySummary = {"Played 1 time"};
    menu.refreshStatus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Index 2 held "Fed 1 time" a moment ago; with one line fewer the separator moves up into its
    // place.
    EXPECT_EQ(menu.actions()[2]->isSeparator(), true) << "the extra line went";
    EXPECT_EQ(entriesBelowStatus(), below);

    menu.hide();
    snapshot.todaySummary = {"Played 2 times"};
    menu.refreshStatus();
    EXPECT_EQ(menu.actions()[1]->text(), "Played 1 time") << "a closed menu waits for its opening";
    emit menu.aboutToShow();
    EXPECT_EQ(menu.actions()[1]->text(), "Played 2 times");
    EXPECT_NE(actionOf(menu, "Show Pet"), nullptr);
}

TEST(TrayMenu, TheIconOpensItWhereverItCan) {
    TrayMenu menu([] { return TrayMenuSnapshot{}; }, [](const TrayMenuAction&) {});
    TrayIcon tray(menu);
    EXPECT_EQ(tray.icon().toolTip(), "Pelto");
    EXPECT_FALSE(tray.icon().icon().isNull());
    EXPECT_EQ(tray.icon().contextMenu(), &menu);
    // No tray host offscreen: the menu opens at the pointer.
    QCursor::setPos(QPoint(321, 123));
    // Compared with the pointer's reported position rather than the literal point, so the check
    // holds even where the platform places the pointer elsewhere.
    EXPECT_EQ(tray.menuPosition(), QCursor::pos());
    int shown = 0;
    QObject::connect(&menu, &QMenu::aboutToShow, [&] { ++shown; });
    // Stands for a click on the icon. The handler runs inside the emit, so the count and
    // visibility can be checked right away.
    emit tray.icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

}  // namespace
}  // namespace pelto::shell
