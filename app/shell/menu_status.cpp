/*
 * Keeps what the menu shows about the pets and carries out its pause and come-here operations.
 * Each stage the session builds is hooked up in follow(); its signals then run the handlers, which
 * pass values to the setters, and those store them and emit change signals. The operations only
 * ask the stage, so the stored status changes when the stage reports back through applyStatus().
 * The texts are worked out from the current state at each call.
 */
#include "app/shell/menu_status.hpp"

#include <QPointer>

#include "app/shell/launcher.hpp"
#include "app/shell/menu_status_texts.hpp"
#include "app/shell/pet_session.hpp"
#include "app/shell/settings_keys.hpp"
#include "app/shell/stored_member.hpp"
#include "app/shell/settings_state.hpp"
#include "core/base/enum_names.hpp"

namespace pelto::shell {
namespace {

// Scenes the stage starts on its own when one pet reacts to the other; they
// are not shared moments.
bool isCountedScene(DuetScene scene) {
    return scene != DuetScene::gasp && scene != DuetScene::follow && scene != DuetScene::joinBreak;
}

}  // namespace

MenuStatus::MenuStatus(Services services, DailyTally tally, QObject* parent)
    : QObject(parent), services_(services), tally_(std::move(tally)) {
    connect(&services_.session, &PetSession::stageBuilt, this, &MenuStatus::follow);
}

// ---- Members ----

void MenuStatus::setShelf(ShelfState shelf) {
    // Unlike the setters below, this one emits even when the new value equals the old.
    shelf_ = shelf;
    emit shelfChanged();
}

void MenuStatus::setDuetScene(std::optional<DuetScene> scene) {
    if (storeChanged(duetScene_, scene)) emit duetSceneChanged();
}

void MenuStatus::setIsAsleep(bool value) {
    if (storeChanged(isAsleep_, value)) emit isAsleepChanged();
}

void MenuStatus::setIsHidden(bool value) {
    if (storeChanged(isHidden_, value)) emit isHiddenChanged();
}

void MenuStatus::setIsPaused(bool value) {
    if (storeChanged(isPaused_, value)) emit isPausedChanged();
}

void MenuStatus::setScreenID(std::uint32_t value) {
    if (storeChanged(screenID_, value)) emit screenIDChanged();
}

void MenuStatus::setTally(const DailyTally& tally) {
    if (storeChanged(tally_, tally)) emit tallyChanged();
    // Saved on every call, whether or not the signal went out.
    services_.settings.set(keys::dailyTally, nlohmann::json(tally_));
}

// ---- What the stage reports ----

void MenuStatus::follow(stage::PetStage& stage) {
    // Qt drops these connections when the stage is destroyed, so a later stage is followed without
    // undoing the earlier ones.
    connect(&stage, &stage::PetStage::duetChanged, this, &MenuStatus::handleDuet);
    connect(&stage, &stage::PetStage::statusChanged, this, &MenuStatus::applyStatus);
    connect(&stage, &stage::PetStage::interacted, this, &MenuStatus::record);
    connect(&stage, &stage::PetStage::holdingBoxChanged, this, &MenuStatus::syncShelf);
}

void MenuStatus::handleDuet(std::optional<DuetScene> scene) {
    // The count below does not depend on this changing the stored scene, so the same scene started
    // twice in a row counts twice.
    setDuetScene(scene);
    // The stage reports each started scene once, so each is counted once.
    if (scene) countDuet(*scene);
}

void MenuStatus::countDuet(DuetScene scene) {
    if (isSelfTest(services_.settings) || !isCountedScene(scene)) return;
    // Work on a copy: setTally() compares with the stored tally, and a change made in place would
    // look like no change and emit nothing.
    DailyTally tally = tally_;
    tally.record("duet", dayKey());
    setTally(tally);
}

void MenuStatus::applyStatus(const stage::StageStatus& status) {
    // The values are stored one by one, each with its own signal, so a slot called directly by an
    // early one still reads the previous values of the later ones.
    setIsAsleep(status.isAsleep);
    setIsHidden(status.isHiddenByUser);
    setIsPaused(status.isPaused);
    setScreenID(status.screenID);
    services_.usage.setVisible(status.isShowing);
}

void MenuStatus::record(UsageTracker::Interaction kind) {
    // A self-test run adds nothing to the usage records or the daily counts.
    if (isSelfTest(services_.settings)) return;
    services_.usage.record(kind);
    DailyTally tally = tally_;
    tally.record(std::string(toString(kind)), dayKey());
    setTally(tally);
}

void MenuStatus::syncShelf() {
    auto* stage = services_.session.stage();
    if (!stage) return;
    const stage::HoldingBoxReading box = stage->holdingBox().value_or(stage::HoldingBoxReading{});
    // An unpinned box with 2 items reads as open with count 2; once emptied, and with no drag
    // under way, it reads as closed with 0.
    setShelf({box.isPinned || box.itemCount > 0 || box.isDragging, box.itemCount});
}

// Read from the clock at each call, so a program left running overnight moves on to the next day's
// key.
std::string MenuStatus::dayKey() const { return pelto::dayKey(services_.clock.localCalendar()); }

// ---- The menu's operations ----

void MenuStatus::togglePause() {
    auto* pets = services_.session.stage();
    if (isPaused_) {
        if (!pets) return;
        // Showing the pets is the stage's one way to end a pause before its
        // hour is up; pets the user hid stay hidden.
        const bool hidden = pets->status().isHiddenByUser;
        // Must come after hidden is read, since this call changes that very state.
        pets->setHiddenByUser(false);
        if (hidden) pets->setHiddenByUser(true);
        return;
    }
    // Recorded even without a stage, although no pause starts then.
    services_.usage.recordHidden(QStringLiteral("pause"));
    if (pets) pets->pause(3600);
}

void MenuStatus::comeHere() {
    auto* pets = services_.session.stage();
    if (!pets) return;
    pets->run(stage::PetCommand::comeHere);
    services_.session.saveScreen();
}

// ---- The menu's texts ----

std::string MenuStatus::holdingBoxTitle() const { return shell::holdingBoxTitle(shelf_.isOpen, shelf_.count); }

std::string MenuStatus::displayName() const {
    return shell::displayName(services_.session.companion().has_value(),
                              services_.preferences.petName().toStdString(),
                              services_.preferences.companionName().toStdString());
}

std::optional<std::string> MenuStatus::duetStatus() const {
    return shell::duetStatus(isHidden_, isPaused_, duetScene_);
}

std::string MenuStatus::menuHeader() const { return shell::menuHeader(duetStatus(), displayName()); }

// The dayKey parameter hides the method of that name here: the caller picks the day, where
// todaySummary() takes the current one.
std::optional<std::string> MenuStatus::countPhrase(const std::string& eventKey, std::string_view word,
                                                   const std::string& dayKey) const {
    return shell::countPhrase(tally_, eventKey, word, dayKey);
}

std::vector<std::string> MenuStatus::todaySummary() const { return shell::todaySummary(tally_, dayKey()); }

bool MenuStatus::isDog() const {
    const auto& character = services_.session.character();
    return shell::isDog(character ? std::optional(character->pack.manifest().species) : std::nullopt);
}

bool MenuStatus::isCat() const {
    const auto& character = services_.session.character();
    return shell::isCat(character ? std::optional(character->pack.manifest().species) : std::nullopt);
}

std::vector<Plaything> MenuStatus::playthings() const {
    const auto* stage = services_.session.stage();
    // The stage is checked before it is asked about toys, so without one both arguments are false.
    return shell::playthings(stage != nullptr, stage && stage->firstPetPlaysWithToys());
}

}  // namespace pelto::shell
