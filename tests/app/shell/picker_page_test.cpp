/*
 * Drives the real picker page, with its Qt Quick view, over a scripted model. The Picker fixture
 * makes the page on first use, and the tests act either on PickerState or through keys and clicks,
 * then read back the drawn items, the session's character and the number of closes. Loads and
 * downloads finish over virtual time, so after confirming a choice a test must call runUntil
 * before it looks at the result. Settings and overlay values go in at construction, since opening
 * the page is what resumes a restore or reads a launch photo.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>
#include <QUrl>

#include "app/choice/picker_state.hpp"
#include "app/quick_views/picker_page.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/app/shell/stage_model_fixture.hpp"
#include "tests/app/support/virtual_time.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::shell {
namespace {

using choice::DownloadCard;
using choice::PickerState;
using testing::StageModelFixture;
using Slot = PickerState::Slot;

// The smallest settings that give a saved character: a pack and a variant, with no friend.
const std::string kGreyCat = R"({"packID": "realistic-cats", "variantID": "grey"})";
// A choice is written as pack id, slash, variant id, the same form characterID returns.
const QString kBengal = "realistic-cats-bengal/gold";

std::vector<Pack> packsWithPreview() {
    auto packs = StageModelFixture::bundledPacks();
    // Loaded as a preview, so choosing it has to go through a download before it can be used.
    packs.push_back(Pack::load(std::filesystem::path(PELTO_SHARE_DIR) / "Previews" / "realistic-cats-bengal", true));
    return packs;
}

// The bundled pack server, unless the overlay names another.
SettingsStore::Overlay withPackServer(SettingsStore::Overlay overlay) {
    const auto tree = std::filesystem::path(PELTO_SHARE_DIR) / "pack-server";
    // emplace leaves an existing key alone. Plain assignment would overwrite the empty address
    // with which one test switches the server off.
    overlay.emplace("debugPacksURL", QUrl::fromLocalFile(QString::fromStdString(tree.string())).toString().toStdString());
    return overlay;
}

// The picker's page over a model whose catalogue also holds the bengal
// preview; the saved character's pets run when asked.
struct Picker {
    // Builds the model but not the page, so a test can still change the script before the page
    // opens.
    explicit Picker(const std::string& json = kGreyCat, bool petsRun = true, SettingsStore::Overlay overlay = {})
        : model(json, withPackServer(std::move(overlay)), packsWithPreview()) {
        // Empty settings hold no character, so there is nothing to start even when pets are asked
        // to run.
        if (petsRun && model->session().character()) model->session().startPet(*model->session().character());
    }

    // Makes, shows and focuses the page on the first call and returns the same one afterwards.
    // state, item and key all come through here, so the first use of any of them opens the page.
    shell::PickerPage& page() {
        if (!shown) {
            shown = std::make_unique<shell::PickerPage>(*model, [this] { ++closes; });
            shown->show();
            shown->activateWindow();
            shown->setFocus();
            // Keys reach an active window, so the page is handed out after activation has come
            // through.
            EXPECT_TRUE(QTest::qWaitForWindowActive(shown.get()));
        }
        return *shown;
    }
    PickerState& state() { return page().state(); }
    // Searches by object ownership, not by what is drawn, so cards made by a view are missed here
    // and need drawnItem. Null means that nothing of that name exists or that the view failed to
    // build.
    QQuickItem* item(const char* name) {
        QQuickItem* root = page().view()->rootObject();
        return root ? root->findChild<QQuickItem*>(name) : nullptr;
    }
    void key(Qt::Key key) {
        QQuickItem* root = page().view()->rootObject();
        // Without this check a key that went to another item could pass for one the page chose to
        // ignore.
        EXPECT_TRUE(root && root->hasActiveFocus()) << "the view's root holds the keys";
        QTest::keyClick(page().view(), key);
    }
    // Empty when no character is set, which is how the tests express that nothing was chosen.
    std::string characterID() const {
        return model.model->session().character() ? model.model->session().character()->pack.id() + "/" + model.model->session().character()->variant
                                        : "";
    }
    // Lets virtual time pass, and the install's answers arrive, until `done`.
    bool runUntil(const std::function<bool()>& done) {
        // Each pass moves the clock and the scheduler on by the same 0.1, so neither runs ahead of
        // the other, and then asks whether the wait is over.
        return testing::runEventsUntil([&] {
            testing::advanceTogether(model.clock, model.scheduler, 0.1);
            return done();
        });
    }

    // Declared first so that it is destroyed last: the page refers to this model, and its close
    // callback writes to closes.
    StageModelFixture model;
    int closes = 0;
    std::unique_ptr<shell::PickerPage> shown;
};

TEST(PickerPage, DrawsTheStateAtTheWindowsSizeWithTheKeysBoundBeforeAnyClick) {
    Picker picker;
    ASSERT_NE(picker.page().view()->rootObject(), nullptr) << "the view was built";
    EXPECT_EQ(picker.page().view()->size(), QSize(picker.state().windowWidth(), picker.state().windowHeight()));
    EXPECT_EQ(picker.state().selectedIDText(), "realistic-cats/grey");
    ASSERT_TRUE(picker.item("confirm"));
    EXPECT_EQ(picker.item("confirm")->property("text").toString(), "Use");
    EXPECT_TRUE(picker.item("cancel")->isVisible());
    EXPECT_TRUE(picker.item("slotBlock")->isVisible());
    EXPECT_FALSE(picker.item("title")->isVisible());

    picker.state().selectChoiceID("realistic-cats-siamese/seal");
    picker.key(Qt::Key_Return);
    // Confirming closes the page once the change has gone through, not on the key press itself, so
    // the close is waited for.
    ASSERT_TRUE(picker.runUntil([&] { return picker.closes == 1; }));
    EXPECT_EQ(picker.characterID(), "realistic-cats-siamese/seal");

    // A fresh picker, because the first has already closed and changed its character. Escape has
    // nothing to load, so the close is expected at once.
    Picker escaped;
    escaped.key(Qt::Key_Escape);
    EXPECT_EQ(escaped.closes, 1);
    EXPECT_EQ(escaped.characterID(), "realistic-cats/grey");

    // Before any pet, nothing cancels and the title asks for a companion.
    Picker first("", false);
    EXPECT_FALSE(first.item("cancel")->isVisible());
    EXPECT_TRUE(first.item("title")->isVisible());
    first.key(Qt::Key_Escape);
    EXPECT_EQ(first.closes, 0);
}

// Tab goes as the eye reads the window: the slot, the species, the grid (one
// stop, the chosen card), the photo section, the name, then the buttons. The
// accent ring shows only where a key brought the focus.
TEST(PickerPage, TabFollowsTheEyeAndOnlyKeysDrawTheFocusRing) {
    Picker picker;
    QQuickWindow* scene = picker.page().view()->quickWindow();
    // An empty name means that nothing has the focus or that the focused item is unnamed.
    const auto focused = [&] { return scene->activeFocusItem() ? scene->activeFocusItem()->objectName() : QString(); };
    // The views parent the cards only visually.
    const std::function<QQuickItem*(QQuickItem*, const QString&)> drawn = [&](QQuickItem* item, const QString& name) {
        if (item->objectName() == name) return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = drawn(child, name)) return found;
        }
        // The cast is needed because a lambda's returns must agree on one type, and a bare nullptr
        // would not match the item pointers returned above.
        return static_cast<QQuickItem*>(nullptr);
    };
    const auto ringShown = [&](const QString& name) {
        QQuickItem* item = drawn(scene->contentItem(), name);
        QQuickItem* ring = item ? drawn(item, "focusRing") : nullptr;
        return ring && ring->isVisible();
    };
    QStringList chain;
    // Tabs until the focus is back at its first stop. The size test keeps a chain of one, whose
    // first and last are the same, from ending the loop, and the limit of 30 ends a chain that
    // never closes.
    for (int stop = 0; stop < 30 && (chain.size() < 2 || chain.back() != chain.front()); ++stop) {
        QTest::keyClick(picker.page().view(), Qt::Key_Tab);
        chain.push_back(focused());
    }
    ASSERT_EQ(chain.back(), chain.front()) << chain.join(", ").toStdString();
    // The last entry repeats the first, as the assertion above just proved, so it is dropped to
    // leave one full round.
    chain.pop_back();
    const QStringList expected{"slotPicker", "speciesPicker", "card:realistic-cats/grey", "choosePhoto",
                               "name", "cancel", "confirm", "closeButton"};
    QStringList known;
    // Unlisted stops are passed over, but repeats are kept, so a listed stop that comes twice or
    // out of order still fails the comparison.
    for (const QString& name : chain) {
        if (expected.contains(name)) known.push_back(name);
    }
    EXPECT_EQ(known, expected) << chain.join(", ").toStdString();
    EXPECT_EQ(chain.count("card:realistic-cats/grey"), 1) << "the grid is one stop";

    // The round above ended on its first stop, so the focus has to travel on to the grid, again
    // with a limit.
    for (int stop = 0; stop < 30 && focused() != "card:realistic-cats/grey"; ++stop) {
        QTest::keyClick(picker.page().view(), Qt::Key_Tab);
    }
    EXPECT_TRUE(ringShown("card:realistic-cats/grey"));
    // The arrows move within the grid, and Space chooses.
    QTest::keyClick(picker.page().view(), Qt::Key_Right);
    const QString next = focused();
    EXPECT_TRUE(next.startsWith("card:") && next != "card:realistic-cats/grey") << next.toStdString();
    // The ring must leave the old card when the focus does, or two cards would look focused.
    EXPECT_FALSE(ringShown("card:realistic-cats/grey"));
    QTest::keyClick(picker.page().view(), Qt::Key_Space);
    // Drops the five characters of the card: prefix, which leaves the choice id.
    EXPECT_EQ(picker.state().selectedIDText(), next.mid(5));
    // The segmented pickers take Left and Right.
    for (int stop = 0; stop < 30 && focused() != "speciesPicker"; ++stop) {
        QTest::keyClick(picker.page().view(), Qt::Key_Tab);
    }
    EXPECT_TRUE(ringShown("speciesPicker"));
    QTest::keyClick(picker.page().view(), Qt::Key_Right);
    EXPECT_EQ(picker.state().species(), Species::dog);
    QTest::keyClick(picker.page().view(), Qt::Key_Left);
    EXPECT_EQ(picker.state().species(), Species::cat);

    // A click moves the focus without a ring.
    QQuickItem* card = drawn(scene->contentItem(), "card:realistic-cats-siamese/seal");
    ASSERT_TRUE(card);
    // Clicks the middle of the card. Its centre is in the card's own coordinates and has to be
    // mapped to the scene before the view can use it.
    QTest::mouseClick(picker.page().view(), Qt::LeftButton, {},
                      card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
    EXPECT_EQ(focused(), "card:realistic-cats-siamese/seal");
    EXPECT_FALSE(ringShown("card:realistic-cats-siamese/seal"));
}

TEST(PickerPage, ConfirmingChoosesForTheSlotShownThroughTheModel) {
    // The friends column is the expected list of added companions, so an empty one in the friend
    // slot means that the model refused.
    const struct {
        Slot slot;
        QString choice;
        std::string character;
        std::vector<std::string> friends;
    } cases[] = {
        {Slot::first, "realistic-cats-siamese/seal", "realistic-cats-siamese/seal", {}},
        {Slot::friend_, "realistic-cats-tuxedo/classic", "realistic-cats/grey", {"realistic-cats-tuxedo/classic"}},
        // The model refuses a friend of the first cat's own pack.
        {Slot::friend_, "realistic-cats/grey", "realistic-cats/grey", {}},
    };
    for (const auto& row : cases) {
        Picker picker;
        // The slot comes first because each slot keeps its own choice; switching after selecting
        // would bring up the other slot's selection.
        picker.state().setSlot(row.slot);
        picker.state().selectChoiceID(row.choice);
        picker.state().confirmChoice();
        // A refusal shows as loadFailed and never closes the page, so the wait must end on either
        // result.
        ASSERT_TRUE(picker.runUntil([&] { return picker.closes == 1 || picker.state().loadFailed(); }));
        // Zero closes are expected for a friend slot that gained no friend, which is the third
        // row. The first row also has no friends, but its slot is the first one, so it closes
        // once.
        EXPECT_EQ(picker.closes, row.friends.empty() && row.slot == Slot::friend_ ? 0 : 1) << row.choice.toStdString();
        EXPECT_EQ(picker.characterID(), row.character);
        EXPECT_EQ(picker.model.script.companionsAdded, row.friends);
        EXPECT_EQ(picker.model->session().companion().has_value(), !row.friends.empty());
    }
}

TEST(PickerPage, AChoiceThatCannotLoadStaysOpenWithTheNote) {
    Picker picker;
    // Set before the page exists, so the change made by confirmChoice is the one that fails.
    picker.model.script.changesFail = true;
    picker.state().selectChoiceID("realistic-cats-tuxedo/classic");
    picker.state().confirmChoice();
    ASSERT_TRUE(picker.runUntil([&] { return picker.state().loadFailed(); }));
    EXPECT_EQ(picker.closes, 0);
    EXPECT_TRUE(picker.item("loadFailure")->isVisible());
    EXPECT_EQ(picker.characterID(), "realistic-cats/grey");
    // The choice can be confirmed again after the failure without selecting another card first.
    EXPECT_TRUE(picker.state().canConfirm());
}

TEST(PickerPage, RemoveFriendClearsTheStageWhenItRunsThenForgetsTheFriend) {
    const std::string withFriend = R"({"packID": "realistic-cats", "variantID": "grey", "companionName": "Tux",
        "companionPackID": "realistic-cats-tuxedo", "companionVariantID": "classic"})";
    // The friend has to go from the settings in both cases, but a stage that never started has no
    // companion to take off.
    for (const bool petsRun : {true, false}) {
        Picker picker(withFriend, petsRun);
        ASSERT_TRUE(picker.model->session().companion());
        if (petsRun) {
            picker.state().setSlot(Slot::friend_);
            EXPECT_TRUE(picker.item("removeFriend")->isVisible());
            EXPECT_EQ(picker.item("confirm")->property("text").toString(), "Change Friend");
            EXPECT_EQ(picker.state().selectedIDText(), "realistic-cats-tuxedo/classic");
        }
        picker.state().removeFriend();
        // The stage is asked once when pets run and not at all otherwise, while the checks below
        // hold for both.
        EXPECT_EQ(picker.model.script.companionRemovals, petsRun ? 1 : 0);
        EXPECT_FALSE(picker.model->session().companion());
        const auto stored = picker.model.storedSettings();
        // Two ways of forgetting: the pack id is gone from the store, while the name stays as an
        // empty string.
        EXPECT_FALSE(stored.contains("companionPackID"));
        EXPECT_EQ(stored["companionName"], "");
        EXPECT_EQ(picker.closes, 1);
    }
}

TEST(PickerPage, APreviewIsDownloadedBehindTheCardThenChosenWithoutASecondClick) {
    for (const Slot slot : {Slot::first, Slot::friend_}) {
        Picker picker;
        picker.state().setSlot(slot);
        picker.state().selectChoiceID(kBengal);
        picker.state().confirmChoice();
        ASSERT_NE(picker.state().downloadCard(), nullptr);
        // The card has to be seen before the close is waited for, since it is gone once the
        // download is done.
        ASSERT_TRUE(picker.runUntil([&] { return picker.item("downloadCard") != nullptr; })) << "the card is drawn";
        // confirmChoice was called once, so this close shows that the finished download carries
        // the choice through by itself.
        ASSERT_TRUE(picker.runUntil([&] { return picker.closes == 1; }));
        EXPECT_EQ(picker.state().downloadCard(), nullptr);
        const auto& packs = picker.model->packs();
        EXPECT_TRUE(std::any_of(packs.begin(), packs.end(), [](const Pack& pack) {
            return pack.id() == "realistic-cats-bengal" && !pack.isPreview();
        }));
        // The same download ends in different places: the first slot changes the character, the
        // friend slot adds a companion through the script.
        if (slot == Slot::first) {
            EXPECT_EQ(picker.characterID(), kBengal.toStdString());
        } else {
            EXPECT_EQ(picker.model.script.companionsAdded, std::vector<std::string>{kBengal.toStdString()});
        }
    }
}

TEST(PickerPage, WithoutAPackServerTheCardFailsAndEscapeTakesItAwayThenClosesTheWindow) {
    // The empty address is a set value, so withPackServer leaves it in place and the catalogue has
    // no server to ask.
    Picker picker(kGreyCat, true, {{"debugPacksURL", ""}});
    picker.state().selectChoiceID(kBengal);
    picker.state().confirmChoice();
    ASSERT_TRUE(picker.runUntil([&] {
        const DownloadCard* card = picker.state().downloadCard();
        return card && card->phase() == DownloadCard::Phase::failed;
    }));
    EXPECT_EQ(picker.state().downloadCard()->statusText(),
              "Bengal couldn't come over. Check your internet connection and try again.");
    // The drawn card offers both ways out and names the pack.
    QQuickItem* card = picker.item("downloadCard");
    ASSERT_TRUE(card);
    // False for an item that is missing as well as for one that is hidden, so it can be polled
    // while the card changes its buttons.
    const auto shows = [&](const char* name) {
        const auto* found = card->findChild<QQuickItem*>(name);
        return found && found->isVisible();
    };
    ASSERT_TRUE(picker.runUntil([&] { return shows("tryAgain"); }));
    EXPECT_TRUE(shows("cancel"));
    EXPECT_EQ(card->findChild<QQuickItem*>("packName")->property("text").toString(), "Bengal");
    picker.key(Qt::Key_Return);  // Try Again, which fails the same way
    // Attempts count from zero, so the first retry is number 1.
    EXPECT_EQ(picker.state().downloadCard()->attempt(), 1);
    picker.key(Qt::Key_Escape);
    // The card is taken down by way of the event queue, so posted events must run before its
    // absence is checked.
    testing::deliverPostedEvents();
    EXPECT_EQ(picker.state().downloadCard(), nullptr);
    EXPECT_EQ(picker.closes, 0);
    EXPECT_EQ(picker.state().selectedIDText(), kBengal) << "the selection stays";
    // The same key now closes the page, because no card is left to take it.
    picker.key(Qt::Key_Escape);
    EXPECT_EQ(picker.closes, 1);
    EXPECT_EQ(picker.characterID(), "realistic-cats/grey");
}

TEST(PickerPage, OpeningResumesAPendingRestoreElseTheDownloadOptionOnce) {
    const std::string bengalSaved = R"({"hasOnboarded": true, "packID": "realistic-cats-bengal", "variantID": "gold"})";
    // An empty chosen field means that nothing is resumed: the picker stays open and the character
    // stays unset.
    const struct {
        const char* name;
        std::string settings;
        SettingsStore::Overlay overlay;
        std::string chosen;
    } cases[] = {
        {"a pending restore", bengalSaved, {}, "realistic-cats-bengal/gold"},
        {"the restore before the option", bengalSaved, {{"debugDownload", "realistic-cats-siamese"}},
         "realistic-cats-bengal/gold"},
        {"the option's first choice", "", {{"debugDownload", "realistic-cats-siamese"}}, "realistic-cats-siamese/seal"},
        {"an option naming no pack", "", {{"debugDownload", "nope"}}, ""},
    };
    for (const auto& row : cases) {
        // Pets are not started, since the saved bengal exists just as a preview until the picker
        // has fetched it.
        Picker picker(row.settings, false, row.overlay);
        // Opening the page is the whole trigger; no choice is made or confirmed in this test.
        picker.page();
        if (!row.chosen.empty()) {
            ASSERT_TRUE(picker.runUntil([&] { return picker.closes == 1; })) << row.name;
        }
        EXPECT_EQ(picker.characterID(), row.chosen) << row.name;
        EXPECT_EQ(picker.closes, row.chosen.empty() ? 0 : 1) << row.name;
        EXPECT_FALSE(picker.model->session().restoring()) << row.name;
        // A second picker resumes nothing the first one took.
        if (!row.settings.empty()) {
            // Opened on the same model, so the restore must already be used up. In the second row
            // the download option is still set as well, and it must not start a card now that the
            // restore has gone first.
            shell::PickerPage again(*picker.model, [] {});
            EXPECT_EQ(again.state().downloadCard(), nullptr) << row.name;
        }
    }
}

TEST(PickerPage, TheLaunchPhotoIsAnalysedAndTheSectionSaysWhatWasFound) {
    testing::TempDir dir;
    testing::RgbaImage landscape(400, 300, {90, 150, 220, 255});
    // The lower third, from row 200 to the foot at 300, is painted green under a blue field, which
    // gives the analysis a picture without an animal.
    landscape.fill(0, 200, 400, 100, {60, 120, 40, 255});
    testing::writePng(dir / "landscape.png", landscape);
    Picker picker(kGreyCat, true, {{"debugPhoto", (dir / "landscape.png").string()}});
    ASSERT_TRUE(picker.item("photoSection")) << "the section below the grid";
    // The line above opened the page, which starts the analysis, so this waits for its end and not
    // for a photo yet to be taken up.
    ASSERT_TRUE(picker.runUntil([&] { return !picker.state().isAnalyzingPhoto(); }));
    EXPECT_EQ(picker.state().photoStatus(), choice::PhotoStatus::notAPet);
    QQuickItem* section = picker.item("photoSection");
    ASSERT_TRUE(section->isVisible());
    QQuickItem* waitlist = section->findChild<QQuickItem*>("joinWaitlist");
    ASSERT_TRUE(waitlist);
    EXPECT_TRUE(waitlist->isVisible());
    // The list scrolls to show the news below the grid.
    QQuickItem* choices = picker.item("choices");
    // If the content fitted without scrolling, the check that the list scrolls to the section
    // would prove nothing.
    ASSERT_TRUE(choices->property("interactive").toBool()) << "the grid and section fit without scrolling";
    EXPECT_TRUE(picker.runUntil([&] {
        // The section's foot must lie above the lower edge of the scrolled view. With a foot at
        // 1000 and a view 400 high, contentY has to reach 599.5, the half pixel allowing for
        // fractional positions.
        return section->y() + section->height() <= choices->property("contentY").toDouble() + choices->height() + 0.5;
    })) << "the section's foot out of view";
    // The friend slot has no photo section.
    picker.state().setSlot(Slot::friend_);
    EXPECT_FALSE(picker.item("photoSection")->property("active").toBool());
}

}  // namespace
}  // namespace pelto::shell

namespace pelto::shell {
namespace {

// Scrolls the choices to their foot; false when they fit without scrolling.
bool scrollToFoot(QQuickItem* choices) {
    if (!choices->property("interactive").toBool()) return false;
    // The furthest scroll puts the end of the content at the lower edge: 1000 of content in a view
    // of 400 gives 600.
    choices->setProperty("contentY", choices->property("contentHeight").toDouble() - choices->height());
    return choices->property("contentY").toDouble() > 0;
}

// The drawn item named `name`: views parent their delegates only visually.
QQuickItem* drawnItem(QQuickItem* item, const QString& name) {
    // The item itself is tested before its children, so the first match from the top down, in
    // child order, is the one returned.
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = drawnItem(child, name)) return found;
    }
    return nullptr;
}

// Whether the card of `choiceID` lies wholly within the scrolled view.
bool cardInView(Picker& picker, const QString& choiceID) {
    QQuickItem* choices = picker.item("choices");
    QQuickItem* card = choices ? drawnItem(choices, "card:" + choiceID) : nullptr;
    // A card that has not been drawn yet counts as out of view, which lets runUntil keep polling
    // until the grid has made it.
    if (!choices || !card) return false;
    // Mapping into the coordinates of choices already takes the scroll into account, so the
    // visible range is simply 0 to its height.
    const QRectF inView = card->mapRectToItem(choices, card->boundingRect());
    return inView.top() >= -0.5 && inView.bottom() <= choices->height() + 0.5;
}

TEST(PickerPage, ThePanelPadsTheColumnsAndItsScrollBarLiesBesideThem) {
    Picker picker;
    QQuickItem* panel = picker.item("panel");
    QQuickItem* choices = picker.item("choices");
    QQuickItem* grid = picker.item("grid");
    ASSERT_TRUE(panel && choices && grid);
    const int content = picker.state().panelWidth();
    EXPECT_EQ(panel->width(), content + 36) << "padded 18 on either side";
    EXPECT_EQ(choices->width(), content);
    EXPECT_EQ(grid->width(), content);

    // The bar matters when there is something to scroll, so the test stops here if the list fits.
    ASSERT_TRUE(scrollToFoot(choices)) << "the choices of the first cat scroll";
    QQuickItem* bar = picker.item("choicesScrollBar");
    ASSERT_TRUE(bar && bar->isVisible());
    // Mapped into the panel so that the bar and the columns are compared in one coordinate system.
    const QRectF barInPanel = bar->mapRectToItem(panel, bar->boundingRect());
    EXPECT_GE(barInPanel.left(), choices->x() + choices->width()) << "clear of the right column of cards";
    EXPECT_LE(barInPanel.right(), panel->width());
    EXPECT_GT(barInPanel.height(), 0);
}

TEST(PickerPage, ASwitchOfSlotOrSpeciesShowsItsListFromTheTopAndARestoredChoiceInView) {
    Picker picker;
    QQuickItem* choices = picker.item("choices");
    ASSERT_TRUE(choices);
    // Starting from the foot makes the zero expected below a real move and not the position the
    // list had anyway.
    ASSERT_TRUE(scrollToFoot(choices));
    picker.state().setSlot(Slot::friend_);
    EXPECT_EQ(choices->property("contentY").toDouble(), 0) << "the friend's list from its first row";

    // Back on the first cat, its unfinished choice returns and is shown.
    picker.state().setSlot(Slot::first);
    EXPECT_EQ(picker.state().selectedIDText(), "realistic-cats/grey");
    // The restored card may be scrolled into view some events after the switch, so this waits
    // where the jump to the top is checked at once.
    EXPECT_TRUE(picker.runUntil([&] { return cardInView(picker, "realistic-cats/grey"); }));

    // Scrolled down again because showing the restored choice may have left the list at the top
    // already.
    ASSERT_TRUE(scrollToFoot(choices));
    ASSERT_TRUE(picker.state().showsSpeciesPicker());
    picker.state().setSpecies(Species::dog);
    EXPECT_EQ(choices->property("contentY").toDouble(), 0) << "the dogs from their first row";
}

}  // namespace
}  // namespace pelto::shell
