#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QJsonObject>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/base/settings_store.hpp"
#include "app/platform/fakes/fake_overlay_window.hpp"
#include "app/platform/fakes/fake_platform.hpp"
#include "app/platform/fakes/fake_sound_output.hpp"
#include "app/shell/app_model.hpp"
#include "tests/app/stage/pet_stage_probe.hpp"
#include "tests/support/http_recorder.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::testing {

// What the stage was asked to do beyond what its controller offers today, and
// how it answers: the seam the model drives those operations through.
struct StageScript {
    // False: presence, greeting and begging are the real controller's.
    bool scriptsRoutine = true;
    bool userPresent = true;
    bool begAccepted = true;
    // A character or friend change then fails the way a failed load does.
    bool changesFail = false;
    int greetings = 0;
    int beggings = 0;
    std::vector<std::string> characterChanges;  // "pack/variant@index"
    std::vector<std::string> companionsAdded;   // "pack/variant"
    int companionRemovals = 0;
    std::vector<stage::PetTuning> tunings;
    std::optional<stage::HoldingBoxReading> holdingBox;
    // Reports a change of the box, as the stage does; set by the stage.
    std::function<void()> holdingBoxChanged;
    // How many characters each build of the stage was asked for.
    std::vector<std::size_t> builds;
};

// A model over a real settings.json in a temporary folder whose stage is the
// real controller on a fake desktop of two 1280 x 800 screens side by side,
// LEFT (display 11, first) and RIGHT (display 12), with virtual time.
class StageModelFixture {
public:
    // `json` is the settings file's text; empty for none.
    explicit StageModelFixture(const std::string& json = "", SettingsStore::Overlay overlay = {},
                               std::vector<Pack> packs = bundledPacks());

    static std::vector<Pack> bundledPacks();
    static stage::PetCharacter character(const std::string& packID, const std::string& variant);
    // A copy of a bundled pack's folder whose idle frames are cut short after
    // their header: it loads, but no pet can be built from it.
    Pack brokenPack(const std::string& packID);

    shell::AppModel& operator*() { return *model; }
    shell::AppModel* operator->() { return model.get(); }
    // The controller behind the model's stage; none before the pets started.
    stage::PetController* controller() const { return stage::PetStageProbe::controller(model->session().stage()); }
    nlohmann::json storedSettings() const;
    // The analytics signals the collector received: once `awaitedCount`
    // signals named `awaited` are in (a loaded machine may take a while), or
    // once none is on its way when nothing is awaited.
    std::vector<QJsonObject> signalsSent(const QString& awaited = {}, std::size_t awaitedCount = 0);

    TempDir dir;
    std::filesystem::path file = dir / "config/pelto/settings.json";
    ManualScheduler scheduler;
    ManualClock clock;
    HttpRecorder collector;
    platform::fakes::FakePlatform platform;
    platform::fakes::FakeOverlayWindowSystem overlay;
    platform::fakes::FakeSoundOutput sound;
    StageScript script;
    // Whether every pack style has its own picture of the toy box.
    bool boxPictures = false;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<shell::AppModel> model;

private:
    std::unique_ptr<shell::AppModel> makeModel(std::vector<Pack> packs);
    stage::StageFactory factory();
};

}  // namespace pelto::testing
