/*
 * Forwards the shell's calls to the one PetController it owns and passes that controller's signals
 * on as its own. State lives in the controller and the objects it hands out, such as the shelf,
 * the panel and the sound, so nothing is cached here and each getter reads the current value. Most
 * methods are a single call; acting on all pets, reading the holding box and building the factory
 * do more. Errors thrown by the controller pass through to the caller uncaught.
 */
#include "app/shell/pet_stage.hpp"

#include "app/selftest/films.hpp"
#include "app/selftest/self_test.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "core/engine/behavior_engine.hpp"

namespace pelto {

using stage::PetController;

// Joins signal to signal, so a report reaches the stage's listeners with its arguments unchanged.
// The controller must not be null, since the other methods use it unchecked, and anything it emits
// while it is itself being built is not relayed.
PetStage::PetStage(std::unique_ptr<PetController> controller) : controller_(std::move(controller)) {
    connect(controller_.get(), &PetController::statusChanged, this, &PetStage::statusChanged);
    connect(controller_.get(), &PetController::interacted, this, &PetStage::interacted);
    connect(controller_.get(), &PetController::duetChanged, this, &PetStage::duetChanged);
    connect(controller_.get(), &PetController::crossed, this, &PetStage::crossed);
}

// Defined here because destroying the unique_ptr needs the complete PetController, which the
// header only declares.
PetStage::~PetStage() = default;

void PetStage::refresh() { controller_->refresh(); }

stage::StageStatus PetStage::status() const { return controller_->currentStatus(); }

std::uint32_t PetStage::screenID() const { return controller_->screenID(); }

void PetStage::setHiddenByUser(bool hidden) { controller_->setHiddenByUser(hidden); }

void PetStage::pause(double seconds) { controller_->pause(seconds); }

void PetStage::setCharacter(const Character& character, int index) { controller_->setCharacter(character, index); }

void PetStage::addCompanion(const Character& companion) { controller_->addCompanion(companion); }

void PetStage::removeCompanion() { controller_->removeCompanion(); }

// With no pets on the stage the answer is false; the check must come first, as front() on an empty
// list is undefined.
bool PetStage::firstPetPlaysWithToys() const {
    const auto& pets = controller_->pets();
    return !pets.empty() && pets.front()->playsWithToys();
}

bool PetStage::isUserPresent() const { return controller_->isUserPresent(); }

void PetStage::greet() { controller_->greet(); }

bool PetStage::beg() { return controller_->beg(); }

void PetStage::comeHere() { controller_->comeHere(); }

void PetStage::move(const platform::ScreenInfo& screen) { controller_->move(screen); }

void PetStage::toggleSleep() { controller_->toggleSleep(); }

void PetStage::feed() { controller_->feed(); }

void PetStage::giveTreat() { controller_->giveTreat(); }

bool PetStage::callForBreak() { return controller_->callForBreak(); }

void PetStage::climbWindow() { controller_->climbWindow(); }

void PetStage::rummageInTrash() { controller_->rummageInTrash(); }

void PetStage::playFetchOrLaser() { controller_->playFetchOrLaser(); }

void PetStage::playWithFeather() { controller_->playWithFeather(); }

void PetStage::playWithYarn() { controller_->playWithYarn(); }

void PetStage::surpriseMe() { controller_->surpriseMe(); }

std::vector<Command> PetStage::availableCommands() const { return controller_->availableCommands(); }

void PetStage::perform(Command command) { controller_->perform(command); }

void PetStage::play(Plaything toy) { controller_->play(toy); }

void PetStage::playTogether(DuetScene scene) { controller_->playTogether(scene); }

void PetStage::actOnAllPets(AllPetsAction action) {
    // Showing the pets again first: hidden or paused ones would not react.
    controller_->resume();
    // Read once before the loop, so every engine gets the same moment and no pet's reaction starts
    // later than another's.
    const double now = controller_->clock().mediaSeconds();
    for (const auto& pet : controller_->pets()) {
        if (action == AllPetsAction::click) {
            pet->engine.click(now);
        } else {
            pet->engine.trick(now);
        }
    }
    // Runs after the loop, once each engine has its new action, so that one beat shows them all.
    controller_->beatNow();
}

std::optional<HoldingBoxReading> PetStage::holdingBox() const {
    const holding_box::ShelfController& box = controller_->shelf();
    // This stage has a box, so the reading is never empty: three items, unpinned and with no drag
    // under way, give {false, 3, false}.
    return HoldingBoxReading{box.isPinned(), static_cast<int>(box.shelf().items.size()), box.watcher().isDragging()};
}

// The shelf keeps one handler: a second call replaces the first, and an empty function clears it.
void PetStage::onHoldingBoxChange(std::function<void()> handler) { controller_->shelf().onChange = std::move(handler); }

void PetStage::toggleHoldingBox() { controller_->shelf().toggleHoldingBox(); }

void PetStage::deposit(const std::vector<Shelf::Item>& items) { controller_->shelf().deposit(items); }

QObject& PetStage::pointerView() { return controller_->panel().mouseView(); }

bool PetStage::isPetAt(QPointF rootPoint) const {
    auto& view = controller_->panel().mouseView();
    return controller_->petUnder(view.toGlobal(rootPoint)) != nullptr;
}

void PetStage::applyDebugState(const std::string& state) { controller_->applyDebugState(state); }

void PetStage::lockPose(int index) { controller_->lockPose(index); }

void PetStage::skipTransitions() { controller_->skipTransitions(); }

// The films and the self-test get the controller itself, so they are not limited to what this
// class offers.
void PetStage::filmDuet(DuetScene scene) { selftest::filmDuet(*controller_, scene); }

void PetStage::filmCommand(Command command) { selftest::filmCommand(*controller_, command); }

void PetStage::filmToy(Plaything toy) { selftest::filmToy(*controller_, toy); }

void PetStage::runSelfTest(std::vector<Character> characters, std::optional<Character> friendCharacter) {
    selftest::runSelfTest(*controller_, std::move(characters), std::move(friendCharacter));
}

void PetStage::setTuning(const stage::PetTuning& tuning) { controller_->setTuning(tuning); }

// Sets the flag on the controller's sound object directly; the other settings go through
// controller setters.
void PetStage::setPlaysSounds(bool enabled) { controller_->sound().isEnabled = enabled; }

void PetStage::setRemindsBreaks(bool enabled) { controller_->setRemindsBreaks(enabled); }

void PetStage::setInteracts(bool enabled) { controller_->setInteracts(enabled); }

StageFactory StageFactory::over(stage::StageServices services) {
    StageFactory factory;
    platform::Platform* platform = &services.platform;
    factory.screens = [platform] { return platform->desktop().screens(); };
    // Captures its own copy of the services, because the parameter is gone once this function
    // returns, and can be called repeatedly, each call building a new controller.
    factory.make = [services](const std::vector<stage::PetCharacter>& characters, const stage::PetTuning& tuning,
                              const platform::ScreenInfo& screen) {
        // The controller is built first, so if its constructor throws, no PetStage exists and the
        // caller gets the error.
        return std::make_unique<PetStage>(std::make_unique<PetController>(characters, tuning, screen, services));
    };
    return factory;
}

}  // namespace pelto
