#include <cstdio>

#include <QCoreApplication>

#include "app/base/build_config.hpp"
#include "app/rendering/timers.hpp"
#include "app/shell/app_model.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto {

void AppModel::applyDebugOpen() {
    const auto open = settings_.text("debugOpen");
    if (!open) return;
    if (*open == "onboarding") {
        openOnboarding();
    } else if (*open == "picker") {
        openPicker();
    } else if (*open == "settings") {
        openSettings();
    } else if (*open == "about") {
        openAbout();
    } else if (*open == "menu") {
        scheduleOnce(*this, 1.5, [this] { clickStatusItem(); });
    } else if (*open == "shelf") {
        scheduleOnce(*this, 1.5, [this] { showSampleShelf(); });
    }
}

void AppModel::showSampleShelf() {
    auto* pets = controller();
    if (!pets) return;
    using Item = Shelf::Item;
    pets->shelf().deposit({Item::file(resources_.shareFolder().lexically_normal()), Item::link(std::string(build_config::website)),
                           Item::text("Catatan contoh")});
}

std::vector<AppModel::Character> AppModel::selfTestCharacters(const Character& main) const {
    std::vector<Character> characters;
    const std::string& mainPack = main.pack.manifest().id;
    for (const auto& pack : packs()) {
        if (pack.isPreview()) continue;
        for (const auto& variant : pack.manifest().variants) {
            if (pack.manifest().id != mainPack || variant.id != main.variant) {
                characters.push_back({pack, variant.id, std::nullopt});
                break;
            }
        }
    }
    return characters;
}

// Once the stage runs: the films, each of which ends the event loop itself, then
// the self-test. A name that matches no case exactly starts nothing.
void AppModel::startDiagnosticRuns(stage::PetController& controller) {
    if (const auto name = settings_.text("debugDuet")) {
        if (const auto scene = parseDuetScene(*name)) controller.filmDuet(*scene);
    }
    if (const auto name = settings_.text("debugCommand")) {
        if (const auto command = parseCommand(*name)) controller.filmCommand(*command);
    }
    if (const auto name = settings_.text("debugToy")) {
        if (const auto toy = parsePlaything(*name)) controller.filmToy(*toy);
    }
    if (isSelfTest()) startSelfTest();
}

void AppModel::startSelfTest() {
    // Every line reaches a pipe as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    scheduleOnce(*this, 0.3, [this] {
        auto* pets = controller();
        const bool shown = pets && pets->panel().isOrderedFront() && pets->isShowing();
        std::printf(shown ? "self-test: ok    pet tampil\n" : "self-test: GAGAL pet tampil\n");
        // Leaving the loop, not the process, so that everything is torn down.
        QCoreApplication::exit(shown ? 0 : 1);
    });
}

}  // namespace pelto
