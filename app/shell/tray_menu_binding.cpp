#include "app/shell/tray_menu_binding.hpp"

#include "app/shell/app_model.hpp"

namespace pelto::shell {
namespace {

void runOnStage(PetStage& stage, MenuAction action) {
    switch (action) {
        case MenuAction::feed: stage.feed(); break;
        case MenuAction::comeHere: break;  // through the model, which saves the screen
        case MenuAction::toggleSleep: stage.toggleSleep(); break;
        case MenuAction::giveTreat: stage.giveTreat(); break;
        case MenuAction::speak: stage.actOnAllPets(PetStage::AllPetsAction::click); break;
        case MenuAction::trick: stage.actOnAllPets(PetStage::AllPetsAction::trick); break;
        case MenuAction::climbWindow: stage.climbWindow(); break;
        case MenuAction::rummageInTrash: stage.rummageInTrash(); break;
        case MenuAction::callForBreak: stage.callForBreak(); break;
        case MenuAction::playFetchOrLaser: stage.playFetchOrLaser(); break;
        case MenuAction::playWithYarn: stage.playWithYarn(); break;
        case MenuAction::playWithFeather: stage.playWithFeather(); break;
        case MenuAction::surpriseMe: stage.surpriseMe(); break;
        default: break;
    }
}

}  // namespace

TrayMenuSnapshot menuSnapshot(AppModel& model) {
    TrayMenuSnapshot snapshot;
    snapshot.hasPet = model.session().hasPet();
    snapshot.isAsleep = model.status().isAsleep();
    snapshot.isHidden = model.status().isHidden();
    snapshot.isPaused = model.status().isPaused();
    snapshot.hasCompanion = model.session().companion().has_value();
    snapshot.catsInteract = model.preferences().catsInteract();
    snapshot.isDog = model.status().isDog();
    snapshot.isCat = model.status().isCat();
    snapshot.hasUpdater = model.updater() != nullptr;
    snapshot.menuHeader = model.status().menuHeader();
    snapshot.duetStatus = model.status().duetStatus();
    snapshot.todaySummary = model.status().todaySummary();
    snapshot.holdingBoxTitle = model.status().holdingBoxTitle();
    if (const auto* stage = model.session().stage()) snapshot.availableCommands = stage->availableCommands();
    snapshot.playthings = model.status().playthings();
    if (const auto* shortcut = model.launcher().visibilityShortcut()) snapshot.visibilityShortcut = shortcut->menuHint();
    return snapshot;
}

void runMenuAction(AppModel& model, const TrayMenuAction& action, const std::function<void()>& quit) {
    auto* pets = model.session().stage();
    if (const auto* command = std::get_if<Command>(&action)) {
        if (pets) pets->perform(*command);
    } else if (const auto* scene = std::get_if<DuetScene>(&action)) {
        if (pets) pets->playTogether(*scene);
    } else if (const auto* toy = std::get_if<Plaything>(&action)) {
        if (pets) pets->play(*toy);
    } else {
        switch (const MenuAction menuAction = std::get<MenuAction>(action)) {
            case MenuAction::comeHere: model.status().comeHere(); break;
            case MenuAction::toggleHidden:
                if (!pets) break;
                if (model.status().isHidden() || model.status().isPaused()) {
                    pets->setHiddenByUser(false);
                } else {
                    model.usage().recordHidden(QStringLiteral("menu"));
                    pets->setHiddenByUser(true);
                }
                break;
            case MenuAction::togglePause: model.status().togglePause(); break;
            case MenuAction::toggleHoldingBox:
                if (pets) pets->toggleHoldingBox();
                break;
            case MenuAction::openPicker: model.openPicker(); break;
            case MenuAction::openSettings: model.openSettings(); break;
            case MenuAction::openAbout: model.openAbout(); break;
            case MenuAction::checkForUpdates:
                if (auto* updater = model.updater()) updater->checkForUpdates();
                break;
            case MenuAction::quit: quit(); break;
            default:
                if (pets) runOnStage(*pets, menuAction);
                break;
        }
    }
    if (const auto interaction = countedInteraction(action)) {
        const bool feeding = *interaction == "feed";
        model.status().record(feeding ? stage::Interaction::feed : stage::Interaction::play);
        if (feeding && std::holds_alternative<MenuAction>(action) && std::get<MenuAction>(action) == MenuAction::feed) {
            model.launcher().recordMeal();
        }
    }
}

}  // namespace pelto::shell
