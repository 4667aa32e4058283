#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QRect>
#include <QString>

#include "app/base/clock.hpp"
#include "app/base/resources.hpp"
#include "app/base/settings_store.hpp"
#include "app/base/timer_handle.hpp"
#include "app/shell/analytics.hpp"
#include "app/shell/launcher.hpp"
#include "app/shell/menu_status.hpp"
#include "app/shell/pack_catalogue.hpp"
#include "app/shell/pack_discovery.hpp"
#include "app/shell/pet_session.hpp"
#include "app/shell/saved_settings.hpp"
#include "app/shell/settings_state.hpp"
#include "app/shell/updater.hpp"
#include "app/shell/usage_tracker.hpp"
#include "app/shell/window_opener.hpp"
#include "app/stage/pet_character.hpp"
#include "pelto_app_export.hpp"

namespace pelto::shell {

// What the model needs of the world outside it. Tests hand in a temporary
// settings file, a manual clock and loopback addresses.
struct AppEnvironment {
    SettingsStore& settings;
    const Clock& clock;
    Resources resources;
    // Where installed packs go ($XDG_DATA_HOME/pelto/Packs).
    std::filesystem::path packsFolder;
    Analytics::Source analytics;
    // Empty: no update checks.
    QString updateFeedURL;
    QString version;

    // The build's configuration, with PELTO_UPDATE_FEED_URL, PELTO_ANALYTICS_URL
    // and PELTO_ANALYTICS_ID overriding it when set.
    static AppEnvironment standard(SettingsStore& settings, const Clock& clock = systemClock());
};

// The application's one model: what the menu, the Settings window, the
// character picker and onboarding show and bind to, in four parts it makes
// and wires together once, from the discovered packs and the saved settings:
// the user's settings, the pets' session, the menu's status and the launcher.
// It owns the services they share and opens and closes the utility windows.
// Main thread only.
class PELTO_APP_EXPORT AppModel : public QObject {
    Q_OBJECT

public:
    using Character = stage::PetCharacter;

    // The catalogue from the share folder's Packs and Previews and the user's
    // packs folder, each broken pack logged and left out.
    static std::vector<Pack> discoverPacks();
    static std::vector<Pack> discoverPacks(const Resources& resources, const std::filesystem::path& packsFolder);

    AppModel(std::vector<Pack> packs, AppEnvironment environment, QObject* parent = nullptr);
    ~AppModel() override;

    // ---- Its parts ----
    SettingsState& preferences() { return preferences_; }
    PetSession& session() { return session_; }
    MenuStatus& status() { return status_; }
    Launcher& launcher() { return launcher_; }

    // ---- The services they share ----
    const std::vector<Pack>& packs() const { return catalogue_->packs(); }
    PackCatalogue& catalogue() { return *catalogue_; }
    // None when no update feed is configured.
    Updater* updater() const { return updater_; }
    UsageTracker& usage() { return *usage_; }
    // The process's analytics switch (isAnalyticsActive).
    Analytics& analytics() { return *analytics_; }
    SettingsStore& settings() { return settings_; }
    const Clock& clock() const { return clock_; }
    const Resources& resources() const { return resources_; }

    // ---- Utility windows ----
    // Who opens them; none (tests of the model) opens nothing. Not owned.
    void setWindowOpener(WindowOpener* windows) { windows_ = windows; }
    // False only when the opener could not build the window's view.
    bool openWindow(UtilityWindowID id, OpenRequest request = OpenRequest::user);
    void closeWindow(UtilityWindowID id);
    void openPicker() { openWindow(UtilityWindowID::picker); }
    void openOnboarding() { openWindow(UtilityWindowID::onboarding); }
    void openSettings() { openWindow(UtilityWindowID::settings); }
    void openAbout() { openWindow(UtilityWindowID::about); }
    void closePicker() { closeWindow(UtilityWindowID::picker); }
    void closeOnboarding() { closeWindow(UtilityWindowID::onboarding); }

signals:
    void packsChanged();

private:
    std::optional<PackDownloader> makeDownloader() const;

    SettingsStore& settings_;
    const Clock& clock_;
    Resources resources_;
    std::filesystem::path packsFolder_;
    Analytics* analytics_ = nullptr;
    UsageTracker* usage_ = nullptr;
    PackCatalogue* catalogue_ = nullptr;
    Updater* updater_ = nullptr;
    WindowOpener* windows_ = nullptr;
    // The settings as read at the start, handed to the parts and then dropped.
    std::optional<SavedSettings> saved_;

    // The status and the launcher follow the session's stage from their start,
    // so the session is made before them and goes after them.
    SettingsState preferences_;
    PetSession session_;
    MenuStatus status_;
    Launcher launcher_;
};

}  // namespace pelto::shell
