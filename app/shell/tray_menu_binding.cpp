#include "app/shell/tray_menu_binding.hpp"

#include "app/shell/app_model.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::shell {
namespace {

// "Bark"/"Meow" and "Do a Trick" act on every pet's engine at one moment, then
// draw the new poses at once.
void actOnAllPets(stage::PetController& controller, void (BehaviorEngine::*act)(double), double now) {
    controller.resume();
    for (const auto& pet : controller.pets()) (pet->engine.*act)(now);
    controller.beatNow();
}

void runOnController(stage::PetController& controller, MenuAction action, double now) {
    switch (action) {
        case MenuAction::feed: controller.feed(); break;
        case MenuAction::comeHere: break;  // through the model, which saves the screen
        case MenuAction::toggleSleep: controller.toggleSleep(); break;
        case MenuAction::giveTreat: controller.giveTreat(); break;
        case MenuAction::speak: actOnAllPets(controller, &BehaviorEngine::click, now); break;
        case MenuAction::trick: actOnAllPets(controller, &BehaviorEngine::trick, now); break;
        case MenuAction::climbWindow: controller.climbWindow(); break;
        case MenuAction::rummageInTrash: controller.rummageInTrash(); break;
        case MenuAction::callForBreak: controller.callForBreak(); break;
        case MenuAction::playFetchOrLaser: controller.playFetchOrLaser(); break;
        case MenuAction::playWithYarn: controller.playWithYarn(); break;
        case MenuAction::playWithFeather: controller.playWithFeather(); break;
        case MenuAction::surpriseMe: controller.surpriseMe(); break;
        default: break;
    }
}

}  // namespace

TrayMenuSnapshot menuSnapshot(AppModel& model) {
    TrayMenuSnapshot snapshot;
    snapshot.hasPet = model.hasPet();
    snapshot.isAsleep = model.isAsleep();
    snapshot.isHidden = model.isHidden();
    snapshot.isPaused = model.isPaused();
    snapshot.hasCompanion = model.companion().has_value();
    snapshot.catsInteract = model.catsInteract();
    snapshot.isDog = model.isDog();
    snapshot.isCat = model.isCat();
    snapshot.hasUpdater = model.updater() != nullptr;
    snapshot.menuHeader = model.menuHeader();
    snapshot.duetStatus = model.duetStatus();
    snapshot.todaySummary = model.todaySummary();
    snapshot.holdingBoxTitle = model.holdingBoxTitle();
    if (auto* controller = model.controller()) snapshot.availableCommands = controller->availableCommands();
    snapshot.playthings = model.playthings();
    if (const auto* shortcut = model.visibilityShortcut()) snapshot.visibilityShortcut = shortcut->menuHint();
    return snapshot;
}

void runMenuAction(AppModel& model, const TrayMenuAction& action, const std::function<void()>& quit) {
    auto* controller = model.controller();
    if (const auto* command = std::get_if<Command>(&action)) {
        if (controller) controller->perform(*command);
    } else if (const auto* scene = std::get_if<DuetScene>(&action)) {
        if (controller) controller->playTogether(*scene);
    } else if (const auto* toy = std::get_if<Plaything>(&action)) {
        if (controller) controller->play(*toy);
    } else {
        switch (const MenuAction menuAction = std::get<MenuAction>(action)) {
            case MenuAction::comeHere: model.comeHere(); break;
            case MenuAction::toggleHidden:
                if (!controller) break;
                if (model.isHidden() || model.isPaused()) {
                    controller->setHiddenByUser(false);
                } else {
                    model.usage().recordHidden(QStringLiteral("menu"));
                    controller->setHiddenByUser(true);
                }
                break;
            case MenuAction::togglePause: model.togglePause(); break;
            case MenuAction::toggleHoldingBox:
                if (controller) controller->shelf().toggleHoldingBox();
                break;
            case MenuAction::openPicker: model.openPicker(); break;
            case MenuAction::openSettings: model.openSettings(); break;
            case MenuAction::openAbout: model.openAbout(); break;
            case MenuAction::checkForUpdates:
                if (auto* updater = model.updater()) updater->checkForUpdates();
                break;
            case MenuAction::quit: quit(); break;
            default:
                if (controller) runOnController(*controller, menuAction, model.clock().mediaSeconds());
                break;
        }
    }
    if (const auto interaction = countedInteraction(action)) {
        const bool feeding = *interaction == "feed";
        model.record(feeding ? stage::Interaction::feed : stage::Interaction::play);
        if (feeding && std::holds_alternative<MenuAction>(action) && std::get<MenuAction>(action) == MenuAction::feed) {
            model.recordMeal();
        }
    }
}

}  // namespace pelto::shell
