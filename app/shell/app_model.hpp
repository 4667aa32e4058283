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
#include "app/shell/clip_builder.hpp"
#include "app/shell/launch_at_login.hpp"
#include "app/shell/pack_catalogue.hpp"
#include "app/shell/pack_discovery.hpp"
#include "app/shell/saved_settings.hpp"
#include "app/shell/settings_model.hpp"
#include "app/shell/updater.hpp"
#include "app/shell/usage_tracker.hpp"
#include "app/shell/visibility_shortcut.hpp"
#include "app/shell/window_opener.hpp"
#include "app/stage/pet_character.hpp"
#include "app/stage/pet_stage.hpp"
#include "app/stage/stage_services.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"
#include "core/engine/trackers/daily_tally.hpp"

namespace pelto {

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

// The holding box as the menu shows it.
struct ShelfState {
    bool isOpen = false;
    int count = 0;
};

// The application's one model: what the menu, the Settings window, the
// character picker and onboarding show and bind to. It is made once, from the
// discovered packs, reads every setting when made and writes each back when
// its member is assigned. Main thread only.
//
// Assigning a member tells its change signal, except that assigning an equal
// value of a comparable member tells nobody (packs, character, companion and
// shelf always tell). A member's follow-up (writing its setting, pushing it
// into the stage, switching analytics) runs on every assignment, equal or not.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasPet READ hasPet NOTIFY hasPetChanged)
    Q_PROPERTY(bool isAsleep READ isAsleep NOTIFY isAsleepChanged)
    Q_PROPERTY(bool isHidden READ isHidden NOTIFY isHiddenChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(quint32 screenID READ screenID NOTIFY screenIDChanged)
    Q_PROPERTY(bool sendsTelemetry READ sendsTelemetry WRITE setSendsTelemetry NOTIFY sendsTelemetryChanged)
    Q_PROPERTY(bool playsSounds READ playsSounds WRITE setPlaysSounds NOTIFY playsSoundsChanged)
    Q_PROPERTY(bool remindsBreaks READ remindsBreaks WRITE setRemindsBreaks NOTIFY remindsBreaksChanged)
    Q_PROPERTY(QString petName READ petName WRITE setPetName NOTIFY petNameChanged)
    Q_PROPERTY(QString companionName READ companionName WRITE setCompanionName NOTIFY companionNameChanged)
    Q_PROPERTY(bool catsInteract READ catsInteract WRITE setCatsInteract NOTIFY catsInteractChanged)

public:
    using Character = stage::PetCharacter;

    // The catalogue from the share folder's Packs and Previews and the user's
    // packs folder, each broken pack logged and left out.
    static std::vector<Pack> discoverPacks();
    static std::vector<Pack> discoverPacks(const Resources& resources, const std::filesystem::path& packsFolder);

    AppModel(std::vector<Pack> packs, AppEnvironment environment, QObject* parent = nullptr);
    ~AppModel() override;

    // ---- Observable members ----
    const std::vector<Pack>& packs() const { return catalogue_->packs(); }
    const std::optional<Character>& character() const { return character_; }
    void setCharacter(std::optional<Character> character);
    const std::optional<Character>& companion() const { return companion_; }
    void setCompanion(std::optional<Character> companion);
    std::optional<DuetScene> duetScene() const { return duetScene_; }
    void setDuetScene(std::optional<DuetScene> scene);
    // True once the pets have started; nothing sets it back.
    bool hasPet() const { return hasPet_; }
    void markPetStarted();
    bool isAsleep() const { return isAsleep_; }
    void setIsAsleep(bool value);
    bool isHidden() const { return isHidden_; }
    void setIsHidden(bool value);
    bool isPaused() const { return isPaused_; }
    void setIsPaused(bool value);
    std::uint32_t screenID() const { return screenID_; }
    void setScreenID(std::uint32_t value);
    const ShelfState& shelf() const { return shelf_; }
    void setShelf(ShelfState shelf);
    const stage::PetTuning& tuning() const { return tuning_; }
    void setTuning(const stage::PetTuning& tuning);
    // Changes the size step inside the tuning: always tells, and always runs
    // the tuning's follow-up.
    void setSizeStep(int sizeStep);
    bool sendsTelemetry() const { return sendsTelemetry_; }
    void setSendsTelemetry(bool value);
    bool playsSounds() const { return playsSounds_; }
    void setPlaysSounds(bool value);
    bool remindsBreaks() const { return remindsBreaks_; }
    void setRemindsBreaks(bool value);
    // The pets' names are kept as keptName gives them, for every reader.
    const QString& petName() const { return petName_; }
    void setPetName(const QString& value);
    const QString& companionName() const { return companionName_; }
    void setCompanionName(const QString& value);
    bool catsInteract() const { return catsInteract_; }
    void setCatsInteract(bool value);
    const DailyTally& tally() const { return tally_; }
    void setTally(const DailyTally& tally);

    // ---- What the model owns ----
    // None when no update feed is configured.
    Updater* updater() const { return updater_; }
    UsageTracker& usage() { return *usage_; }
    // The process's analytics switch (isAnalyticsActive).
    Analytics& analytics() { return *analytics_; }
    SettingsStore& settings() { return settings_; }
    const Clock& clock() const { return clock_; }
    const Resources& resources() const { return resources_; }
    // A saved main character waiting for its pack's download; the picker
    // takes it.
    const std::optional<PendingRestore>& restoring() const { return restoring_; }
    std::optional<PendingRestore> takeRestoring() { return std::exchange(restoring_, std::nullopt); }

    // ---- The pack catalogue ----
    // None when no pack server is configured; fixed at first use.
    const std::optional<PackDownloader>& downloader() { return catalogue_->downloader(); }
    PackInstaller::Ticket installPack(const Pack& pack, PackInstaller::Progress progress,
                                      PackInstaller::Completion completion) {
        return catalogue_->installPack(pack, std::move(progress), std::move(completion));
    }
    void cancelInstall(PackInstaller::Ticket ticket) { catalogue_->cancelInstall(ticket); }

    // The running stage's settings, or none before the pets start. Not owned.
    void setStageSettings(stage::StageSettings* stage) { stage_ = stage; }

    // ---- Starting the pets (app_model_start.cpp) ----
    // How the stage is built; launch sets it before the first start.
    void setStageFactory(stage::StageFactory factory) { stageFactory_ = std::move(factory); }
    // True when the pets now show the character. The first success builds the
    // stage on the user's last display, with the friend when there is one;
    // every later call reloads the main pet in place.
    bool startPet(const Character& character);
    // None before the pets first started.
    stage::PetStage* stage() const { return petStage_.get(); }
    bool hasRoutineTimer() const { return routine_.isValid(); }

    // ---- Choosing characters (app_model_choice.cpp) ----
    // Starts the pets with the character first and stores nothing unless that
    // succeeds.
    bool chooseCharacter(const Character& character);
    bool canHaveFriend() const;
    bool chooseCompanion(const Character& companion);
    // As chooseCharacter and chooseCompanion, with the character's clips built
    // off the main thread first while the pets go on; `done` hears the outcome
    // on the main thread. A newer request of the same kind replaces one still
    // under way, whose `done` is never called.
    void requestCharacter(const Character& character, std::function<void(bool chosen)> done = {});
    void requestCompanion(const Character& companion, std::function<void(bool chosen)> done = {});
    // Clips are being built for a request or for the saved pets at launch.
    bool isBuildingClips() const { return clips_->isBuilding(); }
    // Forgets the friend in the model and the settings; the stage is the
    // caller's to clear.
    void releaseCompanion();

    // ---- What the stage reports, and the menu's status (app_model_status.cpp) ----
    void handleDuet(std::optional<DuetScene> scene);
    void countDuet(DuetScene scene);
    void applyStatus(const stage::StageStatus& status);
    void record(UsageTracker::Interaction kind);
    void saveScreen();
    void syncShelf();
    std::string holdingBoxTitle() const;
    std::string displayName() const;
    std::optional<std::string> duetStatus() const;
    std::string menuHeader() const;
    std::optional<std::string> countPhrase(const std::string& eventKey, std::string_view word,
                                           const std::string& dayKey) const;
    std::vector<std::string> todaySummary() const;
    bool isDog() const;
    bool isCat() const;
    std::vector<Plaything> playthings() const;

    // ---- The daily routine (app_model_routine.cpp) ----
    std::string dayKey() const;
    std::pair<std::string, int> hourKey() const;
    // One minute's tick: the morning greeting and begging at learned meal hours.
    void runRoutine();
    // The menu's Feed: counts this hour as a meal hour once.
    void recordMeal();

    // ---- Launch (app_model_launch.cpp) ----
    // The desktop the pets live on: the stage is built over it and the
    // visibility shortcut bound on it. Without it (tests of the windows) launch
    // binds no shortcut and starts no pets. The services outlive the model.
    void attachDesktop(stage::StageServices services);
    // Once, when the loop has started: analytics, the visibility shortcut, then
    // the saved character's pets or the window that chooses one.
    void launch();
    void handleVisibilityShortcut();
    // None before a desktop is attached.
    shell::VisibilityShortcut* visibilityShortcut() const { return shortcut_; }
    // What opens the tray menu as a click on the tray icon would.
    void setStatusItemClick(std::function<void()> click) { statusItemClick_ = std::move(click); }
    // What quitting runs (the delegate's answer); Ctrl+Q in a window asks it.
    void setQuitRequest(std::function<void()> quit) { quitRequest_ = std::move(quit); }
    void requestQuit();
    void clickStatusItem();
    // Fills the holding box with one item of each kind: our share folder, the
    // web site, a note. Without pets yet, once they come.
    void showSampleShelf();

    // ---- Utility windows (app_model_windows.cpp) ----
    // Who opens them; none (tests of the model) opens nothing. Not owned.
    void setWindowOpener(shell::WindowOpener* windows) { windows_ = windows; }
    // False only when the opener could not build the window's view.
    bool openWindow(shell::UtilityWindowID id, shell::OpenRequest request = shell::OpenRequest::user);
    void closeWindow(shell::UtilityWindowID id);
    void openPicker() { openWindow(shell::UtilityWindowID::picker); }
    void openOnboarding() { openWindow(shell::UtilityWindowID::onboarding); }
    void openSettings() { openWindow(shell::UtilityWindowID::settings); }
    void openAbout() { openWindow(shell::UtilityWindowID::about); }
    void closePicker() { closeWindow(shell::UtilityWindowID::picker); }
    void closeOnboarding() { closeWindow(shell::UtilityWindowID::onboarding); }
    // Where a new window may go: the free area (less docks) of the screen under
    // the pointer, in the toolkit's coordinates; none without a desktop.
    std::optional<QRect> freeAreaUnderPointer() const;

    // ---- The menu's and Settings' operations (app_model_operations.cpp) ----
    void togglePause();
    void comeHere();
    void moveToScreen(std::uint32_t displayNumber);
    std::vector<shell::DisplayChoice> displays() const;
    QString sizeLabel() const;
    bool launchesAtLogin() const;
    void setLaunchAtLogin(bool enabled);
    // Where the login item lives; tests point it into a temporary folder.
    void setLoginItem(shell::LaunchAtLogin item) { loginItem_ = std::move(item); }

    // ---- Diagnostic options (app_model_options.cpp) ----
    // One character per installed pack, never the main character itself.
    std::vector<Character> selfTestCharacters(const Character& main) const;
    // The self-test's friend: the first cat of another pack among the
    // characters; none for a main character that is not a cat.
    static std::optional<Character> selfTestFriend(const Character& main, const std::vector<Character>& characters);

signals:
    void packsChanged();
    void characterChanged();
    void companionChanged();
    void duetSceneChanged();
    void hasPetChanged();
    void isAsleepChanged();
    void isHiddenChanged();
    void isPausedChanged();
    void screenIDChanged();
    void shelfChanged();
    void tuningChanged();
    void sendsTelemetryChanged();
    void playsSoundsChanged();
    void remindsBreaksChanged();
    void petNameChanged();
    void companionNameChanged();
    void catsInteractChanged();
    void tallyChanged();

private:
    std::optional<PackDownloader> makeDownloader() const;
    void tuningFollowUp();
    void connectStage(stage::PetStage& stage);
    void applyDiagnosticLocks(stage::PetStage& stage);
    void startDiagnosticRuns(stage::PetStage& stage, const Character& main);
    bool isSelfTest() const;
    void saveTally();
    // A downloaded pack that fails to start goes back to its preview.
    void offerDownloadAgain(const Pack& pack, const std::exception& error);

    SettingsStore& settings_;
    const Clock& clock_;
    Resources resources_;
    std::filesystem::path packsFolder_;
    Analytics* analytics_ = nullptr;
    PackCatalogue* catalogue_ = nullptr;
    Updater* updater_ = nullptr;
    UsageTracker* usage_ = nullptr;
    stage::StageSettings* stage_ = nullptr;

    std::optional<Character> character_;
    std::optional<Character> companion_;
    std::optional<DuetScene> duetScene_;
    bool hasPet_ = false;
    bool isAsleep_ = false;
    bool isHidden_ = false;
    // Sample items asked for before the pets were built.
    bool sampleShelfPending_ = false;
    bool isPaused_ = false;
    std::uint32_t screenID_ = 0;
    ShelfState shelf_;
    stage::PetTuning tuning_;
    bool sendsTelemetry_ = true;
    bool playsSounds_ = true;
    bool remindsBreaks_ = true;
    QString petName_;
    QString companionName_;
    bool catsInteract_ = true;
    DailyTally tally_{"", {}};
    std::optional<PendingRestore> restoring_;

    stage::StageFactory stageFactory_;
    ClipBuilder* clips_ = nullptr;
    std::unique_ptr<stage::PetStage> petStage_;
    TimerHandle routine_;

    // Launch and the windows.
    void applyDebugOpen();
    void startSaved(std::vector<Character> built);
    // The first variant of the first installed cat pack, for a start whose
    // choosing window cannot open.
    void startDefaultCat();
    std::optional<stage::StageServices> desktop_;
    shell::VisibilityShortcut* shortcut_ = nullptr;
    std::function<void()> statusItemClick_;
    std::function<void()> quitRequest_;
    std::optional<shell::LaunchAtLogin> loginItem_;
    shell::WindowOpener* windows_ = nullptr;
};

}  // namespace pelto
