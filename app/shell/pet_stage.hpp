#pragma once

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/screen_info.hpp"
#include "app/shell/stage_settings.hpp"
#include "app/stage/interaction.hpp"
#include "app/stage/stage_services.hpp"
#include "app/stage/stage_status.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/engine/command.hpp"
#include "core/shelf/shelf.hpp"
#include "pelto_app_export.hpp"

namespace pelto::stage {
class PetController;
}

namespace pelto {

// The holding box as the model reads it.
struct HoldingBoxReading {
    bool isPinned = false;
    int itemCount = 0;
    // A file drag is being watched, which shows the box.
    bool isDragging = false;
};

// The shell's one way in to the desktop stage: the operations the model, the
// menu and the delegate call by their own names, and the stage's reports as
// signals. Some are virtual so that tests may script them.
class PELTO_APP_EXPORT PetStage : public QObject, public StageSettings {
    Q_OBJECT

public:
    using Character = stage::PetCharacter;

    explicit PetStage(std::unique_ptr<stage::PetController> controller);
    ~PetStage() override;

    // ---- Starting and showing ----
    // Shows the pets as the desktop allows and starts the beat.
    void refresh();
    stage::StageStatus status() const;
    // The display the pets are on.
    std::uint32_t screenID() const;
    void setHiddenByUser(bool hidden);
    // Hides the pets for that long; showing them ends it sooner.
    void pause(double seconds);

    // ---- Characters ----
    // Reloads the pet at `index` with the character, in place; throws the load
    // error and then changes nothing.
    virtual void setCharacter(const Character& character, int index);
    // Adds the friend beside the first pet, or reloads the second pet with it;
    // throws the load error.
    virtual void addCompanion(const Character& companion);
    // Takes the second pet and the duet off the desktop.
    virtual void removeCompanion();
    // Whether the main character's pet plays with toys.
    bool firstPetPlaysWithToys() const;

    // ---- What the menu and the routine ask of the pets ----
    // The pets show and the user touched the mouse or keyboard in the last 20 s.
    virtual bool isUserPresent() const;
    virtual void greet();
    // True when a pet started begging.
    virtual bool beg();
    void comeHere();
    void move(const platform::ScreenInfo& screen);
    void toggleSleep();
    void feed();
    void giveTreat();
    // True when a pet came to call for a break.
    bool callForBreak();
    void climbWindow();
    void rummageInTrash();
    void playFetchOrLaser();
    void playWithFeather();
    void playWithYarn();
    void surpriseMe();
    std::vector<Command> availableCommands() const;
    void perform(Command command);
    void play(Plaything toy);
    void playTogether(DuetScene scene);
    // "Bark"/"Meow" and "Do a Trick": every pet's engine acts at one moment,
    // not through an operation of the stage, and the new poses show at once.
    enum class AllPetsAction { click, trick };
    void actOnAllPets(AllPetsAction action);

    // ---- The holding box ----
    // None while the stage has no holding box.
    virtual std::optional<HoldingBoxReading> holdingBox() const;
    // The holding box's change report; the handler may run for as long as the
    // stage lives.
    virtual void onHoldingBoxChange(std::function<void()> handler);
    void toggleHoldingBox();
    void deposit(const std::vector<Shelf::Item>& items);

    // ---- The pointer over the pets ----
    // What receives the pointer's events over the pets; an event filter
    // installed on it sees them first.
    QObject& pointerView();
    // A pet's opaque pixel lies at the point, in root coordinates as the
    // toolkit's global positions give them.
    bool isPetAt(QPointF rootPoint) const;

    // ---- Diagnostics: locks, films and the self-test ----
    void applyDebugState(const std::string& state);
    void lockPose(int index);
    void skipTransitions();
    // Each films the pets and then leaves the event loop itself.
    void filmDuet(DuetScene scene);
    void filmCommand(Command command);
    void filmToy(Plaything toy);
    // Runs the self-test over the stage; it leaves the event loop with its
    // verdict as the status.
    void runSelfTest(std::vector<Character> characters, std::optional<Character> friendCharacter);

    // ---- The user's settings, pushed in by the model ----
    void setTuning(const stage::PetTuning& tuning) override;
    void setPlaysSounds(bool enabled) override;
    void setRemindsBreaks(bool enabled) override;
    void setInteracts(bool enabled) override;

signals:
    // The stage's reports, each as the controller gives it.
    void statusChanged(const pelto::stage::StageStatus& status);
    void interacted(pelto::stage::Interaction kind);
    void duetChanged(std::optional<pelto::DuetScene> scene);
    void crossed();

private:
    // Tests reach the controller behind the stage through it.
    friend struct PetStageProbe;

    std::unique_ptr<stage::PetController> controller_;
};

// How the model finds the screens and builds its stage. Launch builds it over
// the platform; tests over the platform fakes.
struct StageFactory {
    using Make = std::function<std::unique_ptr<PetStage>(
        const std::vector<stage::PetCharacter>& characters, const stage::PetTuning& tuning,
        const platform::ScreenInfo& screen)>;

    // The system's screens in the system's order.
    std::function<std::vector<platform::ScreenInfo>()> screens;
    // Throws the error of the first character that cannot be built.
    Make make;

    // The real controller over the stage's services, which must outlive it.
    static StageFactory over(stage::StageServices services);
};

}  // namespace pelto
