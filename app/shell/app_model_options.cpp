#include "app/base/build_config.hpp"
#include "app/base/timers.hpp"
#include "app/selftest/stage_runs.hpp"
#include "app/shell/app_model.hpp"

namespace pelto {

void AppModel::applyDebugOpen() {
    const auto open = settings_.text("debugOpen");
    if (!open) return;
    if (const auto window = shell::utilityWindowNamed(*open)) {
        openWindow(*window, shell::OpenRequest::launchOption);
    } else if (*open == "menu") {
        scheduleOnce(*this, 1.5, [this] { clickStatusItem(); });
    } else if (*open == "shelf") {
        scheduleOnce(*this, 1.5, [this] { showSampleShelf(); });
    }
}

void AppModel::showSampleShelf() {
    // The saved pets' pictures are still being built: they bring the box.
    sampleShelfPending_ = !petStage_;
    if (!petStage_) return;
    using Item = Shelf::Item;
    std::vector<Item> samples{Item::file(resources_.shareFolder().lexically_normal())};
    // A build without a site of its own has no address worth a link.
    if (!build_config::website.empty()) samples.push_back(Item::link(std::string(build_config::website)));
    samples.push_back(Item::text("Catatan contoh"));
    petStage_->deposit(samples);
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

std::optional<AppModel::Character> AppModel::selfTestFriend(const Character& main,
                                                            const std::vector<Character>& characters) {
    // Only a cat keeps a friend, and the friend is a cat of another pack.
    if (main.pack.manifest().species != Species::cat) return std::nullopt;
    for (const auto& character : characters) {
        if (character.pack.manifest().id != main.pack.manifest().id &&
            character.pack.manifest().species == Species::cat) {
            return character;
        }
    }
    return std::nullopt;
}

// Once the stage runs: the films, each of which ends the event loop itself, then
// the self-test. A name that matches no case exactly starts nothing.
void AppModel::startDiagnosticRuns(stage::PetStage& stage, const Character& main) {
    if (const auto name = settings_.text("debugDuet")) {
        if (const auto scene = parseDuetScene(*name)) selftest::filmDuet(stage, *scene);
    }
    if (const auto name = settings_.text("debugCommand")) {
        if (const auto command = parseCommand(*name)) selftest::filmCommand(stage, *command);
    }
    if (const auto name = settings_.text("debugToy")) {
        if (const auto toy = parsePlaything(*name)) selftest::filmToy(stage, *toy);
    }
    if (!isSelfTest()) return;
    auto characters = selfTestCharacters(main);
    auto friendCharacter = selfTestFriend(main, characters);
    // The run ends the event loop itself, with its verdict as the status.
    selftest::runSelfTest(stage, std::move(characters), std::move(friendCharacter));
}

}  // namespace pelto
