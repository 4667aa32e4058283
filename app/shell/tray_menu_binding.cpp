/*
 * Stands between the menu's plain data and the live model, in both directions. On the way in, the
 * model's current state is copied into a snapshot from which the entries are built. On the way
 * back, a chosen action is first tried as an order for the pets; what does not convert is carried
 * out through the model, the stage or the quit callback. Counting comes last and looks only at the
 * action.
 */
#include "app/shell/tray_menu_binding.hpp"

#include <optional>
#include <type_traits>
#include <utility>

#include "app/shell/app_model.hpp"
#include "app/stage/pet_command.hpp"

namespace pelto::shell {
namespace {

// The menu's own actions that the pets carry out, each as the stage's command.
// "Come Here" goes through the model, which saves the screen as well.
constexpr std::pair<MenuAction, stage::PetCommand> kPetCommands[] = {
    {MenuAction::feed, stage::PetCommand::feed},
    {MenuAction::toggleSleep, stage::PetCommand::toggleSleep},
    {MenuAction::giveTreat, stage::PetCommand::giveTreat},
    {MenuAction::speak, stage::PetCommand::speakToAll},
    {MenuAction::trick, stage::PetCommand::trickForAll},
    {MenuAction::climbWindow, stage::PetCommand::climbWindow},
    {MenuAction::rummageInTrash, stage::PetCommand::rummageInTrash},
    {MenuAction::callForBreak, stage::PetCommand::callForBreak},
    {MenuAction::playFetchOrLaser, stage::PetCommand::playFetchOrLaser},
    {MenuAction::playWithYarn, stage::PetCommand::playWithYarn},
    {MenuAction::playWithFeather, stage::PetCommand::playWithFeather},
    {MenuAction::surpriseMe, stage::PetCommand::surpriseMe},
};

// What the pets are asked to do, when the action is theirs.
std::optional<stage::PetOrder> petOrder(const TrayMenuAction& action) {
    // The alternatives part ways at compile time: a command, scene or toy is already an order the
    // stage understands and passes through unchanged, while a MenuAction has to be found in the
    // table.
    return std::visit(
        [](auto what) -> std::optional<stage::PetOrder> {
            if constexpr (std::is_same_v<decltype(what), MenuAction>) {
                for (const auto& [menuAction, command] : kPetCommands) {
                    if (menuAction == what) return command;
                }
                // No row means the action is not a pet command, and runMenuAction takes its switch
                // instead. A new pet action therefore needs a row above, or it ends in that
                // switch's default and does nothing.
                return std::nullopt;
            } else {
                return what;
            }
        },
        action);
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
    // Without a stage the list keeps its empty default, as the shortcut hint does below without a
    // shortcut.
    if (const auto* stage = model.session().stage()) snapshot.availableCommands = stage->availableCommands();
    snapshot.playthings = model.status().playthings();
    if (const auto* shortcut = model.launcher().visibilityShortcut()) snapshot.visibilityShortcut = shortcut->menuHint();
    return snapshot;
}

void runMenuAction(AppModel& model, const TrayMenuAction& action, const std::function<void()>& quit) {
    auto* pets = model.session().stage();
    if (const auto order = petOrder(action)) {
        if (pets) pets->run(*order);
    } else {
        // std::get cannot throw here: petOrder turns the other alternatives into orders, so only a
        // MenuAction without a table row gets this far.
        switch (std::get<MenuAction>(action)) {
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
            default: break;
        }
    }
    // A treat counts as feeding too, but only feed itself goes on to record a meal. Quitting
    // yields no interaction, so the model is not touched again once quit() has returned.
    if (const auto interaction = countedInteraction(action)) {
        const bool feeding = *interaction == "feed";
        model.status().record(feeding ? stage::Interaction::feed : stage::Interaction::play);
        if (feeding && std::holds_alternative<MenuAction>(action) && std::get<MenuAction>(action) == MenuAction::feed) {
            model.launcher().recordMeal();
        }
    }
}

}  // namespace pelto::shell
