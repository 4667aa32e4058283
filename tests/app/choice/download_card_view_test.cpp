/*
 * Runs the QML view of a download card through install, failure, retry and arrival while the test
 * controls both the installer's answers and the card's time. show() writes a pack, builds the
 * controller over the scripted installer and manual clock, and hands it to a view created from
 * inline QML. Real events are pumped only so that the window can draw and property changes can
 * reach the view. The install starts from drawing, so a test waits for the card to have appeared
 * before it answers calls or moves the clock.
 */
#include "app/choice/download_card.hpp"

#include <algorithm>
#include <functional>
#include <memory>

#include <QDeadlineTimer>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include "tests/app/choice/scripted_installer.hpp"
#include "tests/app/support/virtual_time.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_deadlines.hpp"

// A statically linked QML plugin is registered only when it is named like this; otherwise the
// import in the inline QML below would find no module.
Q_IMPORT_QML_PLUGIN(Pelto_ChoicePlugin)

namespace pelto::choice {
namespace {

using Phase = DownloadCard::Phase;

// The card's view in a window of the picker's size, over a controller the
// test drives in virtual time through a scripted installer.
class DownloadCardViewTest : public ::testing::Test {
protected:
    // Must run before shows(), factRows() and text(), which dereference the view it creates.
    void show(int facts) {
        pelto::testing::PackFixture fixture(dir.path() / "spotted", "spotted");
        fixture.manifest["name"] = "Spotted";
        fixture.manifest["facts"] = nlohmann::json::array();
        // Facts are numbered from 1, and 0 leaves the manifest with an empty array.
        for (int index = 1; index <= facts; ++index) fixture.manifest["facts"].push_back("Fact " + std::to_string(index));
        fixture.write();
        // The `true` loads the pack as a preview; the scripted answer later loads the same folder
        // with `false`, as the installed pack.
        card = std::make_unique<DownloadCard>(installer, Pack::load(fixture.folder, true), [](const Pack&) {}, [] {},
                                              clock);

        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import Pelto.Choice\nDownloadCardView { width: 924; height: 600 }", QUrl());
        // The card is an initial property, so it is set before the view's bindings are first
        // evaluated.
        view.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(card.get())}})));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        // This sets only the visual parent. Ownership stays with `view`, which is declared last
        // and is therefore destroyed before the engine, the window and the card.
        view->setParentItem(window.contentItem());
        window.resize(924, 600);
        window.show();
    }

    // Asks done() before each pass of events, so a condition that already holds returns at once;
    // false means the deadline ran out first.
    bool runUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(pelto::testing::reactionDeadline());
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Clock and scheduler move together so that timers and the time they read agree; the event
    // pass then lets the view catch up.
    void advance(double seconds) {
        pelto::testing::advanceTogether(clock, scheduler, seconds);
        QCoreApplication::processEvents();
    }
    // isVisible() is the effective visibility, so an item inside a hidden parent counts as not
    // shown, and so does one that does not exist.
    bool shows(const char* name) const {
        const auto* item = view->findChild<QQuickItem*>(name);
        return item && item->isVisible();
    }
    // Repeaters parent their rows visually only, so the count walks the items.
    int factRows() const {
        const auto* facts = view->findChild<QQuickItem*>("facts");
        // -1 keeps a missing list apart from a list with no rows.
        if (!facts) return -1;
        const auto rows = facts->childItems();
        // Filtering by object name leaves out other children, such as a Repeater, which is itself
        // an item among its rows.
        return static_cast<int>(
            std::count_if(rows.begin(), rows.end(), [](const QQuickItem* row) { return row->objectName() == "fact"; }));
    }
    QString text(const char* property) const { return view->property(property).toString(); }

    pelto::testing::TempDir dir;
    ManualClock clock;
    ManualScheduler scheduler;
    pelto::testing::ScriptedInstaller installer;
    std::unique_ptr<DownloadCard> card;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(DownloadCardViewTest, TheCardStartsOnceDrawnAndItsButtonsFollowThePhase) {
    show(0);
    EXPECT_TRUE(installer.calls.empty()) << "nothing starts before a frame holds the card";
    ASSERT_TRUE(runUntil([&] { return card->hasAppeared(); })) << "the card never counted as shown";
    ASSERT_EQ(installer.calls.size(), 1u);
    EXPECT_TRUE(shows("cancel"));
    EXPECT_FALSE(shows("tryAgain"));
    EXPECT_EQ(text("eyebrow"), "Bringing your cat home");

    // An empty result stands for a failed install. The completion runs within this line, so the
    // phase can be checked straight after.
    installer.calls[0].completion(std::nullopt);
    EXPECT_EQ(card->phase(), Phase::failed);
    EXPECT_TRUE(shows("cancel"));
    EXPECT_TRUE(shows("tryAgain"));
    EXPECT_EQ(text("statusText"), "Spotted couldn't come over. Check your internet connection and try again.");

    card->tryAgain();
    ASSERT_EQ(installer.calls.size(), 2u);
    EXPECT_FALSE(shows("tryAgain"));
    // The retry made a call of its own, so the answer goes to the second entry; the first has
    // already been used.
    installer.calls[1].completion(Pack::load(dir.path() / "spotted", false));
    advance(2.1);
    EXPECT_EQ(card->phase(), Phase::ready);
    EXPECT_FALSE(shows("cancel")) << "no way out while the pet arrives";
    EXPECT_FALSE(shows("tryAgain"));
    EXPECT_EQ(text("eyebrow"), "Welcome home");
}

TEST_F(DownloadCardViewTest, EachRevealedFactGetsOneRowAndTheTextsOutliveTheControllerForTheFadeOut) {
    show(3);
    ASSERT_TRUE(runUntil([&] { return card->hasAppeared(); }));
    EXPECT_EQ(factRows(), 0);
    // One fact is out at 0.5 s and a second by 3.2 s (0.5 + 2.7). The third is still held back, so
    // the count shows facts revealed and not facts in the manifest.
    advance(0.5);
    EXPECT_EQ(factRows(), 1);
    advance(2.7);
    EXPECT_EQ(factRows(), 2);
    const QString status = text("statusText");
    EXPECT_FALSE(status.isEmpty());

    // Only the controller goes; the view stays. The event pass gives updates caused by its
    // destruction the chance to run before the texts are compared with those read earlier.
    card.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(text("packName"), "Spotted");
    EXPECT_EQ(text("statusText"), status);
    EXPECT_EQ(factRows(), 2);
}

}  // namespace
}  // namespace pelto::choice
