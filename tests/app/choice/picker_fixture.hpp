/*
 * Supplies the picker tests with an application model held in memory, a folder for generated packs
 * and time moved by hand. A test fills the model's public fields, opens a picker over it and then
 * reads back what the picker asked for. Choices and installs are answered within the call unless a
 * switch holds them back, which lets a test look at the state in between. Pickers are handed
 * references to the fixture's model and clock, so they must not outlive the fixture.
 */
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/choice/picker_state.hpp"
#include "tests/app/choice/choice_packs.hpp"
#include "tests/app/support/virtual_time.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {

using pelto::testing::writeChoicePack;

// The application model as far as the picker sees it. A preview install
// answers at once by putting the installed pack in the preview's place, as the
// catalogue does.
class FakeModel : public PickerModel {
public:
    std::vector<Pack> packList;
    std::optional<Character> main;
    std::optional<Character> second;
    bool pets = false;
    bool friendPossible = true;
    bool chooseSucceeds = true;
    // False: choices wait in `unanswered` until the test answers them, as
    // while the model builds the clips.
    bool answerChoices = true;
    // Calling an entry performs the choice and reports its result; entries stay here afterwards
    // until the test removes them.
    std::vector<std::function<void()>> unanswered;
    bool installSucceeds = true;
    // False: the install stays open for good, and only its ticket is returned, for a test of
    // cancelling.
    bool answerInstalls = true;
    std::optional<RestoreTarget> restore;
    std::optional<std::string> download;
    std::optional<std::string> photo;
    std::vector<std::pair<QString, std::map<QString, QString>>> signalsSent;
    QString firstName;
    QString secondName;
    std::vector<Character> chosen;
    int companionsRemoved = 0;
    int installs = 0;
    std::vector<Ticket> cancelled;

    const std::vector<Pack>& packs() const override { return packList; }
    const std::optional<Character>& character() const override { return main; }
    const std::optional<Character>& companion() const override { return second; }
    bool hasPet() const override { return pets; }
    bool canHaveFriend() const override { return friendPossible; }
    // The closure holds copies because it may run long after the caller's references are gone. The
    // choice itself is made when the closure runs, so `chooseSucceeds` counts as it stands then.
    void requestCharacter(const Character& character, Chosen chosen) override {
        answer([this, character, chosen] { chosen(choose(character, main)); });
    }
    void requestCompanion(const Character& companion, Chosen chosen) override {
        answer([this, companion, chosen] { chosen(choose(companion, second)); });
    }
    // The name goes with the companion; the first pet is not touched.
    void removeCompanion() override {
        ++companionsRemoved;
        second.reset();
        secondName.clear();
    }
    // Hands the target over once; a second call gets nothing.
    std::optional<RestoreTarget> takeRestoring() override { return std::exchange(restore, std::nullopt); }
    std::optional<std::string> debugDownload() const override { return download; }
    std::optional<std::string> debugPhoto() const override { return photo; }
    void sendAnalytics(const QString& name, const std::map<QString, QString>& parameters) override {
        signalsSent.emplace_back(name, parameters);
    }
    QString petName() const override { return firstName; }
    void setPetName(const QString& name) override { firstName = name; }
    QString companionName() const override { return secondName; }
    void setCompanionName(const QString& name) override { secondName = name; }

    // Ends in one of three ways: no answer, a failure, or the pack loaded again as installed. In
    // the last two the completion runs before this returns, so the caller has no ticket yet when
    // it is told the result.
    Ticket installPack(const Pack& pack, Progress, Completion completion) override {
        ++installs;
        // The first install gets 41, the second 42, so each open one can be told apart in
        // `cancelled` and none equals the 0 returned for answered ones.
        if (!answerInstalls) return 40 + static_cast<Ticket>(installs);
        if (!installSucceeds) {
            completion(std::nullopt);
            return 0;
        }
        // Loaded before the list is changed, because `pack` may itself refer to an entry of that
        // list.
        const Pack installed = Pack::load(pack.folder(), false);
        // The list is updated before the completion runs, so a caller that looks at packs() from
        // there finds the installed pack.
        for (Pack& listed : packList) {
            if (listed.id() == pack.id()) listed = installed;
        }
        completion(installed);
        return 0;
    }
    void cancelInstall(Ticket ticket) override { cancelled.push_back(ticket); }

private:
    void answer(std::function<void()> choice) {
        if (answerChoices) {
            choice();
        } else {
            unanswered.push_back(std::move(choice));
        }
    }
    // Shared by both slots. A refusal leaves everything as it was; a success records the
    // character, fills the slot and makes hasPet() true.
    bool choose(const Character& character, std::optional<Character>& slot) {
        if (!chooseSucceeds) return false;
        chosen.push_back(character);
        slot = character;
        pets = true;
        return true;
    }
};

// Base for the picker tests, with helpers that write packs to `dir`, open a picker and move its
// time.
class PickerStateTest : public ::testing::Test {
protected:
    Pack pack(const std::string& id, Species species = Species::cat, int variants = 1, bool preview = false,
              std::optional<std::string> tagline = std::nullopt) {
        return writeChoicePack(dir.path(), id, species, variants, std::move(tagline), preview);
    }

    // A pack whose fur follows a palette.
    Pack recolourable(const std::string& id, int variants, Species species = Species::cat, bool preview = false) {
        const Pack written = pack(id, species, variants, preview);
        const auto file = written.folder() / "manifest.json";
        nlohmann::json manifest = nlohmann::json::parse(std::ifstream(file));
        manifest["recolor"] = {{"mode", "palette"}};
        // The stream is a temporary and closes at the end of this statement, so the manifest is
        // complete on disk before the pack is loaded from it again.
        std::ofstream(file) << manifest.dump();
        return Pack::load(written.folder(), preview);
    }

    std::unique_ptr<PickerState> open() {
        return std::make_unique<PickerState>(model, [this] { ++closes; }, clock);
    }

    // Objects given to deleteLater() wait for an event loop to be entered, which these tests do
    // not have; asking for this event type by name deletes them now.
    static void removeDeletedCards() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void advance(double seconds) { pelto::testing::advanceTogether(clock, scheduler, seconds); }
    // Lets a shown download card run to its end.
    void finishDownload(PickerState& picker) {
        ASSERT_NE(picker.downloadCard(), nullptr);
        // No view draws the card in these tests, so its appearance is reported by hand.
        picker.downloadCard()->appear();
        advance(3.0);
        removeDeletedCards();
    }

    pelto::testing::TempDir dir;
    ManualClock clock;
    ManualScheduler scheduler;
    FakeModel model;
    // How often a picker has asked for its window to be closed.
    int closes = 0;
};

}  // namespace pelto::choice
