#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/screen_info.hpp"
#include "app/stage/interaction.hpp"
#include "app/stage/pet_character.hpp"
#include "app/stage/pet_command.hpp"
#include "app/stage/stage_services.hpp"
#include "app/stage/stage_settings.hpp"
#include "app/stage/stage_status.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"
#include "core/shelf/shelf.hpp"
#include "pelto_app_export.hpp"

namespace pelto::selftest {
struct StageAccess;
}

namespace pelto::stage {

class PetController;

// The holding box as the model reads it.
struct HoldingBoxReading {
    bool isPinned = false;
    int itemCount = 0;
    // A file drag is being watched, which shows the box.
    bool isDragging = false;
};

// The desktop stage as the application sees it: its pets, their characters,
// the holding box, the user's settings and the diagnostic locks, with the
// stage's reports as signals. Some are virtual so that tests may script them.
class PELTO_APP_EXPORT PetStage : public QObject, public StageSettings {
    Q_OBJECT

public:
    explicit PetStage(std::unique_ptr<PetController> controller);
    ~PetStage() override;

    // ---- Showing ----
    // Shows the pets as the desktop allows and starts the beat.
    void refresh();
    StageStatus status() const;
    void setHiddenByUser(bool hidden);
    // Hides the pets for that long; showing them ends it sooner.
    void pause(double seconds);
    // Takes the pets over to another screen.
    void move(const platform::ScreenInfo& screen);

    // ---- Characters ----
    // Reloads the pet at `index` with the character, in place; throws the load
    // error and then changes nothing.
    virtual void setCharacter(const PetCharacter& character, int index);
    // Adds the friend beside the first pet, or reloads the second pet with it;
    // throws the load error.
    virtual void addCompanion(const PetCharacter& companion);
    // Takes the second pet and the duet off the desktop.
    virtual void removeCompanion();

    // ---- What the pets are asked ----
    void run(const PetOrder& order);
    // What the main character's pet can perform, in declaration order, and
    // whether it plays with toys.
    std::vector<Command> availableCommands() const;
    bool firstPetPlaysWithToys() const;
    // The daily routine's: the pets show and the user touched the mouse or
    // keyboard in the last 20 s; a greeting; true when a pet started begging.
    virtual bool isUserPresent() const;
    virtual void greet();
    virtual bool beg();

    // ---- The holding box ----
    // None while the stage has no holding box.
    virtual std::optional<HoldingBoxReading> holdingBox() const;
    void toggleHoldingBox();
    void deposit(const std::vector<Shelf::Item>& items);

    // ---- The pointer over the pets ----
    // What receives the pointer's events over the pets; an event filter
    // installed on it sees them first.
    QObject& pointerView();
    // A pet's opaque pixel lies at the point, in root coordinates as the
    // toolkit's global positions give them.
    bool isPetAt(QPointF rootPoint) const;

    // ---- Diagnostic locks ----
    void applyDebugState(const std::string& state);
    void lockPose(int index);
    void skipTransitions();

    // ---- The user's settings, pushed in by the model ----
    void setTuning(const PetTuning& tuning) override;
    void setPlaysSounds(bool enabled) override;
    void setRemindsBreaks(bool enabled) override;
    void setInteracts(bool enabled) override;

signals:
    // The stage's reports, each as the controller gives it.
    void statusChanged(const pelto::stage::StageStatus& status);
    void interacted(pelto::stage::Interaction kind);
    void duetChanged(std::optional<pelto::DuetScene> scene);
    void crossed();
    // The holding box's open state or item count may have changed.
    void holdingBoxChanged();

private:
    // Tests reach the controller behind the stage through it; the films and
    // the self-test drive the controller itself.
    friend struct PetStageProbe;
    friend struct selftest::StageAccess;

    std::unique_ptr<PetController> controller_;
};

// How the model finds the screens and builds its stage. Launch builds it over
// the platform; tests over the platform fakes.
struct StageFactory {
    using Make = std::function<std::unique_ptr<PetStage>(
        const std::vector<PetCharacter>& characters, const PetTuning& tuning, const platform::ScreenInfo& screen)>;

    // The system's screens in the system's order.
    std::function<std::vector<platform::ScreenInfo>()> screens;
    // Throws the error of the first character that cannot be built.
    Make make;

    // The real controller over the stage's services, which must outlive it.
    static StageFactory over(StageServices services);
};

}  // namespace pelto::stage
