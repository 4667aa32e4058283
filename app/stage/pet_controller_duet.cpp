/*
 * Places a companion pet, builds the duet from both pets' traits and announces scene changes.
 */
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {

void PetController::addCompanionPet(const PetCharacter& character, double nearX) {
    placePet(character, [nearX](const World& world) { return companionSpot(world, nearX); });
}

void PetController::makeDuet() {
    duet_.emplace(now(), petTraits(), DuetConfig{}, Rng(nextSeed_++));
    syncDuetSettings();
}

std::array<Sociability, 2> PetController::petTraits() const {
    const auto social = [](const Pet& pet) {
        const auto& personality = pet.character().pack.manifest().personality;
        return Sociability(personality ? personality->social : std::nullopt);
    };
    // Needs two pets: neither index is checked, so makeDuet must come after both are placed.
    return {social(*pets_[0]), social(*pets_[1])};
}

void PetController::reportDuetScene() {
    const std::optional<DuetScene> scene = duet_ ? duet_->scene() : std::nullopt;
    // Callers may report after every step; only a changed scene emits.
    if (scene == playing_) return;
    playing_ = scene;
    emit duetChanged(scene);
}

}  // namespace pelto::stage
