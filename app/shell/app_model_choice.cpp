#include <algorithm>

#include "app/base/log.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/settings_keys.hpp"
#include "core/packs/pack_error.hpp"
#include "core/packs/rgb.hpp"

namespace pelto {

bool AppModel::chooseCharacter(const Character& character) {
    if (!startPet(character)) return false;

    const std::string& packID = character.pack.id();
    const bool isDogNow = character.pack.manifest().species == Species::dog;
    if (isDogNow || (companion_ && companion_->pack.id() == packID)) {
        if (petStage_) petStage_->removeCompanion();
        releaseCompanion();
    }

    settings_.set(keys::packID, packID);
    settings_.set(keys::variantID, character.variant);
    if (character.fur) {
        settings_.set(keys::furPrimary, character.fur->primary.hex());
        settings_.set(keys::furSecondary, character.fur->secondary.hex());
    } else {
        settings_.remove(keys::furPrimary);
        settings_.remove(keys::furSecondary);
    }
    settings_.set(keys::hasOnboarded, true);
    setCharacter(character);

    // Always through the size step's own assignment, so the three tuning keys
    // are written and the stage rescales when the step moved.
    const auto range = stage::PetTuning::sizeStepRange(character.pack);
    setSizeStep(std::clamp(tuning_.sizeStep, range.lower, range.upper));
    // A choice is one act of the user's, not a stream: it reaches the disk now,
    // so a crash in the next second cannot take it back.
    settings_.flush();

    if (analytics_->isActive()) {
        analytics_->send("character.chosen", {{"pack", QString::fromStdString(packID)},
                                              {"variant", QString::fromStdString(character.variant)},
                                              {"personalized", character.fur ? "true" : "false"}});
    }
    return true;
}

bool AppModel::canHaveFriend() const {
    if (!character_ || character_->pack.manifest().species != Species::cat) return false;
    const std::string& mainPack = character_->pack.id();
    return std::any_of(packs().begin(), packs().end(), [&](const Pack& pack) {
        return pack.manifest().species == Species::cat && pack.id() != mainPack;
    });
}

bool AppModel::chooseCompanion(const Character& companion) {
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
    settings_.set(keys::companionPackID, companion.pack.id());
    settings_.set(keys::companionVariantID, companion.variant);
    settings_.flush();
    if (analytics_->isActive()) {
        analytics_->send("companion.chosen", {{"pack", QString::fromStdString(companion.pack.id())},
                                              {"variant", QString::fromStdString(companion.variant)}});
    }
    return true;
}

void AppModel::offerDownloadAgain(const Pack& pack, const std::exception& error) {
    // Only a pack's own fault counts, and only a download can be fetched anew:
    // a bundled pack has no preview to go back to.
    std::error_code ignored;
    if (!dynamic_cast<const PackError*>(&error) || pack.isPreview() ||
        !std::filesystem::equivalent(pack.url().parent_path(), packsFolder_, ignored)) {
        return;
    }
    const auto previews = resources_.previews();
    if (!previews) return;
    for (Pack& preview : loadPacks({*previews}, true, [](const auto&, const auto&) {})) {
        if (preview.id() == pack.id()) catalogue_->replace(std::move(preview));
    }
}

void AppModel::requestCharacter(const Character& character, std::function<void(bool)> done) {
    clips_->build(ClipBuilder::Slot::main, {character}, [this, done = std::move(done)](std::vector<Character> built) {
        const bool chosen = chooseCharacter(built.front());
        if (done) done(chosen);
    });
}

void AppModel::requestCompanion(const Character& companion, std::function<void(bool)> done) {
    clips_->build(ClipBuilder::Slot::companion, {companion},
                  [this, done = std::move(done)](std::vector<Character> built) {
                      const bool chosen = chooseCompanion(built.front());
                      if (done) done(chosen);
                  });
}

void AppModel::releaseCompanion() {
    setCompanion(std::nullopt);
    setCompanionName(QString());
    settings_.remove(keys::companionPackID);
    settings_.remove(keys::companionVariantID);
    settings_.flush();
}

}  // namespace pelto
