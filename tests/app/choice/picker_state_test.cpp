/*
 * Drives PickerState against a scripted model and checks what the window offers, what it selects
 * and what it hands back. Tests fill `model` first and then call open(), because the starting
 * selection, captions and sizes come from the packs and characters found there. Actions on the
 * picker then leave their traces in the model (`chosen`, `installs`, `cancelled`, the names) and
 * in `closes`, which counts how often the window was asked to close. Switches such as
 * `answerChoices` and `answerInstalls` hold an answer back, so a test can look at the state in
 * between.
 */
#include "tests/app/choice/picker_fixture.hpp"

namespace pelto::choice {
namespace {

using Slot = PickerState::Slot;

TEST_F(PickerStateTest, WhatTheWindowOffersFollowsTheCatalogueAndThePets) {
    struct Case {
        const char* name;
        std::vector<std::pair<Species, int>> packs;  // species and variants per pack
        bool pets;
        bool speciesPicker;
        bool slotBlock;
        // The first number rises from 844 to 924 exactly as `panel` rises from 356 to 436, so the
        // part of the window beside the panel stays 488 wide. A change to one of these numbers
        // needs the same change in the other.
        ChoiceWindowSize size;
        int panel;
    };
    // The last two rows pin the threshold for the wider window. Both have two packs, so it is the
    // variants that count: 5 + 4 = 9 widens it and 4 + 4 = 8 does not. The species picker needs a
    // dog among the packs, while the slot block follows `pets`.
    const std::vector<Case> cases{
        {"no packs", {}, false, false, false, {844, 600, 2}, 356},
        {"cats only", {{Species::cat, 2}, {Species::cat, 1}}, true, false, true, {844, 600, 2}, 356},
        {"a dog too", {{Species::cat, 1}, {Species::dog, 1}}, true, true, true, {844, 600, 2}, 356},
        {"nine cats", {{Species::cat, 5}, {Species::cat, 4}}, false, false, false, {924, 600, 3}, 436},
        {"eight cats", {{Species::cat, 4}, {Species::cat, 4}}, false, false, false, {844, 600, 2}, 356},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is shared by all the cases, so packs of the previous row would otherwise be
        // counted again.
        model.packList.clear();
        for (std::size_t index = 0; index < c.packs.size(); ++index) {
            // The index at the end keeps the pack ids within a case distinct, which matters
            // because choices are addressed as pack id and variant.
            model.packList.push_back(pack(std::string(c.name).replace(1, 1, "") + std::to_string(index),
                                          c.packs[index].first, c.packs[index].second));
        }
        model.pets = c.pets;
        // The picker is opened after the row is in the model, and a new one is made for each row,
        // so no slot or selection carries over.
        const auto picker = open();
        EXPECT_EQ(picker->showsSpeciesPicker(), c.speciesPicker);
        EXPECT_EQ(picker->showsSlotBlock(), c.slotBlock);
        EXPECT_EQ(picker->showsCancel(), c.pets);
        EXPECT_EQ(picker->mainButtonTitle(), "Use");
        EXPECT_EQ(picker->windowSize(), c.size);
        EXPECT_EQ(picker->panelWidth(), c.panel);
        EXPECT_EQ(picker->hasChoices(), !c.packs.empty());
        EXPECT_EQ(picker->grid()->count(), static_cast<int>(picker->choices().size()));
        if (c.packs.empty()) {
            EXPECT_EQ(picker->placeholderText(), "No cat packs were found.");
            EXPECT_FALSE(picker->canConfirm());
        }
        // Just the row with the dog gets here. Switching to the friend slot must hide a species
        // picker that was visible a moment ago.
        if (c.slotBlock && c.speciesPicker) {
            picker->setSlot(Slot::friend_);
            EXPECT_FALSE(picker->showsSpeciesPicker()) << "a friend is always a cat";
        }
    }
}

// Three sources compete for the caption, in the order hover, selection, first choice. The wording
// also depends on the pack: with two variants the variant is the title and the pack the subtitle,
// with a single variant it is the other way round, and a pack's own description replaces the
// subtitle.
TEST_F(PickerStateTest, TheCaptionShowsTheHoveredCardElseTheSelectionElseTheFirstChoice) {
    model.packList = {pack("tabby", Species::cat, 2), pack("siamese", Species::cat, 1, false, "Talkative"),
                      pack("lone", Species::cat, 1)};
    const auto picker = open();
    EXPECT_EQ(picker->shownChoiceID(), "tabby/v1") << "no selection: the first choice";
    EXPECT_EQ(picker->captionTitle(), "Variant 1");
    EXPECT_EQ(picker->choiceSubtitle(), "Pack tabby");
    picker->selectChoiceID("lone/v1");
    EXPECT_EQ(picker->captionTitle(), "Pack lone");
    EXPECT_EQ(picker->choiceSubtitle(), "Variant 1");
    picker->setHoveredID("siamese/v1");
    EXPECT_EQ(picker->shownChoiceID(), "siamese/v1");
    EXPECT_EQ(picker->choiceSubtitle(), "Talkative");
    picker->setHoveredID("");
    // With the hover over, the caption returns to the selected card and not to the first choice,
    // tabby/v1.
    EXPECT_EQ(picker->shownChoiceID(), "lone/v1");
}

// Each slot holds a draft of its own, which starts from that slot's character and survives
// switching away without a confirmation. The pack used by the other slot is named in the subtitle,
// and that wording changes with the slot being edited.
TEST_F(PickerStateTest, EachSlotNamesTheOtherSlotsPackAndKeepsItsUnfinishedChoice) {
    model.packList = {pack("tabby", Species::cat, 2), pack("siamese"), pack("tuxedo")};
    model.main = PickerModel::Character{model.packList[0], "v2", std::nullopt};
    model.second = PickerModel::Character{model.packList[1], "v1", std::nullopt};
    model.pets = true;
    const auto picker = open();
    EXPECT_EQ(picker->selectedID(), "tabby/v2");
    EXPECT_EQ(picker->otherSlotPackID(), "siamese");
    picker->setHoveredID("siamese/v1");
    EXPECT_EQ(picker->choiceSubtitle(), "Already your friend");
    picker->setHoveredID("");

    picker->setSlot(Slot::friend_);
    EXPECT_EQ(picker->selectedID(), "siamese/v1") << "a slot without a draft starts from its character";
    EXPECT_EQ(picker->otherSlotPackID(), "tabby");
    EXPECT_EQ(picker->mainButtonTitle(), "Change Friend");
    EXPECT_TRUE(picker->showsRemoveFriend());
    picker->setHoveredID("tabby/v1");
    EXPECT_EQ(picker->choiceSubtitle(), "Already your first cat");
    picker->setHoveredID("");
    // This choice is never confirmed. It exists as the friend slot's draft alone, so the check at
    // the end can't be met by reading the model's second character, which is still siamese.
    picker->selectChoiceID("tuxedo/v1");

    picker->setSlot(Slot::first);
    EXPECT_EQ(picker->selectedID(), "tabby/v2");
    EXPECT_FALSE(picker->showsRemoveFriend());
    picker->setSlot(Slot::friend_);
    EXPECT_EQ(picker->selectedID(), "tuxedo/v1") << "the friend's unfinished choice comes back";
}

// Colours taken from a photo belong to the character but are fitted to the variant being looked
// at. Moving from v1 to v2 of the same pack therefore keeps the photo and aligns it again with
// v2's palette, and a pack that can't be recoloured gets no colours at all.
TEST_F(PickerStateTest, APhotoPaletteFollowsRecolourablePacksOnly) {
    model.packList = {recolourable("ginger", 2), pack("plain")};
    const FurPalette photo{RGB{230, 150, 80}, RGB{80, 50, 20}};
    model.main = PickerModel::Character{model.packList[0], "v1", photo};
    const auto picker = open();
    picker->selectChoiceID("ginger/v2");
    ASSERT_TRUE(picker->fur().has_value());
    // Variant ids count from 1 and the list from 0, so index 1 is v2.
    const auto& variant = model.packList[0].manifest().variants[1];
    EXPECT_EQ(*picker->fur(), photo.aligned(model.packList[0].furPalette(variant)));
    picker->selectChoiceID("plain/v1");
    EXPECT_FALSE(picker->fur().has_value());
}

TEST_F(PickerStateTest, ChangingTheSpeciesKeepsOnlyASelectionOfThatSpecies) {
    model.packList = {pack("tabby"), pack("beagle", Species::dog)};
    const auto picker = open();
    picker->selectChoiceID("tabby/v1");
    picker->setSpecies(Species::dog);
    // The cat selection is dropped rather than hidden, so nothing can be confirmed until a dog is
    // picked, although the caption already shows the first dog.
    EXPECT_FALSE(picker->packID().has_value());
    EXPECT_FALSE(picker->canConfirm());
    EXPECT_EQ(picker->shownChoiceID(), "beagle/v1");
    picker->selectChoiceID("beagle/v1");
    picker->setSpecies(Species::cat);
    picker->setSpecies(Species::dog);
    EXPECT_FALSE(picker->packID().has_value()) << "a round trip through cats drops the dog";
}

// A failed choice leaves the window open with its selection, so pressing Return simply tries
// again. The button reads "Add Friend" here because the model has no second character yet.
TEST_F(PickerStateTest, ConfirmingChoosesInItsSlotOrShowsTheFailureNote) {
    model.packList = {pack("tabby"), pack("siamese")};
    model.main = PickerModel::Character{model.packList[0], "v1", std::nullopt};
    model.pets = true;
    model.chooseSucceeds = false;
    const auto picker = open();
    picker->setSlot(Slot::friend_);
    EXPECT_EQ(picker->mainButtonTitle(), "Add Friend");
    picker->selectChoiceID("siamese/v1");
    picker->confirmChoice();
    EXPECT_TRUE(picker->loadFailed());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(picker->selectedID(), "siamese/v1") << "the selection stays";
    model.chooseSucceeds = true;
    ASSERT_TRUE(picker->pressReturn());
    // One entry after two attempts: the failed one was not recorded as chosen.
    ASSERT_EQ(model.chosen.size(), 1u);
    EXPECT_EQ(model.second->pack.id(), "siamese");
    EXPECT_EQ(closes, 1);
}

// The model still holds the completion when the picker is destroyed. Running it afterwards must
// neither reach into the dead picker nor ask for another close, while the choice itself still
// counts in the model.
TEST_F(PickerStateTest, AChoiceAnsweredAfterTheWindowClosedIsHeardByNoOne) {
    model.packList = {pack("tabby"), pack("siamese")};
    model.answerChoices = false;
    auto picker = open();
    picker->selectChoiceID("siamese/v1");
    picker->confirmChoice();
    EXPECT_EQ(closes, 0) << "the window waits for the clips";
    picker.reset();
    ASSERT_EQ(model.unanswered.size(), 1u);
    model.unanswered[0]();
    EXPECT_EQ(model.chosen.size(), 1u);
    EXPECT_EQ(closes, 0);
}

// Names bypass confirmation: every setName goes straight to the model, into the field of the slot
// being edited, and the other slot's name stays as it was.
TEST_F(PickerStateTest, NamesGoToTheModelPerSlotAsTyped) {
    model.packList = {pack("tabby"), pack("siamese")};
    model.main = PickerModel::Character{model.packList[0], "v1", std::nullopt};
    model.pets = true;
    const auto picker = open();
    EXPECT_EQ(picker->namePrompt(), "Name (optional)");
    picker->setName("M");
    picker->setName("Mo");
    EXPECT_EQ(model.firstName, "Mo");
    picker->setSlot(Slot::friend_);
    EXPECT_EQ(picker->namePrompt(), "Friend's name (optional)");
    picker->setName("Pip");
    EXPECT_EQ(model.secondName, "Pip");
    EXPECT_EQ(model.firstName, "Mo");
}

// Removal takes effect at once, with no confirmChoice, and reaches the model exactly once before
// the window closes.
TEST_F(PickerStateTest, RemoveFriendTakesItAwayAndCloses) {
    model.packList = {pack("tabby"), pack("siamese")};
    model.main = PickerModel::Character{model.packList[0], "v1", std::nullopt};
    model.second = PickerModel::Character{model.packList[1], "v1", std::nullopt};
    model.secondName = "Pip";
    model.pets = true;
    const auto picker = open();
    picker->setSlot(Slot::friend_);
    picker->removeFriend();
    EXPECT_EQ(model.companionsRemoved, 1);
    EXPECT_FALSE(model.second.has_value());
    EXPECT_EQ(closes, 1);
}

// Confirming a preview opens the download card instead of choosing. When the download finishes,
// the picker completes the choice on its own, and it must pass on the installed pack, not the
// preview it was holding.
TEST_F(PickerStateTest, APreviewIsDownloadedThenChosenWithoutASecondClick) {
    model.packList = {pack("tabby"), pack("bengal", Species::cat, 1, true)};
    model.main = PickerModel::Character{model.packList[0], "v1", std::nullopt};
    model.pets = true;
    const auto picker = open();
    picker->selectChoiceID("bengal/v1");
    picker->confirmChoice();
    ASSERT_NE(picker->downloadCard(), nullptr);
    EXPECT_TRUE(model.chosen.empty());
    finishDownload(*picker);
    EXPECT_EQ(picker->downloadCard(), nullptr);
    ASSERT_EQ(model.chosen.size(), 1u);
    EXPECT_FALSE(model.chosen[0].pack.isPreview()) << "the installed pack, looked up again by id";
    EXPECT_EQ(closes, 1);
}

TEST_F(PickerStateTest, EscapeAndReturnBelongToTheCardWhileItIsUp) {
    model.packList = {pack("tabby"), pack("bengal", Species::cat, 1, true)};
    model.main = PickerModel::Character{model.packList[0], "v1", std::nullopt};
    model.pets = true;
    // Holding the install open keeps the card up, so the keys can be tried during a download.
    model.answerInstalls = false;
    const auto picker = open();
    picker->selectChoiceID("bengal/v1");
    picker->confirmChoice();
    picker->downloadCard()->appear();
    EXPECT_FALSE(picker->pressReturn()) << "Return neither confirms nor retries while downloading";
    EXPECT_EQ(model.installs, 1);
    EXPECT_TRUE(picker->pressEscape());
    // The card is looked for after this call, which lets its deferred removal take place.
    removeDeletedCards();
    EXPECT_EQ(picker->downloadCard(), nullptr);
    EXPECT_EQ(model.cancelled.size(), 1u) << "removing the card stops the install";
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(picker->selectedID(), "bengal/v1") << "the selection stays";
    EXPECT_TRUE(picker->pressEscape());
    EXPECT_EQ(closes, 1) << "the second Escape is the window's";
}

// Both a restore and a download are pending, and the restore wins: the dog is selected, not tabby.
// Opening alone resumes nothing, so the species is still cat until resumePendingChoice runs.
TEST_F(PickerStateTest, APendingRestoreIsTakenOnceWithItsSpeciesAndColours) {
    const FurPalette saved{RGB{200, 120, 50}, RGB{50, 25, 10}};
    // The restored pack recolours: its colours must survive the choice.
    model.packList = {pack("tabby"), recolourable("beagle", 2, Species::dog, true)};
    model.restore = RestoreTarget{"beagle", "v2", saved};
    model.download = "tabby";
    const auto picker = open();
    EXPECT_EQ(picker->species(), Species::cat);
    picker->resumePendingChoice();
    EXPECT_EQ(picker->species(), Species::dog) << "the restored pack's species, not the first pack's";
    EXPECT_EQ(picker->selectedID(), "beagle/v2");
    finishDownload(*picker);
    ASSERT_EQ(model.chosen.size(), 1u);
    EXPECT_EQ(model.chosen[0].variant, "v2");
    EXPECT_EQ(model.chosen[0].fur, saved) << "the saved colours come back";

    // With the download cleared by hand, a second picker could resume nothing but a leftover
    // restore. The counts staying at 1 show that the first picker used it up.
    model.download.reset();
    const auto second = open();
    second->resumePendingChoice();
    EXPECT_EQ(second->downloadCard(), nullptr) << "only the first picker resumes";
    EXPECT_EQ(model.installs, 1);
    EXPECT_EQ(model.chosen.size(), 1u);
}

// A pending id without a matching pack ends quietly, with no selection, no card and no choice.
TEST_F(PickerStateTest, AResumeThatMatchesNothingIsDropped) {
    model.packList = {pack("tabby")};
    model.download = "nowhere";
    const auto picker = open();
    picker->resumePendingChoice();
    EXPECT_FALSE(picker->packID().has_value());
    EXPECT_EQ(picker->downloadCard(), nullptr);
    EXPECT_TRUE(model.chosen.empty());
}

}  // namespace
}  // namespace pelto::choice
