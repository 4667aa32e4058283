#include "app/shell/pet_session.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/base/log.hpp"
#include "app/shell/analytics.hpp"
#include "app/shell/clip_builder.hpp"
#include "app/shell/launcher.hpp"
#include "app/shell/pack_catalogue.hpp"
#include "app/shell/settings_keys.hpp"
#include "app/shell/settings_state.hpp"
#include "core/packs/pack_error.hpp"
#include "core/packs/rgb.hpp"

namespace pelto::shell {
namespace {

// The screen the user last had the pets on, else the first. Only a whole
// number that a display can carry names one: a negative, fractional or too
// large stored value names none.
std::optional<platform::ScreenInfo> lastScreen(const std::vector<platform::ScreenInfo>& screens,
                                               const SettingsStore& settings) {
    if (screens.empty()) return std::nullopt;
    const double saved = settings.number(keys::screenID).value_or(0);
    if (saved >= 0 && saved <= UINT32_MAX && saved == std::floor(saved)) {
        const auto displayNumber = static_cast<std::uint32_t>(saved);
        for (const auto& screen : screens) {
            if (screen.displayNumber == displayNumber) return screen;
        }
    }
    return screens.front();
}

}  // namespace

PetSession::PetSession(Services services, SavedSettings& saved, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      character_(std::move(saved.character)),
      companion_(std::move(saved.companion)),
      restoring_(std::move(saved.restoring)),
      clips_(new ClipBuilder(this)) {}

PetSession::~PetSession() = default;

// ---- Members ----

void PetSession::setCharacter(std::optional<Character> character) {
    character_ = std::move(character);
    // The pet holds the clips; the model keeps only what names the character.
    if (character_) character_->clips = nullptr;
    emit characterChanged();
}

void PetSession::setCompanion(std::optional<Character> companion) {
    companion_ = std::move(companion);
    if (companion_) companion_->clips = nullptr;
    emit companionChanged();
}

void PetSession::markPetStarted() {
    if (hasPet_) return;
    hasPet_ = true;
    emit hasPetChanged();
}

bool PetSession::isBuildingClips() const { return clips_->isBuilding(); }

// ---- Starting the pets ----

bool PetSession::startPet(const Character& character) {
    if (petStage_) {
        // Settings, connections, the friend and the routine stay as they are.
        try {
            petStage_->setCharacter(character, 0);
        } catch (const std::exception& error) {
            appLogger().error(std::string("Karakter gagal dimuat: ") + error.what());
            offerDownloadAgain(character.pack, error);
            return false;
        }
        markPetStarted();
        return true;
    }

    if (!stageFactory_.screens || !stageFactory_.make) return false;
    const auto screen = lastScreen(stageFactory_.screens(), services_.settings);
    if (!screen) return false;

    const bool selfTest = isSelfTest(services_.settings);
    const stage::PetTuning& tuning = services_.preferences.tuning();
    std::unique_ptr<stage::PetStage> built;
    std::optional<std::string> pairError;
    if (companion_ && !selfTest) {
        try {
            built = stageFactory_.make({character, *companion_}, tuning, *screen);
        } catch (const std::exception& error) {
            pairError = error.what();
        }
    }
    if (!built) {
        try {
            built = stageFactory_.make({character}, tuning, *screen);
        } catch (const std::exception& error) {
            // The friend stays: it was never shown to have failed on its own.
            appLogger().error(std::string("Karakter gagal dimuat: ") + error.what());
            offerDownloadAgain(character.pack, error);
            return false;
        }
        if (pairError) {
            appLogger().error("Teman gagal dimuat dan dilepas: " + *pairError);
            releaseCompanion();
        }
        // In the self-test this drops the friend from the model only; its keys
        // stay for the next normal launch.
        setCompanion(std::nullopt);
    }

    connectStage(*built);
    petStage_ = std::move(built);
    // The first beat publishes the first status, which the connections above
    // already carry to the menu's status.
    petStage_->refresh();
    emit stageStarted(*petStage_, character);
    markPetStarted();
    return true;
}

void PetSession::connectStage(stage::PetStage& stage) {
    const SettingsState& preferences = services_.preferences;
    stage.setInteracts(preferences.catsInteract());
    connect(&stage, &stage::PetStage::crossed, this, &PetSession::saveScreen);
    stage.setPlaysSounds(preferences.playsSounds());
    stage.setRemindsBreaks(preferences.remindsBreaks());
    emit stageBuilt(stage);
}

void PetSession::resumeSaved(bool withFriend, std::function<void()> failed) {
    std::vector<Character> saved{*character_};
    if (companion_ && withFriend) saved.push_back(*companion_);
    clips_->build(ClipBuilder::Slot::main, std::move(saved),
                  [this, failed = std::move(failed)](std::vector<Character> built) {
                      // The friend's clips serve only the friend the session still has.
                      if (built.size() > 1 && companion_ && companion_->pack.id() == built[1].pack.id() &&
                          companion_->variant == built[1].variant) {
                          companion_->clips = built[1].clips;
                      }
                      const bool started = startPet(built.front());
                      if (companion_) companion_->clips = nullptr;
                      if (!started && failed) failed();
                  });
}

void PetSession::saveScreen() {
    if (!petStage_) return;
    // The screen ID the menu's status shows follows with the stage's next status.
    services_.settings.set(keys::screenID, petStage_->status().screenID);
}

// ---- Choosing characters ----

bool PetSession::chooseCharacter(const Character& character) {
    if (!startPet(character)) return false;

    const std::string& packID = character.pack.id();
    const bool isDogNow = character.pack.manifest().species == Species::dog;
    if (isDogNow || (companion_ && companion_->pack.id() == packID)) {
        if (petStage_) petStage_->removeCompanion();
        releaseCompanion();
    }

    SettingsStore& settings = services_.settings;
    settings.set(keys::packID, packID);
    settings.set(keys::variantID, character.variant);
    if (character.fur) {
        settings.set(keys::furPrimary, character.fur->primary.hex());
        settings.set(keys::furSecondary, character.fur->secondary.hex());
    } else {
        settings.remove(keys::furPrimary);
        settings.remove(keys::furSecondary);
    }
    settings.set(keys::hasOnboarded, true);
    setCharacter(character);

    // Always through the size step's own assignment, so the three tuning keys
    // are written and the stage rescales when the step moved.
    const auto range = stage::PetTuning::sizeStepRange(character.pack);
    services_.preferences.setSizeStep(std::clamp(services_.preferences.sizeStep(), range.lower, range.upper));
    // A choice is one act of the user's, not a stream: it reaches the disk now,
    // so a crash in the next second cannot take it back.
    settings.flush();

    if (services_.analytics.isActive()) {
        services_.analytics.send("character.chosen", {{"pack", QString::fromStdString(packID)},
                                                      {"variant", QString::fromStdString(character.variant)},
                                                      {"personalized", character.fur ? "true" : "false"}});
    }
    return true;
}

bool PetSession::canHaveFriend() const {
    if (!character_ || character_->pack.manifest().species != Species::cat) return false;
    const std::string& mainPack = character_->pack.id();
    return std::any_of(packs().begin(), packs().end(), [&](const Pack& pack) {
        return pack.manifest().species == Species::cat && pack.id() != mainPack;
    });
}

bool PetSession::chooseCompanion(const Character& companion) {
    if (!petStage_) return false;
    if (character_ && companion.pack.id() == character_->pack.id()) return false;
    try {
        petStage_->addCompanion(companion);
    } catch (const std::exception& error) {
        appLogger().error(std::string("Teman gagal dimuat: ") + error.what());
        offerDownloadAgain(companion.pack, error);
        return false;
    }
    setCompanion(companion);
    // The friend's photo palette lasts until quit: only the pack and variant
    // are remembered.
    SettingsStore& settings = services_.settings;
    settings.set(keys::companionPackID, companion.pack.id());
    settings.set(keys::companionVariantID, companion.variant);
    settings.flush();
    if (services_.analytics.isActive()) {
        services_.analytics.send("companion.chosen", {{"pack", QString::fromStdString(companion.pack.id())},
                                                      {"variant", QString::fromStdString(companion.variant)}});
    }
    return true;
}

void PetSession::offerDownloadAgain(const Pack& pack, const std::exception& error) {
    // Only a pack's own fault counts, and only a download can be fetched anew:
    // a bundled pack has no preview to go back to. A folder that cannot be
    // compared is not known to be the downloads, so nothing is offered.
    std::error_code ignored;
    if (!dynamic_cast<const PackError*>(&error) || pack.isPreview() ||
        !std::filesystem::equivalent(pack.folder().parent_path(), services_.packsFolder, ignored)) {
        return;
    }
    const auto previews = services_.resources.previews();
    if (!previews) return;
    for (Pack& preview : loadPacks({*previews}, true, [](const auto&, const auto&) {})) {
        if (preview.id() == pack.id()) services_.catalogue.replace(std::move(preview));
    }
}

void PetSession::requestCharacter(const Character& character, Chosen done) {
    clips_->build(ClipBuilder::Slot::main, {character}, [this, done = std::move(done)](std::vector<Character> built) {
        const bool chosen = chooseCharacter(built.front());
        if (done) done(chosen);
    });
}

void PetSession::requestCompanion(const Character& companion, Chosen done) {
    clips_->build(ClipBuilder::Slot::companion, {companion},
                  [this, done = std::move(done)](std::vector<Character> built) {
                      const bool chosen = chooseCompanion(built.front());
                      if (done) done(chosen);
                  });
}

void PetSession::removeCompanion() {
    if (petStage_) petStage_->removeCompanion();
    releaseCompanion();
}

void PetSession::releaseCompanion() {
    setCompanion(std::nullopt);
    services_.preferences.setCompanionName(QString());
    SettingsStore& settings = services_.settings;
    settings.remove(keys::companionPackID);
    settings.remove(keys::companionVariantID);
    settings.flush();
}

// ---- What the picker reads ----

PetSession::Ticket PetSession::installPack(const Pack& pack, Progress progress, Completion completion) {
    // The card shows every failure alike, so only the pack travels on.
    return services_.catalogue.installPack(pack, std::move(progress),
                                           [completion = std::move(completion)](const InstallOutcome& outcome) {
                                               completion(outcome.pack);
                                           });
}

void PetSession::cancelInstall(Ticket ticket) { services_.catalogue.cancelInstall(ticket); }

const std::vector<Pack>& PetSession::packs() const { return services_.catalogue.packs(); }

std::optional<choice::RestoreTarget> PetSession::takeRestoring() {
    auto restore = std::exchange(restoring_, std::nullopt);
    if (!restore) return std::nullopt;
    return choice::RestoreTarget{std::move(restore->pack), std::move(restore->variant), std::move(restore->fur)};
}

std::optional<std::string> PetSession::debugDownload() const { return services_.settings.text("debugDownload"); }

std::optional<std::string> PetSession::debugPhoto() const { return services_.settings.text("debugPhoto"); }

void PetSession::sendAnalytics(const QString& name, const std::map<QString, QString>& parameters) {
    services_.analytics.send(name, parameters);
}

QString PetSession::petName() const { return services_.preferences.petName(); }

void PetSession::setPetName(const QString& name) { services_.preferences.setPetName(name); }

QString PetSession::companionName() const { return services_.preferences.companionName(); }

void PetSession::setCompanionName(const QString& name) { services_.preferences.setCompanionName(name); }

}  // namespace pelto::shell
