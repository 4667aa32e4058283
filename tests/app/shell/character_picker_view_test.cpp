/*
 * Works the character picker through its widgets, found by object name, and through its public
 * methods, then checks the model, the recorded stage calls and how often it asked to close. Picker
 * builds a model with the bundled packs plus one preview, starts the saved character if asked, and
 * creates the view on first use. Choices of installed packs finish inside the click or confirm
 * call; a download finishes later, so those tests run the event loop until the close count
 * changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

#include "app/shell/character_picker_view.hpp"
#include "tests/app/shell/event_wait.hpp"
#include "tests/app/shell/stage_model_fixture.hpp"

namespace pelto {
namespace {

using shell::CharacterPickerView;
using testing::StageModelFixture;
using Slot = CharacterPickerView::Slot;

const std::string kGreyCat = R"({"packID": "realistic-cats", "variantID": "grey"})";
// The suffix marks a pack that is not installed yet. Once it is, the same row reads without it,
// and tests compare both titles.
const QString kBengalPreview = "Gold \u2014 Bengal (Download)";

std::vector<Pack> packsWithPreview() {
    auto packs = StageModelFixture::bundledPacks();
    packs.push_back(Pack::load(std::filesystem::path(PELTO_SHARE_DIR) / "Previews" / "realistic-cats-bengal", true));
    return packs;
}

// The bundled pack server, unless the overlay names another.
SettingsStore::Overlay withPackServer(SettingsStore::Overlay overlay) {
    const auto tree = std::filesystem::path(PELTO_SHARE_DIR) / "pack-server";
    // emplace leaves an existing key alone, so a test that passes an empty address keeps it and
    // runs without a pack server.
    overlay.emplace("debugPacksURL", QUrl::fromLocalFile(QString::fromStdString(tree.string())).toString().toStdString());
    return overlay;
}

// The picker over a model whose catalogue also holds the bengal preview, shown
// as its window shows it; the saved character's pets run when asked.
struct Picker {
    explicit Picker(const std::string& json = kGreyCat, bool petsRun = true, SettingsStore::Overlay overlay = {})
        : model(json, withPackServer(std::move(overlay)), packsWithPreview()) {
        // A saved character from a preview pack is still pending at this point, so there is no
        // character to start even when pets are meant to run.
        if (petsRun && model->character()) model->startPet(*model->character());
    }

    // Created on first use, so that a test can change the model or the script before the picker
    // appears. The close callback only counts: the view stays alive and can still be inspected
    // after it asked to close.
    CharacterPickerView& view() {
        if (!shown) {
            shown = std::make_unique<CharacterPickerView>(*model, std::nullopt, [this] { ++closes; });
            shown->show();
        }
        return *shown;
    }
    QListWidget& list() { return *view().findChild<QListWidget*>("choices"); }
    QPushButton& button(const char* name) { return *view().findChild<QPushButton*>(name); }
    // Asks whether the widget would show if the view did, so the answer does not depend on the
    // window itself being visible.
    bool shows(const char* name) { return view().findChild<QWidget*>(name)->isVisibleTo(&view()); }
    QStringList titles() {
        QStringList all;
        for (int row = 0; row < list().count(); ++row) all << list().item(row)->text();
        return all;
    }
    // A title that is missing gives false just like one that is disabled, so tests check
    // separately that the row is listed.
    bool isEnabled(const QString& title) {
        const auto found = list().findItems(title, Qt::MatchExactly);
        return !found.empty() && (found[0]->flags() & Qt::ItemIsEnabled);
    }
    // A failed ASSERT leaves this helper but not the test that called it. Requiring exactly one
    // match keeps a duplicate title from selecting the wrong row.
    void select(const QString& title) {
        const auto found = list().findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        list().setCurrentItem(found[0]);
    }
    std::string characterID() const {
        return model.model->character() ? model.model->character()->pack.id() + "/" + model.model->character()->variant
                                        : "";
    }

    StageModelFixture model;
    int closes = 0;
    // Declared last so that the view goes first, before the model it refers to and the counter its
    // callback changes.
    std::unique_ptr<CharacterPickerView> shown;
};

TEST(CharacterPicker, TheFriendsSlotIsOfferedOnlyBesideARunningCatWhileAnotherCatPackExists) {
    const struct {
        const char* name;
        std::string settings;
        bool petsRun;
        bool offered;
    } cases[] = {
        {"no pets yet", kGreyCat, false, false},
        {"a running cat", kGreyCat, true, true},
        {"a running dog", R"({"packID": "realistic-dogs", "variantID": "golden"})", true, false},
    };
    for (const auto& row : cases) {
        Picker picker(row.settings, row.petsRun);
        EXPECT_EQ(picker.shows("slots"), row.offered) << row.name;
        // Asking for the friend's slot where it is not offered must leave the picker on the first
        // one.
        picker.view().setSlot(Slot::friend_);
        EXPECT_EQ(picker.view().slot(), row.offered ? Slot::friend_ : Slot::first) << row.name;
    }
}

TEST(CharacterPicker, TheFriendsListHoldsCatsAndRefusesTheFirstCatsPack) {
    Picker picker;
    EXPECT_TRUE(picker.titles().contains("Golden \u2014 Good Dogs"));
    EXPECT_TRUE(picker.isEnabled("Grey \u2014 House Cats"));
    picker.view().setSlot(Slot::friend_);
    EXPECT_FALSE(picker.titles().contains("Golden \u2014 Good Dogs"));
    EXPECT_TRUE(picker.titles().contains(kBengalPreview));
    // Cats from the first cat's pack stay in the list but cannot be chosen, whereas dogs are left
    // out altogether.
    EXPECT_FALSE(picker.isEnabled("Grey \u2014 House Cats"));
    EXPECT_TRUE(picker.isEnabled("Classic \u2014 Tuxedo"));
    // The selection starts on a cat that may be chosen.
    EXPECT_TRUE(picker.list().currentItem()->flags() & Qt::ItemIsEnabled);
    // Setting the row from code can select a disabled item, which a user could not click. So
    // confirm() itself has to refuse it, without closing.
    picker.list().setCurrentRow(picker.titles().indexOf("Grey \u2014 House Cats"));
    picker.view().confirm();
    EXPECT_TRUE(picker.model.script.companionsAdded.empty());
    EXPECT_EQ(picker.closes, 0);
}

TEST(CharacterPicker, ConfirmingChoosesForTheSlotShownAndCloses) {
    const struct {
        Slot slot;
        QString title;
        QString button;
        std::string character;
        std::vector<std::string> friends;
    } cases[] = {
        {Slot::first, "Seal Point \u2014 Siamese", "Use", "realistic-cats-siamese/seal", {}},
        {Slot::friend_, "Classic \u2014 Tuxedo", "Add Friend", "realistic-cats/grey", {"realistic-cats-tuxedo/classic"}},
    };
    // Choosing a friend must leave the first cat as it was, and choosing a first cat must add no
    // friend. The click is handled before it returns, so no event loop is needed.
    for (const auto& row : cases) {
        Picker picker;
        picker.view().setSlot(row.slot);
        picker.select(row.title);
        EXPECT_EQ(picker.button("confirm").text(), row.button);
        picker.button("confirm").click();
        EXPECT_EQ(picker.closes, 1) << row.button.toStdString();
        EXPECT_EQ(picker.characterID(), row.character);
        EXPECT_EQ(picker.model.script.companionsAdded, row.friends);
        EXPECT_EQ(picker.model->companion().has_value(), !row.friends.empty());
    }
}

TEST(CharacterPicker, AChoiceThatCannotLoadStaysOpenWithANotice) {
    for (const Slot slot : {Slot::first, Slot::friend_}) {
        Picker picker;
        // Set after the pets have started, so that the failure hits the new choice and not the
        // character already running.
        picker.model.script.changesFail = true;
        picker.view().setSlot(slot);
        picker.select("Classic \u2014 Tuxedo");
        picker.view().confirm();
        EXPECT_EQ(picker.closes, 0);
        EXPECT_TRUE(picker.shows("notice"));
        EXPECT_EQ(picker.characterID(), "realistic-cats/grey");
        EXPECT_FALSE(picker.model->companion());
        EXPECT_TRUE(picker.button("confirm").isEnabled());
    }
}

TEST(CharacterPicker, RemoveFriendClearsTheStageWhenItRunsThenForgetsTheFriend) {
    const std::string withFriend = R"({"packID": "realistic-cats", "variantID": "grey", "companionName": "Tux",
        "companionPackID": "realistic-cats-tuxedo", "companionVariantID": "classic"})";
    // The friend is restored from the settings in both runs, but the stage is told to remove it
    // only if pets are running. Without them the friend's slot is not offered, so the method is
    // called directly instead of through its button.
    for (const bool petsRun : {true, false}) {
        Picker picker(withFriend, petsRun);
        ASSERT_TRUE(picker.model->companion());
        if (petsRun) {
            EXPECT_FALSE(picker.shows("removeFriend"));  // the first cat's slot
            picker.view().setSlot(Slot::friend_);
            EXPECT_TRUE(picker.shows("removeFriend"));
            EXPECT_EQ(picker.button("confirm").text(), "Change Friend");
            EXPECT_EQ(picker.list().currentItem()->text(), "Classic \u2014 Tuxedo");
            picker.button("removeFriend").click();
        } else {
            picker.view().removeFriend();
        }
        EXPECT_EQ(picker.model.script.companionRemovals, petsRun ? 1 : 0);
        EXPECT_FALSE(picker.model->companion());
        const auto stored = picker.model.storedSettings();
        // The friend's pack id is erased from the file, while the name stays as a key with an
        // empty string.
        EXPECT_FALSE(stored.contains("companionPackID"));
        EXPECT_EQ(stored["companionName"], "");
        EXPECT_EQ(picker.closes, 1);
        // Nothing offers a friend's slot that no longer has one to remove.
        EXPECT_FALSE(picker.shows("removeFriend"));
    }
}

TEST(CharacterPicker, APreviewIsDownloadedFirstAndTheListThenShowsItInstalled) {
    for (const Slot slot : {Slot::first, Slot::friend_}) {
        Picker picker;
        picker.view().setSlot(slot);
        picker.select(kBengalPreview);
        picker.view().confirm();
        // Busy lasts from confirm() until the download has ended, and the disabled button prevents
        // a second start meanwhile.
        EXPECT_TRUE(picker.view().isBusy());
        EXPECT_FALSE(picker.button("confirm").isEnabled());
        ASSERT_TRUE(testing::runEventsUntil([&] { return picker.closes == 1; }));
        EXPECT_FALSE(picker.view().isBusy());
        // The list has to follow the install even though the picker has already asked to close.
        EXPECT_TRUE(picker.titles().contains("Gold \u2014 Bengal"));
        EXPECT_FALSE(picker.titles().contains(kBengalPreview));
        if (slot == Slot::first) {
            EXPECT_EQ(picker.characterID(), "realistic-cats-bengal/gold");
        } else {
            EXPECT_EQ(picker.model.script.companionsAdded, std::vector<std::string>{"realistic-cats-bengal/gold"});
        }
    }
}

TEST(CharacterPicker, WithoutAPackServerTheDownloadFailsAtOnceAndThePickerStaysUsable) {
    Picker picker(kGreyCat, true, {{"debugPacksURL", ""}});
    picker.select(kBengalPreview);
    picker.view().confirm();
    // With no server the failure is reported inside confirm(), so the picker is idle again without
    // the event loop. Choosing an installed cat afterwards shows that the failed download blocks
    // nothing.
    EXPECT_FALSE(picker.view().isBusy());
    EXPECT_TRUE(picker.shows("notice"));
    EXPECT_TRUE(picker.button("confirm").isEnabled());
    EXPECT_EQ(picker.closes, 0);
    picker.select("Seal Point \u2014 Siamese");
    picker.view().confirm();
    EXPECT_EQ(picker.closes, 1);
}

TEST(CharacterPicker, FirstAppearanceConfirmsAPendingRestoreElseTheDownloadOption) {
    const std::string bengalSaved = R"({"hasOnboarded": true, "packID": "realistic-cats-bengal", "variantID": "gold"})";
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
        Picker picker(row.settings, false, row.overlay);
        // Showing the view is what starts the automatic choice. In the second row the saved bengal
        // wins although the option names the siamese.
        picker.view();
        // Rows that expect a choice may take up to ten seconds, since bengal has to be downloaded.
        // Those expecting none wait zero seconds, and the close count below decides either way.
        testing::runEventsUntil([&] { return picker.closes == 1; }, std::chrono::seconds(row.chosen.empty() ? 0 : 10));
        EXPECT_EQ(picker.characterID(), row.chosen) << row.name;
        EXPECT_EQ(picker.closes, row.chosen.empty() ? 0 : 1) << row.name;
        // After the first appearance nothing may be left pending, or showing the picker again
        // could start another download.
        EXPECT_FALSE(picker.model->restoring()) << row.name;
        // A second appearance confirms nothing again.
        picker.view().hide();
        picker.view().show();
        EXPECT_FALSE(picker.view().isBusy()) << row.name;
    }
}

}  // namespace
}  // namespace pelto
