/*
 * Brings the pets up in one function: it checks for a display, builds the Qt application, the
 * settings, the stage system and the model in that order, chooses a character and enters the event
 * loop. The model is given the settings and parts of the stage system, so the declaration order
 * matters: locals are destroyed in reverse and the model goes before what it was given.
 */
#include "app/shell/pets_program.hpp"

#include <QApplication>

#include <cstdlib>

#include "app/platform/log.hpp"
#include "app/rendering/prop_art.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/quit_signals.hpp"
#include "app/stage/stage_system.hpp"

namespace pelto::shell {
namespace {

std::optional<stage::PetCharacter> firstInstalledCharacter(const std::vector<Pack>& packs) {
    for (const Pack& pack : packs) {
        // Previews are passed over; front() relies on an installed pack's manifest listing at
        // least one variant.
        if (!pack.isPreview()) return stage::PetCharacter{pack, pack.manifest().variants.front().id, std::nullopt};
    }
    return std::nullopt;
}

}  // namespace

int runPetsProgram(int argc, char** argv) {
    if (!stage::StageSystem::hasDisplay()) return 1;
    QApplication application(argc, argv);
    // Otherwise closing the last ordinary window would end the event loop and the pets with it.
    application.setQuitOnLastWindowClosed(false);
    QuitSignals quitSignals([] { QCoreApplication::quit(); });

    SettingsStore settings(settingsFile(),
                           SettingsStore::overlayFromArguments(std::vector<std::string>(argv, argv + argc)));
    auto system = stage::StageSystem::open();
    if (!system) return 1;

    AppModel model(AppModel::discoverPacks(), AppEnvironment::standard(settings));
    const auto character = model.character() ? model.character() : firstInstalledCharacter(model.packs());
    if (!character) {
        appLogger().error("Karakter gagal dimuat: tidak ada pack terpasang");
        return 1;
    }
    model.setStageFactory(StageFactory::over(
        {*system->platform, *system->overlay, *system->sound, systemClock(), stage::randomSeed(),
         settings.text("debugStartX"),
         [](const std::string& style) { return PropArt::image(PropArt::Item::box, style).has_value(); }}));
    if (!model.startPet(*character)) return 1;
    return application.exec();
}

}  // namespace pelto::shell
