#include "app/shell/pet_stage.hpp"

#include <stdexcept>

namespace pelto {

PetStage::PetStage(std::unique_ptr<stage::PetController> controller) : controller_(std::move(controller)) {}

PetStage::~PetStage() = default;

// Character and friend changes come with the two-pet stage; until then a change
// fails the way a failed load does, so the callers keep everything as it was.
void PetStage::setCharacter(const Character&, int) {
    throw std::runtime_error("the stage cannot change a pet's character yet");
}

void PetStage::addCompanion(const Character&) {
    throw std::runtime_error("the stage cannot add a friend yet");
}

// A one-pet stage has no second pet to take away.
void PetStage::removeCompanion() {}

bool PetStage::isUserPresent() const { return controller_->isUserPresent(); }

void PetStage::greet() { controller_->greet(); }

bool PetStage::beg() { return controller_->beg(); }

std::optional<HoldingBoxReading> PetStage::holdingBox() const { return std::nullopt; }

// The one place where the holding box's onChange is connected once the stage
// owns a holding box.
void PetStage::onHoldingBoxChange(std::function<void()>) {}

bool PetStage::firstPetPlaysWithToys() const {
    const auto& pets = controller_->pets();
    return !pets.empty() && pets.front()->playsWithToys();
}

void PetStage::setTuning(const stage::PetTuning& tuning) { controller_->setTuning(tuning); }

void PetStage::setPlaysSounds(bool enabled) { controller_->sound().isEnabled = enabled; }

void PetStage::setRemindsBreaks(bool enabled) { controller_->remindsBreaks = enabled; }

void PetStage::setInteracts(bool enabled) {
    controller_->interacts = enabled;
    controller_->syncDuetSettings();
}

StageFactory StageFactory::over(stage::StageServices services) {
    StageFactory factory;
    platform::Platform* platform = &services.platform;
    factory.screens = [platform] { return platform->desktop().screens(); };
    factory.make = [services](const std::vector<stage::PetCharacter>& characters, const stage::PetTuning& tuning,
                              const platform::ScreenInfo& screen) {
        return std::make_unique<PetStage>(
            std::make_unique<stage::PetController>(characters, tuning, screen, services));
    };
    return factory;
}

}  // namespace pelto
