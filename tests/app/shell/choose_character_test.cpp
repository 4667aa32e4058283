/*
 * Drives a stage model's session through choosing a main character and choosing or releasing a
 * companion, then checks the outcome in the session, the preferences, the stored settings and the
 * fixture's script. The tests start from a JSON settings text or from the WithFriend setup, make
 * their session calls, and read the result back through storedSettings(). The script's records
 * pile up during a test, so its counts depend on what the setup has done before. Failures are
 * brought about by emptying the fake desktop's screen list or by setting changesFail, and the
 * stored text must then equal a copy taken earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QSignalSpy>

#include "app/base/log.hpp"
#include "app/shell/saved_settings.hpp"
#include "tests/app/shell/stage_model_fixture.hpp"

namespace pelto::shell {
namespace {

using testing::StageModelFixture;

// The palette is assigned even when the argument is left out, so such a character carries nullopt
// whatever the fixture's own builder put there.
stage::PetCharacter character(const std::string& pack, const std::string& variant,
                              std::optional<FurPalette> fur = std::nullopt) {
    stage::PetCharacter made = StageModelFixture::character(pack, variant);
    made.fur = fur;
    return made;
}

// Primary colour first, then secondary. Written in hexadecimal, they can be matched by eye with
// the stored text: A0, 52, 2D becomes "#A0522D" and 30, 20, 10 becomes "#302010".
const FurPalette kPhotoFur{RGB{0xA0, 0x52, 0x2D}, RGB{0x30, 0x20, 0x10}};

// The pets run with a grey realistic cat and the tuxedo friend "Tux", put on
// the stage as the picker puts it; analytics is on from then.
struct WithFriend : StageModelFixture {
    // The order counts. startPet comes first because chooseCompanion is refused while no pets run.
    // Clearing companionsAdded drops the entry of this setup, so a test sees only its own
    // additions. Telemetry goes on last, which keeps the tuxedo friend out of the companion.chosen
    // signals that a test counts.
    WithFriend() : StageModelFixture(R"({"packID": "realistic-cats", "variantID": "grey", "petName": "Mochi"})") {
        model->session().startPet(*model->session().character());
        model->session().chooseCompanion(character("realistic-cats-tuxedo", "classic"));
        model->preferences().setCompanionName("Tux");
        script.companionsAdded.clear();
        model->preferences().setSendsTelemetry(true);
    }
};

// The friend leaves in two cases: the new main character is no cat, or it comes from the friend's
// own pack. Changing only the variant of the main pack does not touch it.
TEST(ChooseCharacter, TheFriendStaysOnlyBesideACatOfAnotherPack) {
    const struct {
        const char* name;
        stage::PetCharacter chosen;
        // Decides the expected companion, removal count, stored keys and name together, so a
        // friend that is only half forgotten fails its row.
        bool keepsFriend;
    } cases[] = {
        {"a dog", character("realistic-dogs", "golden"), false},
        {"a cat of the friend's pack", character("realistic-cats-tuxedo", "classic"), false},
        {"a cat of another pack", character("realistic-cats-siamese", "seal"), true},
        {"another variant of the main pack", character("realistic-cats", "black"), true},
    };
    for (const auto& row : cases) {
        // Built anew for each row, since a row that removes the friend would leave none for the
        // next, and its removal count would carry over.
        WithFriend model;
        ASSERT_TRUE(model->session().chooseCharacter(row.chosen)) << row.name;
        const auto stored = model.storedSettings();
        EXPECT_EQ(model->session().companion().has_value(), row.keepsFriend) << row.name;
        EXPECT_EQ(model.script.companionRemovals, row.keepsFriend ? 0 : 1) << row.name;
        EXPECT_EQ(stored.contains("companionPackID"), row.keepsFriend) << row.name;
        EXPECT_EQ(stored.contains("companionVariantID"), row.keepsFriend) << row.name;
        // A friend that leaves has its name emptied, while its pack and variant keys are taken out
        // of the settings altogether.
        EXPECT_EQ(model->preferences().companionName(), row.keepsFriend ? "Tux" : "") << row.name;
        EXPECT_EQ(stored["packID"], row.chosen.pack.id()) << row.name;
        EXPECT_EQ(stored["variantID"], row.chosen.variant) << row.name;
        // The starting settings hold no such key, so it must have been written by the calls made
        // since.
        EXPECT_EQ(stored["hasOnboarded"], true) << row.name;
        EXPECT_EQ(model->session().character()->pack.id(), row.chosen.pack.id()) << row.name;
    }
}

// The settings name a companion but no main character, and the test never puts a friend on the
// stage. Choosing a dog must clear the leftovers all the same: the name becomes an empty string,
// both keys go, and the script still sees one removal.
TEST(ChooseCharacter, ADogAloneStillEmptiesTheFriendName) {
    StageModelFixture model(R"({"companionName": "Ghost", "companionPackID": "gone", "companionVariantID": "x"})");
    ASSERT_TRUE(model->session().chooseCharacter(character("realistic-dogs", "golden")));
    const auto stored = model.storedSettings();
    EXPECT_EQ(stored["companionName"], "");
    EXPECT_FALSE(stored.contains("companionPackID"));
    EXPECT_FALSE(stored.contains("companionVariantID"));
    EXPECT_EQ(model.script.companionRemovals, 1);
}

TEST(ChooseCharacter, ThePaletteIsStoredOrRemovedAndReported) {
    WithFriend model;
    ASSERT_TRUE(model->session().chooseCharacter(character("realistic-cats", "ginger", kPhotoFur)));
    auto stored = model.storedSettings();
    EXPECT_EQ(stored["furPrimary"], "#A0522D");
    EXPECT_EQ(stored["furSecondary"], "#302010");
    // What the next launch restores.
    EXPECT_EQ(SavedSettings::read(SettingsStore(model.file), model->packs()).character->fur, kPhotoFur);

    // Same pack, no palette. The two colour keys must be deleted here, or the ginger cat's colours
    // would be restored for the black one at the next launch.
    ASSERT_TRUE(model->session().chooseCharacter(character("realistic-cats", "black")));
    stored = model.storedSettings();
    EXPECT_FALSE(stored.contains("furPrimary"));
    EXPECT_FALSE(stored.contains("furSecondary"));

    const auto sent = model.signalsSent("character.chosen", 2);
    std::vector<QJsonObject> chosen;
    for (const auto& body : sent) {
        // Picked by name, so other signals among the requests do not disturb the count.
        if (body["signal"] == "character.chosen") chosen.push_back(body["parameters"].toObject());
    }
    // Each signal is its own request, so the collector may hear them in either order.
    std::sort(chosen.begin(), chosen.end(),
              [](const QJsonObject& a, const QJsonObject& b) { return a["variant"].toString() < b["variant"].toString(); });
    ASSERT_EQ(chosen.size(), 2u);
    // After sorting by variant, black stands before ginger although it was chosen second.
    // "personalized" is text, not a JSON boolean, and says only whether a palette was given. Whole
    // objects are compared, so a signal that also carried the colours would fail.
    EXPECT_EQ(chosen[0], (QJsonObject{{"pack", "realistic-cats"}, {"variant", "black"}, {"personalized", "false"}}));
    EXPECT_EQ(chosen[1], (QJsonObject{{"pack", "realistic-cats"}, {"variant", "ginger"}, {"personalized", "true"}}));
}

// A stored step beyond the limits is brought to the nearer one: 9 becomes 4 and -7 becomes -4,
// while 2 stays as it is.
TEST(ChooseCharacter, TheSizeStepIsFittedAndAlwaysHandedOn) {
    const struct {
        int stored;
        int expected;
    } cases[] = {{9, 4}, {-7, -4}, {2, 2}};
    for (const auto& row : cases) {
        StageModelFixture model(R"({"sizeStep": )" + std::to_string(row.stored) + R"(, "speed": 1.5})");
        ASSERT_TRUE(model->session().startPet(character("realistic-cats", "grey")));
        // Attached after startPet, so the single change counted below comes from chooseCharacter.
        // It is expected for the stored 2 as well, where fitting alters nothing.
        QSignalSpy tuning(&model.model->preferences(), &shell::SettingsState::tuningChanged);
        ASSERT_TRUE(model->session().chooseCharacter(character("realistic-cats", "black")));
        EXPECT_EQ(model->preferences().tuning().sizeStep, row.expected);
        EXPECT_EQ(tuning.count(), 1);
        // An assertion, because the lines below index tunings[0] and must not run on an empty
        // list.
        ASSERT_EQ(model.script.tunings.size(), 1u) << row.stored;
        // The settings give a speed of 1.5 but no activity, so the last value shows that a missing
        // activity counts as 1.0.
        EXPECT_EQ(model.script.tunings[0], (stage::PetTuning{row.expected, 1.5, 1.0}));
        EXPECT_EQ(model.controller()->tuning(), model.script.tunings[0]);
        const auto stored = model.storedSettings();
        EXPECT_EQ(stored["sizeStep"], row.expected);
        EXPECT_EQ(stored["speed"], 1.5);
        // Written back although the starting settings had no activity: a choice stores the
        // complete tuning, not just the step it fitted.
        EXPECT_EQ(stored["activity"], 1.0);
    }
}

TEST(ChooseCharacter, AFailedStartStoresNothing) {
    StageModelFixture model(R"({"petName": "Mochi"})");
    model->preferences().setSendsTelemetry(true);
    // Taken after telemetry is switched on, so whatever that stores is already part of the text
    // compared at the end.
    const std::string before = model.storedSettings().dump();
    // Without a screen the pets cannot start, so the choice fails before there is any character.
    model.platform.fakeDesktop.screenList.clear();
    EXPECT_FALSE(model->session().chooseCharacter(character("realistic-dogs", "golden")));
    EXPECT_FALSE(model->session().character().has_value());

    // A reload that fails leaves the running pets and the saved choice.
    model.platform.fakeDesktop.screenList = {{"LEFT", 11, Rect{0, 0, 1280, 800}, Rect{0, 0, 1280, 800}, ""}};
    // The copy in "before" is older than this call, so the comparison below also shows that
    // startPet by itself stores nothing about the cat.
    ASSERT_TRUE(model->session().startPet(character("realistic-cats", "grey")));
    // Set only once the cat is running, so that the failure meets a reload and not the start.
    model.script.changesFail = true;
    LogCapture log;
    EXPECT_FALSE(model->session().chooseCharacter(character("realistic-dogs", "golden")));
    EXPECT_EQ(model.storedSettings().dump(), before);
    // The capture was opened after the first failure and the whole list is compared, so the failed
    // reload must log this one line and nothing more.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Karakter gagal dimuat: frame cut short"});
    EXPECT_EQ(model.script.companionRemovals, 0);
    // Telemetry is on, so a report of either failed choice would show up here.
    for (const auto& body : model.signalsSent()) EXPECT_NE(body["signal"], "character.chosen");
}

// Having a friend takes a main cat and a second cat pack to choose from. The last two rows share
// their settings and differ only in the packs: with just realistic-cats and realistic-dogs loaded,
// the dogs do not count as a possible friend.
TEST(Friend, WhoMayHaveOne) {
    const auto cats = StageModelFixture::bundledPacks();
    std::vector<Pack> mainCatsAndDogs;
    for (const Pack& pack : cats) {
        if (pack.id() == "realistic-cats" || pack.id() == "realistic-dogs") mainCatsAndDogs.push_back(pack);
    }
    const struct {
        const char* name;
        const char* settings;
        std::vector<Pack> packs;
        bool expected;
    } cases[] = {
        {"no main character", R"({})", cats, false},
        {"a dog", R"({"packID": "realistic-dogs", "variantID": "golden"})", cats, false},
        {"a cat with other cat packs", R"({"packID": "realistic-cats", "variantID": "grey"})", cats, true},
        {"the only cat pack", R"({"packID": "realistic-cats", "variantID": "grey"})", mainCatsAndDogs, false},
    };
    for (const auto& row : cases) {
        // startPet is not called, so the answer has to come from the settings and the packs alone.
        StageModelFixture model(row.settings, {}, row.packs);
        EXPECT_EQ(model->session().canHaveFriend(), row.expected) << row.name;
    }
}

TEST(Friend, APreviewCatPackCountsAsAPossibleFriend) {
    std::vector<Pack> packs;
    for (const Pack& pack : StageModelFixture::bundledPacks()) {
        // Keeps only the main pack, which leaves the preview pack added below as the one possible
        // friend.
        if (pack.id() == "realistic-cats") packs.push_back(pack);
    }
    packs.push_back(Pack::load(std::filesystem::path(PELTO_SHARE_DIR) / "Previews" / "realistic-cats-bengal", true));
    StageModelFixture model(R"({"packID": "realistic-cats", "variantID": "grey"})", {}, packs);
    EXPECT_TRUE(model->session().canHaveFriend());
}

TEST(Friend, ChoosingStoresThePackAndVariantOnly) {
    WithFriend model;
    ASSERT_TRUE(model->session().chooseCompanion(character("realistic-cats-siamese", "blue", kPhotoFur)));
    EXPECT_EQ(model.script.companionsAdded, std::vector<std::string>{"realistic-cats-siamese/blue"});
    // The palette holds for the running friend only. No colour is stored for it, as the nullopt
    // after the restore below shows.
    EXPECT_EQ(model->session().companion()->fur, kPhotoFur);
    auto stored = model.storedSettings();
    EXPECT_EQ(stored["companionPackID"], "realistic-cats-siamese");
    EXPECT_EQ(stored["companionVariantID"], "blue");
    EXPECT_EQ(stored["companionName"], "Tux");  // untouched
    // The next launch restores the friend with its pack's own colours.
    const auto restored = SavedSettings::read(SettingsStore(model.file), model->packs());
    ASSERT_TRUE(restored.companion);
    EXPECT_EQ(restored.companion->fur, std::nullopt);

    // The same friend again reloads it and reports again.
    ASSERT_TRUE(model->session().chooseCompanion(character("realistic-cats-siamese", "blue")));
    std::vector<QJsonObject> chosen;
    for (const auto& body : model.signalsSent("companion.chosen", 2)) {
        if (body["signal"] == "companion.chosen") chosen.push_back(body["parameters"].toObject());
    }
    ASSERT_EQ(chosen.size(), 2u);
    // Unlike character.chosen, this signal has no "personalized" entry, even though the first
    // choice had a palette. Both choices name the same pack and variant, so it does not matter
    // which request arrived last.
    EXPECT_EQ(chosen[1], (QJsonObject{{"pack", "realistic-cats-siamese"}, {"variant", "blue"}}));
}

TEST(Friend, RefusalsChangeNothing) {
    {
        StageModelFixture model;
        EXPECT_FALSE(model->session().chooseCompanion(character("realistic-cats-tuxedo", "classic")));  // no pets yet
    }
    WithFriend model;
    const std::string before = model.storedSettings().dump();
    LogCapture log;
    // Another variant of the main character's pack is still the main pack, so it is refused. This
    // refusal is quiet: nothing is logged and no friend is handed to the stage.
    EXPECT_FALSE(model->session().chooseCompanion(character("realistic-cats", "black")));  // the main pack
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(model.script.companionsAdded.empty());

    // The siamese pack would be allowed, so this call gets as far as loading and fails there. That
    // is logged, and the tuxedo friend stays.
    model.script.changesFail = true;
    EXPECT_FALSE(model->session().chooseCompanion(character("realistic-cats-siamese", "seal")));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Teman gagal dimuat: frame cut short"});
    EXPECT_EQ(model->session().companion()->pack.id(), "realistic-cats-tuxedo");
    EXPECT_EQ(model.storedSettings().dump(), before);
    for (const auto& body : model.signalsSent()) EXPECT_NE(body["signal"], "companion.chosen");
}

TEST(Friend, ReleasingForgetsItEvenWithoutOne) {
    StageModelFixture model(R"({"companionName": "Tux"})");
    // Counts changes of the name, not calls: the first removal takes it from "Tux" to empty, the
    // second finds it empty already and must not signal again.
    QSignalSpy names(&model.model->preferences(), &shell::SettingsState::companionNameChanged);
    model->session().removeCompanion();
    model->session().removeCompanion();
    EXPECT_EQ(names.count(), 1);
    const auto stored = model.storedSettings();
    EXPECT_EQ(stored["companionName"], "");
    EXPECT_FALSE(stored.contains("companionPackID"));
    EXPECT_FALSE(stored.contains("companionVariantID"));
    EXPECT_EQ(model.script.companionRemovals, 0);  // no stage yet
}

}  // namespace
}  // namespace pelto::shell
