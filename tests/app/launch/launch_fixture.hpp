#pragma once

#include <memory>
#include <string>

#include "app/base/settings_store.hpp"
#include "app/shell/app_model.hpp"
#include "app/shell/window_owner.hpp"
#include "tests/app/stage/pet_stage_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::testing {

// The model over a settings file (written from the given JSON), the packs the
// build painted and a fake desktop with one 1280 x 800 screen, with the
// program's window owner.
class LaunchFixture {
public:
    // `views` stands in for the program's Qt Quick views when given.
    explicit LaunchFixture(const std::string& json = "", SettingsStore::Overlay overlay = {},
                           shell::QuickViews* views = nullptr);

    // The model's launch, once the saved pets' clips, built off the main
    // thread, have come back.
    void launch();

    // The settings file as the model left it.
    nlohmann::json stored() const;
    // The window kept under a name ("settings", "picker" ...), open or closed.
    shell::UtilityWindow* window(const char* name) const { return windows->window(*shell::utilityWindowNamed(name)); }
    bool isOpen(const char* name) const;
    // The controller behind the model's stage; none before the pets started.
    stage::PetController* controller() const { return stage::PetStageProbe::controller(model->session().stage()); }

    TempDir dir;
    stage::testing::StageFixture stage;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<shell::AppModel> model;
    // After the model, so that it goes first.
    std::unique_ptr<shell::WindowOwner> windows;
};

}  // namespace pelto::testing
