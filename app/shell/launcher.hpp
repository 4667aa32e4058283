#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QRect>

#include "app/base/clock.hpp"
#include "app/base/resources.hpp"
#include "app/base/settings_store.hpp"
#include "app/base/timer_handle.hpp"
#include "app/platform/screen_info.hpp"
#include "app/shell/launch_at_login.hpp"
#include "app/shell/visibility_shortcut.hpp"
#include "app/shell/window_opener.hpp"
#include "app/stage/pet_character.hpp"
#include "app/stage/stage_services.hpp"
#include "pelto_app_export.hpp"

namespace pelto::stage {
class PetStage;
}

namespace pelto::shell {

class Analytics;
class MenuStatus;
class PetSession;
class SettingsState;
class UsageTracker;

// True when the launch option "debugSelfTest" asks for the self-test run.
bool isSelfTest(const SettingsStore& settings);

// Getting the program going and keeping it going: the desktop the pets live
// on, launch itself with its diagnostic options, the visibility shortcut, the
// tray icon's click and quitting, the login item, and the daily routine's
// minute tick once the pets have started.
class PELTO_APP_EXPORT Launcher : public QObject {
    Q_OBJECT

public:
    using Character = stage::PetCharacter;
    // Shows a utility window; false only when its view could not be built.
    using OpenWindow = std::function<bool(UtilityWindowID id, OpenRequest request)>;

    struct Services {
        SettingsStore& settings;
        const Clock& clock;
        const Resources& resources;
        Analytics& analytics;
        UsageTracker& usage;
        // Must outlive the launcher; the settings need not be built yet.
        PetSession& session;
        const SettingsState& preferences;
        const MenuStatus& status;
        OpenWindow openWindow;
    };

    explicit Launcher(Services services, QObject* parent = nullptr);

    // ---- The desktop ----
    // The desktop the pets live on: the stage is built over it and the
    // visibility shortcut bound on it. Without it (tests of the windows) launch
    // binds no shortcut and starts no pets. The services outlive the launcher.
    void attachDesktop(stage::StageServices services);
    // The desktop's screens; none without a desktop.
    std::vector<platform::ScreenInfo> screens() const;
    // Where a new window may go: the free area (less docks) of the screen under
    // the pointer, in the toolkit's coordinates; none without a desktop.
    std::optional<QRect> freeAreaUnderPointer() const;

    // ---- Launch ----
    // Once, when the loop has started: analytics, the visibility shortcut, then
    // the saved character's pets or the window that chooses one.
    void launch();
    void handleVisibilityShortcut();
    // None before a desktop is attached.
    VisibilityShortcut* visibilityShortcut() const { return shortcut_; }
    // What opens the tray menu as a click on the tray icon would.
    void setStatusItemClick(std::function<void()> click) { statusItemClick_ = std::move(click); }
    void clickStatusItem();
    // What quitting runs (the delegate's answer); Ctrl+Q in a window asks it.
    void setQuitRequest(std::function<void()> quit) { quitRequest_ = std::move(quit); }
    void requestQuit();
    // Where the login item lives; tests point it into a temporary folder.
    void setLoginItem(LaunchAtLogin item) { loginItem_ = std::move(item); }
    LaunchAtLogin loginItem() const;

    // ---- Diagnostic options ----
    // Fills the holding box with one item of each kind: our share folder, the
    // web site, a note. Without pets yet, once they come.
    void showSampleShelf();
    // One character per installed pack, never the main character itself.
    std::vector<Character> selfTestCharacters(const Character& main) const;
    // The self-test's friend: the first cat of another pack among the
    // characters; none for a main character that is not a cat.
    static std::optional<Character> selfTestFriend(const Character& main, const std::vector<Character>& characters);

    // ---- The daily routine ----
    bool hasRoutineTimer() const { return routine_.isValid(); }
    // One minute's tick: the morning greeting and begging at learned meal hours.
    void runRoutine();
    // The menu's Feed: counts this hour as a meal hour once.
    void recordMeal();

private:
    void applyDiagnosticLocks(stage::PetStage& stage);
    // Once the stage runs: the routine's timer, the diagnostic films and the
    // self-test, and a sample holding box asked for before.
    void startRunning(stage::PetStage& stage, const Character& main);
    void startDiagnosticRuns(stage::PetStage& stage, const Character& main);
    void applyDebugOpen();
    // The first variant of the first installed cat pack, for a start whose
    // choosing window cannot open.
    void startDefaultCat();

    Services services_;
    std::optional<stage::StageServices> desktop_;
    VisibilityShortcut* shortcut_ = nullptr;
    std::function<void()> statusItemClick_;
    std::function<void()> quitRequest_;
    std::optional<LaunchAtLogin> loginItem_;
    TimerHandle routine_;
    // Sample items asked for before the pets were built.
    bool sampleShelfPending_ = false;
};

}  // namespace pelto::shell
