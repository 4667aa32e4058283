#include "tests/app/stage/stage_fixture.hpp"

namespace pelto::stage::testing {

std::filesystem::path shareFolder() { return PELTO_TEST_PACKS_SHARE; }

Pack bundledPack(const std::string& id) { return Pack::load(shareFolder() / "Packs" / id, false); }

PetCharacter character(const std::string& packID, const std::string& variant) {
    return PetCharacter{bundledPack(packID), variant, std::nullopt};
}

StageFixture::StageFixture() {
    screen.name = "LEFT";
    screen.displayNumber = 11;
    screen.frame = Rect{0, 0, 1280, 800};
    screen.visibleFrame = Rect{0, 40, 1280, 760};
    desktop().screenList = {screen};
    desktop().docks[screen.displayNumber] = dock;
    desktop().pointer = Point{1200, 700};
    // The media clock of a running machine is far from zero.
    clock.advance(1000);
}

StageServices StageFixture::services() {
    return StageServices{platform, overlay, sound, clock, 7, debugStartX, [](const std::string&) { return false; }};
}

std::unique_ptr<PetController> StageFixture::make(std::vector<PetCharacter> characters) {
    if (characters.empty()) characters.push_back(character("realistic-cats", "ginger"));
    auto controller = std::make_unique<PetController>(characters, PetTuning{}, screen, services());
    controller->onStatusChange = [this](const PetController::Status& status) { published.push_back(status); };
    return controller;
}

void StageFixture::advance(double seconds) {
    // In small steps, so that the clock agrees with each timer as it fires.
    const double step = 1.0 / 60;
    while (seconds > 1e-9) {
        const double dt = std::min(step, seconds);
        clock.advance(dt);
        scheduler.advance(dt);
        seconds -= dt;
    }
}

}  // namespace pelto::stage::testing
