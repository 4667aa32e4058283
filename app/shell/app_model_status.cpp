/*
 * Turns what the stage reports into the model's state, and that state into what the menu shows.
 * Stage signals reach handleDuet, applyStatus, record, saveScreen and syncShelf, which update
 * members, the daily tally, the usage tracker or the saved screen. The const methods read those
 * members and leave the answer to shell functions of the same name.
 */
#include "app/shell/app_model.hpp"
#include "app/shell/menu_status_texts.hpp"
#include "app/shell/settings_keys.hpp"
#include "core/base/enum_names.hpp"

namespace pelto {
namespace {

// Scenes the stage starts on its own when one pet reacts to the other; they
// are not shared moments.
bool isCountedScene(DuetScene scene) {
    // A scene added to the enum counts as a shared moment unless it is listed here.
    return scene != DuetScene::gasp && scene != DuetScene::follow && scene != DuetScene::joinBreak;
}

}  // namespace

void AppModel::handleDuet(std::optional<DuetScene> scene) {
    setDuetScene(scene);
    // The stage reports each started scene once, so each is counted once.
    if (scene) countDuet(*scene);
}

void AppModel::countDuet(DuetScene scene) {
    if (isSelfTest() || !isCountedScene(scene)) return;
    // The change is made in a copy and assigned through setTally, so tally_ still holds the old
    // value when the setter is called.
    DailyTally tally = tally_;
    tally.record("duet", dayKey());
    setTally(tally);
}

void AppModel::applyStatus(const stage::StageStatus& status) {
    setIsAsleep(status.isAsleep);
    setIsHidden(status.isHiddenByUser);
    setIsPaused(status.isPaused);
    setScreenID(status.screenID);
    usage_->setVisible(status.isShowing);
}

void AppModel::record(UsageTracker::Interaction kind) {
    if (isSelfTest()) return;
    usage_->record(kind);
    DailyTally tally = tally_;
    tally.record(std::string(toString(kind)), dayKey());
    setTally(tally);
}

// The number stored here is the one the next start looks for among the displays to place the pets.
void AppModel::saveScreen() {
    if (!petStage_) return;
    // The screenID member follows with the stage's next status.
    settings_.set(keys::screenID, petStage_->status().screenID);
}

void AppModel::syncShelf() {
    if (!petStage_) return;
    const stage::HoldingBoxReading box = petStage_->holdingBox().value_or(stage::HoldingBoxReading{});
    // The shelf is open when the box is pinned, filled or has a drag in progress: a drag with an
    // unpinned, empty box gives open with a count of 0.
    setShelf({box.isPinned || box.itemCount > 0 || box.isDragging, box.itemCount});
}

std::string AppModel::holdingBoxTitle() const { return shell::holdingBoxTitle(shelf_.isOpen, shelf_.count); }

std::string AppModel::displayName() const {
    return shell::displayName(companion_.has_value(), petName_.toStdString(), companionName_.toStdString());
}

std::optional<std::string> AppModel::duetStatus() const {
    return shell::duetStatus(isHidden_, isPaused_, duetScene_);
}

std::string AppModel::menuHeader() const { return shell::menuHeader(duetStatus(), displayName()); }

// The parameter hides the dayKey() method, so the count is for the day the caller names, not
// necessarily today.
std::optional<std::string> AppModel::countPhrase(const std::string& eventKey, std::string_view word,
                                                 const std::string& dayKey) const {
    return shell::countPhrase(tally_, eventKey, word, dayKey);
}

std::vector<std::string> AppModel::todaySummary() const { return shell::todaySummary(tally_, dayKey()); }

bool AppModel::isDog() const {
    return shell::isDog(character_ ? std::optional(character_->pack.manifest().species) : std::nullopt);
}

bool AppModel::isCat() const {
    return shell::isCat(character_ ? std::optional(character_->pack.manifest().species) : std::nullopt);
}

std::vector<Plaything> AppModel::playthings() const {
    // The second argument is evaluated even without a stage, so it needs its own null check.
    return shell::playthings(petStage_ != nullptr, petStage_ && petStage_->firstPetPlaysWithToys());
}

}  // namespace pelto
