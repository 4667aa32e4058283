#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

#include "app/base/clock.hpp"
#include "app/base/settings_store.hpp"
#include "app/shell/usage_tracker.hpp"
#include "app/stage/stage_status.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/engine/trackers/daily_tally.hpp"
#include "core/engine/command.hpp"
#include "pelto_app_export.hpp"

namespace pelto::stage {
class PetStage;
}

namespace pelto::shell {

class PetSession;
class SettingsState;

// The holding box as the menu shows it.
struct ShelfState {
    bool isOpen = false;
    int count = 0;
};

// What the tray menu shows of the pets: what the stage reports (asleep, hidden,
// paused, the scene the two play, the holding box, the display), the day's
// tally of shared moments and interactions, and the texts made from them.
//
// Assigning an equal value tells nobody, except the holding box, which always
// tells; the tally is saved on every assignment.
class PELTO_APP_EXPORT MenuStatus : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore& settings;
        const Clock& clock;
        UsageTracker& usage;
        // Must outlive the status; the settings need not be built yet.
        PetSession& session;
        const SettingsState& preferences;
    };

    MenuStatus(Services services, DailyTally tally, QObject* parent = nullptr);

    std::optional<DuetScene> duetScene() const { return duetScene_; }
    void setDuetScene(std::optional<DuetScene> scene);
    bool isAsleep() const { return isAsleep_; }
    bool isHidden() const { return isHidden_; }
    bool isPaused() const { return isPaused_; }
    std::uint32_t screenID() const { return screenID_; }
    void setScreenID(std::uint32_t value);
    const ShelfState& shelf() const { return shelf_; }
    void setShelf(ShelfState shelf);
    const DailyTally& tally() const { return tally_; }
    void setTally(const DailyTally& tally);

    // ---- What the stage reports ----
    void handleDuet(std::optional<DuetScene> scene);
    void applyStatus(const stage::StageStatus& status);
    void record(UsageTracker::Interaction kind);
    void syncShelf();

    // ---- The menu's operations on it ----
    void togglePause();
    void comeHere();

    // ---- The menu's texts ----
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

signals:
    void duetSceneChanged();
    void isAsleepChanged();
    void isHiddenChanged();
    void isPausedChanged();
    void screenIDChanged();
    void shelfChanged();
    void tallyChanged();

private:
    // Carries what a newly built stage reports into the status.
    void follow(stage::PetStage& stage);
    void countDuet(DuetScene scene);
    void setIsAsleep(bool value);
    void setIsHidden(bool value);
    void setIsPaused(bool value);
    std::string dayKey() const;

    Services services_;
    std::optional<DuetScene> duetScene_;
    bool isAsleep_ = false;
    bool isHidden_ = false;
    bool isPaused_ = false;
    std::uint32_t screenID_ = 0;
    ShelfState shelf_;
    DailyTally tally_;
};

}  // namespace pelto::shell
