#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "app/platform/key_combination.hpp"
#include "core/base/closed_range.hpp"

namespace pelto::shell {

// A connected screen as Settings offers it.
struct DisplayChoice {
    std::uint32_t id = 0;  // the display number
    QString name;

    friend bool operator==(const DisplayChoice&, const DisplayChoice&) = default;
};

// What the Settings window reads and changes. The application model implements
// it; every setter takes effect (and is saved) at once.
class SettingsModel {
public:
    virtual ~SettingsModel() = default;

    virtual bool hasPet() const = 0;
    virtual bool hasCompanion() const = 0;

    virtual QString petName() const = 0;
    virtual void setPetName(const QString& name) = 0;
    virtual QString companionName() const = 0;
    virtual void setCompanionName(const QString& name) = 0;
    virtual bool catsInteract() const = 0;
    virtual void setCatsInteract(bool on) = 0;

    virtual int sizeStep() const = 0;
    virtual void setSizeStep(int step) = 0;
    // The steps the main character's pack allows; 0...0 without a character.
    virtual ClosedRange<int> sizeStepRange() const = 0;
    // "125%", "3×", or empty without a character.
    virtual QString sizeLabel() const = 0;
    virtual double speed() const = 0;
    virtual void setSpeed(double speed) = 0;
    virtual double activity() const = 0;
    virtual void setActivity(double activity) = 0;

    virtual std::uint32_t screenID() const = 0;
    virtual std::vector<DisplayChoice> displays() const = 0;
    // Moves the pets; the selection follows once the stage reports the move.
    virtual void moveToScreen(std::uint32_t displayNumber) = 0;

    virtual bool playsSounds() const = 0;
    virtual void setPlaysSounds(bool on) = 0;
    virtual bool remindsBreaks() const = 0;
    virtual void setRemindsBreaks(bool on) = 0;
    virtual bool sendsTelemetry() const = 0;
    virtual void setSendsTelemetry(bool on) = 0;

    // The login item as the system has it, read afresh on each call.
    virtual bool launchesAtLogin() const = 0;
    // Logs a failure; the window then shows launchesAtLogin() again.
    virtual void setLaunchAtLogin(bool enabled) = 0;

    // The keys of the visibility shortcut; none when it has none.
    virtual std::optional<platform::KeyCombination> visibilityShortcut() const = 0;
    // Binds and stores new keys (none clears them). False when another program
    // holds the keys: the old keys are then bound again and nothing is stored.
    [[nodiscard]] virtual bool setVisibilityShortcut(const std::optional<platform::KeyCombination>& keys) = 0;
};

}  // namespace pelto::shell
