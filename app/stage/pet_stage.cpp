/*
 * Puts a thin front before the pet controller, so that the application needs neither its type nor
 * its header. Calls go down to the controller, which holds the state; its signals, and the change
 * signal of its holding box, come back up as the stage's own. The few methods that do more than
 * forward sort an order by its type, gather a reading of the box or convert a point. The factory
 * at the end builds such a stage over a given set of services.
 */
#include "app/stage/pet_stage.hpp"

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {

PetStage::PetStage(std::unique_ptr<PetController> controller) : controller_(std::move(controller)) {
    connect(controller_.get(), &PetController::statusChanged, this, &PetStage::statusChanged);
    connect(controller_.get(), &PetController::interacted, this, &PetStage::interacted);
    connect(controller_.get(), &PetController::duetChanged, this, &PetStage::duetChanged);
    connect(controller_.get(), &PetController::crossed, this, &PetStage::crossed);
    // This one comes from the box itself, not from the controller, so it needs its own connection.
    connect(&controller_->shelf(), &holding_box::ShelfController::changed, this, &PetStage::holdingBoxChanged);
}

// Defaulted here and not in the header, where PetController is only declared: destroying the
// unique_ptr needs the complete type.
PetStage::~PetStage() = default;

void PetStage::refresh() { controller_->refresh(); }

StageStatus PetStage::status() const { return controller_->currentStatus(); }

void PetStage::setHiddenByUser(bool hidden) { controller_->setHiddenByUser(hidden); }

void PetStage::pause(double seconds) { controller_->pause(seconds); }

void PetStage::move(const platform::ScreenInfo& screen) { controller_->move(screen); }

void PetStage::setCharacter(const PetCharacter& character, int index) { controller_->setCharacter(character, index); }

void PetStage::addCompanion(const PetCharacter& companion) { controller_->addCompanion(companion); }

void PetStage::removeCompanion() { controller_->removeCompanion(); }

void PetStage::run(const PetOrder& order) {
    PetController& pets = *controller_;
    // The order is taken by value so that decltype gives the bare type. With a reference parameter
    // it would be a reference type, no comparison would match and each order would reach the last
    // branch.
    std::visit(
        [&pets](auto what) {
            using What = decltype(what);
            if constexpr (std::is_same_v<What, PetCommand>) {
                pets.run(what);
            } else if constexpr (std::is_same_v<What, Command>) {
                pets.perform(what);
            } else if constexpr (std::is_same_v<What, Plaything>) {
                pets.play(what);
            } else {
                // Whatever the tests above do not name ends up here, so a new kind of order needs
                // its own branch unless playTogether is meant to take it.
                pets.playTogether(what);
            }
        },
        order);
}

std::vector<Command> PetStage::availableCommands() const { return controller_->availableCommands(); }

bool PetStage::firstPetPlaysWithToys() const {
    const auto pets = controller_->petsView();
    return !pets.empty() && pets.front().get().playsWithToys();
}

bool PetStage::isUserPresent() const { return controller_->isUserPresent(); }

void PetStage::greet() { controller_->greet(); }

bool PetStage::beg() { return controller_->beg(); }

std::optional<HoldingBoxReading> PetStage::holdingBox() const {
    const holding_box::ShelfController& box = controller_->shelf();
    return HoldingBoxReading{box.isPinned(), static_cast<int>(box.shelf().items.size()), box.watcher().isDragging()};
}

void PetStage::toggleHoldingBox() { controller_->shelf().toggleHoldingBox(); }

void PetStage::deposit(const std::vector<Shelf::Item>& items) { controller_->shelf().deposit(items); }

QObject& PetStage::pointerView() { return controller_->panel().mouseView(); }

bool PetStage::isPetAt(QPointF rootPoint) const {
    // The hit test runs on the point as the mouse view converts it, not on the root point itself.
    auto& view = controller_->panel().mouseView();
    return controller_->petUnder(view.toGlobal(rootPoint)) != nullptr;
}

void PetStage::applyDebugState(const std::string& state) { controller_->applyDebugState(state); }

void PetStage::lockPose(int index) { controller_->lockPose(index); }

void PetStage::skipTransitions() { controller_->skipTransitions(); }

void PetStage::setTuning(const PetTuning& tuning) { controller_->setTuning(tuning); }

void PetStage::setPlaysSounds(bool enabled) { controller_->setPlaysSounds(enabled); }

void PetStage::setRemindsBreaks(bool enabled) { controller_->setRemindsBreaks(enabled); }

void PetStage::setInteracts(bool enabled) { controller_->setInteracts(enabled); }

StageFactory StageFactory::over(StageServices services) {
    StageFactory factory;
    // A pointer to the platform itself, because the services parameter is gone when this function
    // returns while the screens callback lives on.
    platform::Platform* platform = &services.platform;
    factory.screens = [platform] { return platform->desktop().screens(); };
    // The services are copied into the callback, but their reference members still point at the
    // caller's objects. The seed is copied too, so each stage this factory makes starts from the
    // same one.
    factory.make = [services](const std::vector<PetCharacter>& characters, const PetTuning& tuning,
                              const platform::ScreenInfo& screen) {
        return std::make_unique<PetStage>(std::make_unique<PetController>(characters, tuning, screen, services));
    };
    return factory;
}

}  // namespace pelto::stage
