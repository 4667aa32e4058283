#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {

void PetController::setCharacter(const PetCharacter& character, int index) {
    if (index < 0 || index >= static_cast<int>(pets_.size())) {
        throw std::invalid_argument("no pet at index " + std::to_string(index));
    }
    Pet& pet = *pets_[static_cast<std::size_t>(index)];
    // The new pack's pace sets the action interval anew; a locked pet stays in
    // the behaviour it was locked into, as the pet applies its lock again.
    pet.reloadCharacter(character, tuning_, !followsHabits_);
    if (pets_.size() == 2 && duet_) duet_->traits = petTraits();
    refreshWorld(now());
    // The reload stopped the renderer: the clip starts afresh in the new pack.
    if (isShowing()) render(true);
    publishStatus();
}

void PetController::addCompanion(const PetCharacter& companion) {
    if (pets_.size() != 1) {
        setCharacter(companion, 1);
        return;
    }
    addCompanionPet(companion, pets_.front()->engine.pose().position.x);
    Pet& added = *pets_.back();
    // It starts at the top of its world and falls onto whatever is below.
    added.engine.drop(added.engine.pose().position);
    makeDuet();
    duet_->introduce(1);
    if (isShowing()) beatNow();
}

void PetController::removeCompanion() {
    if (pets_.size() != 2) return;
    const double time = now();
    std::unique_ptr<Pet> removed = std::move(pets_.back());
    pets_.pop_back();
    if (press_ && press_->pet == removed.get()) setPress(std::nullopt);
    if (follower_ == removed.get()) follower_ = nullptr;
    removed->renderer().stop();
    stageOrder_.erase(std::find(stageOrder_.begin(), stageOrder_.end(), removed.get()));
    panel_->mouseView().update();
    // Its pixels no longer take clicks, nor show without a compositor.
    updateRegions();
    frontPet_ = nullptr;
    duet_.reset();
    reportDuetScene();
    pets_.front()->engine.release(time);
    if (isShowing()) beatNow();
}

}  // namespace pelto::stage
