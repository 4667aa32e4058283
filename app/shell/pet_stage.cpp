#include "app/shell/pet_stage.hpp"

namespace pelto {

PetStage::PetStage(std::unique_ptr<stage::PetController> controller) : controller_(std::move(controller)) {}

PetStage::~PetStage() = default;

void PetStage::setCharacter(const Character& character, int index) { controller_->setCharacter(character, index); }

void PetStage::addCompanion(const Character& companion) { controller_->addCompanion(companion); }

void PetStage::removeCompanion() { controller_->removeCompanion(); }

bool PetStage::isUserPresent() const { return controller_->isUserPresent(); }

void PetStage::greet() { controller_->greet(); }

bool PetStage::beg() { return controller_->beg(); }

std::optional<HoldingBoxReading> PetStage::holdingBox() const {
    const holding_box::ShelfController& box = controller_->shelf();
    return HoldingBoxReading{box.isPinned(), static_cast<int>(box.shelf().items.size()), box.watcher().isDragging()};
}

void PetStage::onHoldingBoxChange(std::function<void()> handler) { controller_->shelf().onChange = std::move(handler); }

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
