#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

// Naps around midday and late at night.
double napWeightAt(int hour) {
    if (hour >= 11 && hour <= 14) return 2.5;
    if (hour >= 22 || hour <= 4) return 1.5;
    return 0;
}

}  // namespace

void PetController::followHabits(double time) {
    const double napWeight = napWeightAt(services_.clock.localCalendar().hour);
    for (const auto& pet : pets_) {
        if (pet->engine.setup().config.napWeight == napWeight) continue;
        pet->adjustSetup([napWeight](EngineSetup& setup) { setup.config.napWeight = napWeight; });
    }

    if (remindsBreaks_) {
        // The boot clock: a suspend counts as a break, and setting the system
        // time cannot delay one.
        const double boot = services_.bootClock();
        if (breakTimer_.update(userIdle_, boot) && callForBreak()) breakTimer_.restart(boot);
    }

    if (typing_.update(keyIdle_, time)) reactToTyping();
}

void PetController::reactToTyping() {
    for (const auto& pet : pets_) pet->engine.watchWork(now(), pet->world);
}

}  // namespace pelto::stage
