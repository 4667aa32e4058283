#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "app/base/settings_store.hpp"
#include "app/shell/settings_model.hpp"
#include "app/stage/pet_character.hpp"
#include "pelto_app_export.hpp"

namespace pelto::shell {

class Analytics;
class Launcher;
class MenuStatus;
class PetSession;
struct SavedSettings;

// The user's settings as Settings, the picker and the stage read them: read
// once when made, each written back and pushed into the running stage when it
// is assigned. What Settings shows of the pets, the screens and the login item
// it asks of the session, the menu's status and the launcher.
//
// Assigning an equal value tells nobody, but its follow-up (writing the
// setting, pushing it into the stage, switching analytics) still runs; the
// size step always tells.
class PELTO_APP_EXPORT SettingsState : public QObject, public SettingsModel {
    Q_OBJECT

public:
    // The parts it asks; they must outlive it, and need not be built yet.
    struct Parts {
        PetSession& session;
        const MenuStatus& status;
        Launcher& launcher;
    };

    SettingsState(SettingsStore& settings, Analytics& analytics, const SavedSettings& saved, Parts parts,
                  QObject* parent = nullptr);

    // The size step, speed and activity together, as the stage is built with.
    const stage::PetTuning& tuning() const { return tuning_; }

    bool hasPet() const override;
    bool hasCompanion() const override;
    // The pets' names are kept as keptName gives them, for every reader.
    QString petName() const override { return petName_; }
    void setPetName(const QString& name) override;
    QString companionName() const override { return companionName_; }
    void setCompanionName(const QString& name) override;
    bool catsInteract() const override { return catsInteract_; }
    void setCatsInteract(bool on) override;
    int sizeStep() const override { return tuning_.sizeStep; }
    void setSizeStep(int step) override;
    ClosedRange<int> sizeStepRange() const override;
    QString sizeLabel() const override;
    double speed() const override { return tuning_.speed; }
    void setSpeed(double speed) override;
    double activity() const override { return tuning_.activity; }
    void setActivity(double activity) override;
    std::uint32_t screenID() const override;
    std::vector<DisplayChoice> displays() const override;
    void moveToScreen(std::uint32_t displayNumber) override;
    bool playsSounds() const override { return playsSounds_; }
    void setPlaysSounds(bool on) override;
    bool remindsBreaks() const override { return remindsBreaks_; }
    void setRemindsBreaks(bool on) override;
    bool sendsTelemetry() const override { return sendsTelemetry_; }
    void setSendsTelemetry(bool on) override;
    bool launchesAtLogin() const override;
    void setLaunchAtLogin(bool enabled) override;
    std::optional<platform::KeyCombination> visibilityShortcut() const override;
    bool setVisibilityShortcut(const std::optional<platform::KeyCombination>& keys) override;

signals:
    void tuningChanged();
    void sendsTelemetryChanged();
    void playsSoundsChanged();
    void remindsBreaksChanged();
    void petNameChanged();
    void companionNameChanged();
    void catsInteractChanged();

private:
    void setTuning(const stage::PetTuning& tuning);
    void tuningFollowUp();

    SettingsStore& settings_;
    Analytics& analytics_;
    Parts parts_;

    stage::PetTuning tuning_;
    bool sendsTelemetry_ = true;
    bool playsSounds_ = true;
    bool remindsBreaks_ = true;
    QString petName_;
    QString companionName_;
    bool catsInteract_ = true;
};

}  // namespace pelto::shell
