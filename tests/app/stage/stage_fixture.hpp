#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/base/settings_store.hpp"
#include "app/platform/fakes/fake_overlay_window.hpp"
#include "app/platform/fakes/fake_platform.hpp"
#include "app/platform/fakes/fake_sound_output.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::stage::testing {

// The share folder the build painted, with the bundled packs.
std::filesystem::path shareFolder();
Pack bundledPack(const std::string& id);
PetCharacter character(const std::string& packID, const std::string& variant);

// One stage on a fake desktop: a 1280 x 800 screen with a dock along its
// bottom, a compositor, an audio output, and virtual time that moves the clock
// and the timers together.
class StageFixture {
public:
    StageFixture();

    platform::ScreenInfo screen;
    Rect dock{140, 0, 1000, 40};
    ManualScheduler scheduler;
    ManualClock clock;
    pelto::testing::TempDir settingsDir;
    SettingsStore settings{settingsDir / "settings.json"};
    platform::fakes::FakePlatform platform;
    platform::fakes::FakeOverlayWindowSystem overlay;
    platform::fakes::FakeSoundOutput sound;
    std::optional<std::string> debugStartX;
    double bootSeconds = 50000;
    std::vector<PetController::Status> published;
    std::vector<Interaction> interactions;

    StageServices services();
    // A controller for the characters (one ginger cat by default) whose
    // status changes land in `published`; not refreshed yet.
    std::unique_ptr<PetController> make(std::vector<PetCharacter> characters = {});
    // Time passes: the clock and every timer.
    void advance(double seconds);
    platform::fakes::FakeDesktop& desktop() { return platform.fakeDesktop; }
    // A second monitor to the right of the first, without a dock.
    platform::ScreenInfo addRightScreen();
};

// One ginger cat that stays put, on a refreshed stage.
class StillPetTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = stage.make();
        controller->applyDebugState("idle");
        controller->refresh();
        pet = probe(*controller).pets().front().get();
    }

    StageFixture stage;
    std::unique_ptr<PetController> controller;
    Pet* pet = nullptr;
};

// Two cats that stay put unless asked, on a refreshed stage.
class StillPairTest : public ::testing::Test {
protected:
    void SetUp() override { start({character("realistic-cats", "ginger"), character("realistic-cats-tuxedo", "classic")}); }
    void start(std::vector<PetCharacter> characters) {
        controller = stage.make(std::move(characters));
        controller->applyDebugState("idle");
        controller->refresh();
    }
    Pet& pet(std::size_t index) { return *probe(*controller).pets()[index]; }

    StageFixture stage;
    std::unique_ptr<PetController> controller;
};

// Sets the pet down on the ground of its world at x.
void standAt(Pet& pet, double x);
// Where the pet is headed: the walk it is on, or the one it takes on landing.
std::optional<double> walkGoal(const BehaviorEngine& engine);

// The global point over a frame pixel (column, row from the top) of what the
// pet shows now.
Point pointOver(const Pet& pet, int column, int row);
// A point over an opaque pixel of what the pet shows now.
Point opaquePointOf(const Pet& pet);

}  // namespace pelto::stage::testing
