/*
 * Builds a complete application model inside a temporary directory and runs its launch until the
 * saved pets' clips are ready. The settings file is written first, then the store, the model and
 * the window owner are built on top of one another, because each takes a reference or path to what
 * came before. A test may adjust the stage or the model between construction and launch().
 */
#include "tests/app/launch/launch_fixture.hpp"

#include <chrono>
#include <fstream>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "app/quick_views/linked_quick_views.hpp"

namespace pelto::testing {

LaunchFixture::LaunchFixture(const std::string& json, SettingsStore::Overlay overlay, shell::QuickViews* views) {
    const auto file = dir / "config/pelto/settings.json";
    // An empty string leaves the file absent, which is how a test gets a clean machine.
    if (!json.empty()) {
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // store is given the path.
        std::ofstream(file, std::ios::binary) << json;
    }
    settings = std::make_unique<SettingsStore>(file, std::move(overlay));
    const Resources resources(stage::testing::shareFolder());
    const auto packsFolder = dir / "data/pelto/Packs";
    model = std::make_unique<shell::AppModel>(
        shell::AppModel::discoverPacks(resources, packsFolder),
        shell::AppEnvironment{*settings, stage.clock, resources, packsFolder,
                              [] { return shell::AnalyticsConfiguration{}; }, "", "1.0"});
    model->launcher().attachDesktop(stage.services());
    windows = std::make_unique<shell::WindowOwner>(*model, views ? *views : shell::linkedQuickViews());
    model->setWindowOpener(windows.get());
    model->launcher().setLoginItem(shell::LaunchAtLogin(dir / "autostart/org.pelto.Pelto.desktop", "/usr/bin/pelto"));
}

bool LaunchFixture::isOpen(const char* name) const {
    const auto* shown = window(name);
    // A window that was not opened yet is null and counts as closed.
    return shown && shown->isVisible();
}

void LaunchFixture::launch() {
    model->launcher().launch();
    // Generous: a sanitized build on a busy machine decodes slowly.
    const QDeadlineTimer deadline(std::chrono::minutes(2));
    // Events are pumped here because the model learns of finished clips on this thread. The loop
    // ends at once when nothing is being built.
    while (model->session().isBuildingClips() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_FALSE(model->session().isBuildingClips()) << "the saved pets' clips never came";
}

nlohmann::json LaunchFixture::stored() const {
    std::ifstream in(settings->file());
    // Parsing throws when the file is missing or empty, so call this only after something was
    // saved.
    return nlohmann::json::parse(in);
}

}  // namespace pelto::testing
