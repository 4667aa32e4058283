/*
 * Sets up the simulated desktop that stage tests run on, and gives them helpers to place pets,
 * read their goals and find points on their drawn pixels. A test adjusts the fixture, calls make()
 * for a controller wired to the fakes, then moves time on with advance() and looks at the recorded
 * statuses and interactions. The controller calls back into the fixture, so the fixture must
 * outlive it.
 */
#include "tests/app/stage/stage_fixture.hpp"

#include "tests/app/support/virtual_time.hpp"
#include "tests/support/engine_probe.hpp"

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
    // The lowest 40 units are kept out of the visible frame, so its bottom edge differs from the
    // screen's: 40 + 760 = 800.
    screen.visibleFrame = Rect{0, 40, 1280, 760};
    desktop().screenList = {screen};
    desktop().docks[screen.displayNumber] = dock;
    desktop().pointer = Point{1200, 700};
    // The user moves the mouse now and then but is not typing.
    desktop().keyIdle = 600;
    // The media clock of a running machine is far from zero.
    clock.advance(1000);
}

// The last callback reads bootSeconds each time it is called, so a test can change the value after
// the controller has been made.
StageServices StageFixture::services() {
    return StageServices{platform,    overlay, sound, clock, settings, 7, debugStartX, [](const std::string&) { return false; },
                         [this] { return bootSeconds; }};
}

// An empty list stands for one ginger cat. The recorders are connected after construction, so a
// signal sent from the constructor itself is not recorded.
std::unique_ptr<PetController> StageFixture::make(std::vector<PetCharacter> characters) {
    if (characters.empty()) characters.push_back(character("realistic-cats", "ginger"));
    auto controller = std::make_unique<PetController>(characters, PetTuning{}, screen, services());
    QObject::connect(controller.get(), &PetController::statusChanged,
                     [this](const PetController::Status& status) { published.push_back(status); });
    QObject::connect(controller.get(), &PetController::interacted,
                     [this](Interaction kind) { interactions.push_back(kind); });
    return controller;
}

// Starts at x 1280, exactly where the left screen ends, so the two share an edge. Its visible
// frame is the full frame and it gets no dock entry, unlike the left one.
platform::ScreenInfo StageFixture::addRightScreen() {
    platform::ScreenInfo right;
    right.name = "RIGHT";
    right.displayNumber = 12;
    right.frame = Rect{1280, 0, 1280, 800};
    right.visibleFrame = right.frame;
    desktop().screenList.push_back(right);
    return right;
}

// Moves the pose straight onto the ground at x and leaves the current activity as it was.
void standAt(Pet& pet, double x) { inside(pet.engine).pose.position = Point{x, pet.world.groundAt(x).y}; }

// A pet in the air may still have a goal, the one it keeps for after landing; any other pet that
// is not walking has none.
std::optional<double> walkGoal(const BehaviorEngine& engine) {
    if (const auto* walking = std::get_if<activity::Walking>(&inside(engine).activity)) return walking->journey.target;
    if (engine.isAirborne() && inside(engine).afterLanding) return inside(engine).afterLanding->target;
    return std::nullopt;
}

// Column and row count in the unmirrored mask, row 0 at the top, while the result has y growing
// upwards. With an 8 x 8 mask at scale 1, a rectangle at {96, 48} and no lift or baseline, column
// 0 of row 2 gives {96.5, 53.5}, or {103.5, 53.5} facing left. The halves aim at the pixel's
// centre.
Point pointOver(const Pet& pet, int column, int row) {
    const PetRenderer& renderer = pet.renderer();
    const SpriteAnimation& clip = *renderer.showing();
    const AlphaMask& mask = clip.masks[static_cast<std::size_t>(renderer.frameIndex())];
    const Rect r = pet.spriteRect();
    const double s = pet.scale();
    const int shownColumn = pet.engine.pose().facingRight ? column : mask.width() - 1 - column;
    // The mask is centred on the rectangle, so a mask 4 units wider starts 2 units further left.
    const double left = r.minX() - (mask.width() * s - r.width()) / 2;
    const double bottom = r.minY() + renderer.lifted() - clip.baseline * s;
    return {left + (shownColumn + 0.5) * s, bottom + (mask.height() - row - 0.5) * s};
}

Point opaquePointOf(const Pet& pet) {
    const PetRenderer& renderer = pet.renderer();
    const AlphaMask& mask = renderer.showing()->masks[static_cast<std::size_t>(renderer.frameIndex())];
    // The middle of the opaque part: an edge pixel could round either way.
    const int row = mask.height() - mask.filledHeight() / 2;
    int first = -1, last = -1;
    for (int column = 0; column < mask.width(); ++column) {
        if (!mask.opaque()[static_cast<std::size_t>(row * mask.width() + column)]) continue;
        if (first < 0) first = column;
        last = column;
    }
    // The column is passed as found in the mask, since pointOver does the mirroring; flipping it
    // here too would undo that.
    return pointOver(pet, (first + last) / 2, row);
}

// Clock and scheduler move together, so timed work sees a clock that matches.
void StageFixture::advance(double seconds) { pelto::testing::advanceTogether(clock, scheduler, seconds); }

}  // namespace pelto::stage::testing
