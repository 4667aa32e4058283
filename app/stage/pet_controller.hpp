#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/timer_handle.hpp"
#include "app/holding_box/shelf_controller.hpp"
#include "app/stage/interaction.hpp"
#include "app/stage/opaque_region.hpp"
#include "app/stage/pet.hpp"
#include "app/stage/pet_command.hpp"
#include "app/stage/sound_player.hpp"
#include "app/stage/stage_services.hpp"
#include "app/stage/stage_status.hpp"
#include "app/stage/world_building.hpp"
#include "core/duet/duet.hpp"
#include "core/engine/command.hpp"
#include "core/engine/trackers/break_timer.hpp"
#include "core/engine/trackers/typing_tracker.hpp"

namespace pelto::selftest {
class FilmRecorder;
class Harness;
}

namespace pelto::stage {

class OverlayPanel;

// The one controller of the desktop stage: the overlay panel over one screen,
// the pets on it, the desktop state it senses and the beat that drives them.
// Its operations live in several files by theme:
//   pet_controller.cpp          construction, visibility, status, observers
//   pet_controller_beat.cpp     the beat, rendering, hit tests
//   pet_controller_region.cpp   click-through and the shape without compositing
//   pet_controller_sensing.cpp  desktop sensing and world building
//   pet_controller_locks.cpp    the diagnostic locks
//   pet_controller_gestures.cpp pointer gestures and strokes
//   pet_controller_crossing.cpp screen edges and crossing
//   pet_controller_seam.cpp     the pets drawn whole across a screen's edge
//   pet_controller_operations.cpp  what the menu, the model and the habits ask
//   pet_controller_habits.cpp   naps by the hour, breaks and typing
//   pet_controller_characters.cpp  character and friend changes
//   pet_controller_duet.cpp     the second pet and the duet's reports
//   pet_controller_shelf.cpp    the holding box's hooks
// Everything runs on the main thread. Destroying the controller stops its
// timers and cuts its platform connections, so no callback outlives it.
class PetController : public QObject {
    Q_OBJECT

public:
    using Status = StageStatus;

    // One or two characters, the main character first; any other count throws
    // std::invalid_argument. Throws the error of the first pet that cannot be built. Shows
    // nothing and runs no beat: the owner connects to its signals, then refreshes.
    PetController(const std::vector<PetCharacter>& characters, const PetTuning& tuning,
                  const platform::ScreenInfo& screen, StageServices services, QObject* parent = nullptr);
    ~PetController() override;

    // ---- Visibility and status (pet_controller.cpp, hiding in _operations.cpp) ----
    void refresh();
    // Not hidden, not paused, display awake, session unlocked, and not behind
    // a full-screen window.
    bool isShowing() const;
    Status currentStatus() const;
    void setHiddenByUser(bool hidden);
    // Hides the pets for that long; showing them ends it sooner.
    void pause(double seconds);

    // ---- What the owner asks of the pets (pet_controller_operations.cpp) ----
    // The one dispatch of the menu's own commands.
    void run(PetCommand command);
    void perform(Command command);
    void play(Plaything toy);
    void playTogether(DuetScene scene);
    // What the first pet can perform, in declaration order.
    std::vector<Command> availableCommands() const;
    // Walks the pets to that x on their floor.
    void walk(double toX);
    void move(const platform::ScreenInfo& screen, std::optional<double> x = std::nullopt);
    // The pets show and the user touched the mouse or keyboard in the last 20 s.
    bool isUserPresent() const;
    void greet();
    // True when a pet started begging.
    bool beg();

    // ---- The user's settings (pet_controller_operations.cpp) ----
    void setTuning(const PetTuning& tuning);
    // Whether two pets play together (the duet follows at once), whether a pet
    // calls for breaks, and whether the pets make sounds.
    void setInteracts(bool enabled);
    void setRemindsBreaks(bool enabled);
    void setPlaysSounds(bool enabled);

    // ---- Character and friend changes (pet_controller_characters.cpp) ----
    // Reloads the pet at `index` in place; throws the load error and then
    // changes nothing. An index naming no pet throws std::invalid_argument.
    void setCharacter(const PetCharacter& character, int index);
    // Adds the friend beside the first pet, or reloads the second pet with it.
    void addCompanion(const PetCharacter& companion);
    void removeCompanion();

    // ---- Gestures (pet_controller_gestures.cpp) ----
    // What the mouse view hands over, in global screen points.
    void mouseDown(Point point);
    void mouseDragged(Point point);
    void mouseUp(int clickCount);
    void scrolled(Point point);

    // ---- Habits (pet_controller_habits.cpp) ----
    void reactToTyping();

    // ---- The pointer over the pets (pet_controller_beat.cpp, _region.cpp) ----
    Pet* petUnder(Point point);
    // The panel takes the pointer on the pets' opaque pixels alone, and the X
    // server routes every click by that region at once. It follows what is
    // painted, once per paint; this brings it up to date now, wherever the
    // pointer is.
    void updateClickThrough(Point mouse);

    // ---- Diagnostic locks (pet_controller_locks.cpp) ----
    void applyDebugState(const std::string& state);
    void lockPose(int index);
    void skipTransitions();

    // ---- Readings for the owner, the panel and the self-test ----
    // The pets, main character first, to look at.
    // (A plain list: clang 14 cannot compile libstdc++ 12's range adaptors.)
    std::vector<std::reference_wrapper<const Pet>> petsView() const {
        std::vector<std::reference_wrapper<const Pet>> view;
        for (const auto& pet : pets_) view.emplace_back(*pet);
        return view;
    }
    const std::optional<Duet>& duet() const { return duet_; }
    holding_box::ShelfController& shelf() { return *shelf_; }
    const holding_box::ShelfController& shelf() const { return *shelf_; }
    OverlayPanel& panel() { return *panel_; }
    const platform::ScreenInfo& screen() const { return screen_; }
    // The media clock the pets' engines run on.
    const Clock& clock() const { return services_.clock; }
    // The desktop the stage senses and the settings it shares with the owner.
    platform::Desktop& desktop() { return services_.platform.desktop(); }
    SettingsStore& settings() { return services_.settings; }
    // The screens beside this one, as the last look at the desktop found them.
    const std::vector<Neighbor>& neighbors() const { return neighbors_; }
    const PetTuning& tuning() const { return tuning_; }
    bool isBehindFullscreen() const { return isBehindFullscreen_; }
    // Seconds since the user last touched the mouse or keyboard, as last sensed.
    double userIdle() const { return userIdle_; }
    std::optional<std::filesystem::path> reactSoundPath() const;

signals:
    // The status differs from the one last reported.
    void statusChanged(const pelto::stage::StageStatus& status);
    // A gesture or a reminder that usage counts.
    void interacted(pelto::stage::Interaction kind);
    // The duet's scene differs from the one last reported; none once it ends.
    void duetChanged(std::optional<pelto::DuetScene> scene);
    // The pets went over to another screen.
    void crossed();

private:
    // Tests look at the machinery through it; the self-test's harness rubs a
    // pet the way the beat does and steers the first pet alone, and a film
    // keeps the pets awake.
    friend struct PetControllerProbe;
    friend class selftest::Harness;
    friend class selftest::FilmRecorder;

    // ---- Visibility (pet_controller.cpp) ----
    // Not hidden, not paused, display awake, session unlocked.
    bool isActive() const;
    // Shows hidden or paused pets again.
    void resume();
    void applyVisibility();
    void pauseEnded();

    // ---- The beat's steps (pet_controller_beat.cpp) ----
    // Runs a beat at once, so that what just changed shows now.
    void beatNow();
    void runBeat();
    // Where the pointer is, for a beat at `time`: read anew, or as last read
    // while it is far from every pet and that read is recent.
    Point beatPointer(double time);
    void stepEngines(double now, Point mouse);
    void render(bool force);

    // ---- Sensing (pet_controller_sensing.cpp) ----
    void refreshWorld(double now);
    World makeWorld(Size spriteSize, Point anchor) const;
    void investigateNewEdges(double now);
    void screenParametersChanged();
    // After the screens changed under them: the pets stand on the stage's new
    // screen at the same share of its width.
    void bringPetsOver(const Rect& old);
    Point startSpot(const World& world, int index, double startX) const;

    // ---- Diagnostic locks (pet_controller_locks.cpp) ----
    void applyLocks(Pet& pet);
    void debugDrop(Pet& pet);
    void debugJump(Pet& pet);

    // ---- Gestures (pet_controller_gestures.cpp) ----
    void longPressed();
    Velocity dragVelocity(double now) const;
    void detectStrokes(Point mouse, double now);

    // ---- Crossing (pet_controller_crossing.cpp) ----
    void handleScreenEdges();
    void cross(Pet& leader, const platform::ScreenInfo& screen);
    std::vector<double> spots(double x, double spread) const;
    static Point companionSpot(const World& world, double nearX);

    // ---- The seam (pet_controller_seam.cpp) ----
    // The other screen a pet's drawing reaches into, if any.
    std::optional<platform::ScreenInfo> screenUnderSeam() const;
    // Shows the pets near the edge on a second panel over a band about the
    // edge with that neighbour, and lets it go once no pet is near.
    void updateSeamPanel();
    // The seam panel's frame for a neighbour: the band about the shared edge.
    Rect seamFrameFor(const Rect& beside) const;
    // Whether the seam panel draws the pet: all it draws lies in the band.
    bool seamDraws(const Pet& pet) const;
    // The seam panel has shown its first picture: it draws the pets now,
    // and the stage's panel stops. And back, before it moves or goes.
    void handOverToSeam();
    void handBackFromSeam();

    // ---- Operations (pet_controller_operations.cpp) ----
    // The commands that take more than a line, reached through run(), which
    // shows the pets first; each beats as its case requires.
    void comeHere();
    void toggleSleep();
    void feed();
    void giveTreat();
    // True when a pet came to call for a break; it shows no hidden pet.
    bool callForBreak();
    void playFetchOrLaser();
    void surpriseMe();
    // Brings the duet's settings in line with the owner's and the locks.
    void syncDuetSettings();
    const std::vector<std::unique_ptr<Pet>>& pets() const { return pets_; }
    std::uint32_t screenID() const { return screen_.displayNumber; }

    // ---- Habits (pet_controller_habits.cpp) ----
    void followHabits(double now);

    // ---- Two pets (pet_controller_duet.cpp) ----
    void addCompanionPet(const PetCharacter& character, double nearX);
    void makeDuet();

    // ---- The holding box (pet_controller_shelf.cpp) ----
    std::optional<holding_box::ShelfController::Placement> shelfPlacement() const;
    void visitShelf(double x);

    // ---- Building the stage and following the system ----
    void addPet(const PetCharacter& character, int index, double startX);
    // Builds a pet standing where `startPoint` says and puts it on the stage.
    void placePet(const PetCharacter& character, const Pet::StartPoint& startPoint);
    // Tells the owner when the duet's scene differs from the one last reported.
    void reportDuetScene();
    std::array<Sociability, 2> petTraits() const;
    void hookUpShelf();
    // After the pets moved to another screen: a box at home follows them.
    void repositionShelf();
    void observeSystem();
    void publishStatus();
    void sessionChanged();
    void compositorChanged();
    void windowGone();
    // The pets' opaque pixels as drawn now, in the main panel's pixels (y down);
    // what was drawn is kept with them for the presses they let in.
    std::vector<platform::PixelRect> paintedRuns();
    // The pet whose frame, as last painted, covers a point: the X server hands
    // the stage a press by the region of that paint, while the pet may have
    // moved on since.
    Pet* paintedPetUnder(Point point);
    // The input region, and the shapes without a compositing manager.
    void updateRegions();
    // Repaints on the seam panel what changed on the main one.
    void seamDirty(const QRect& dirty);
    // Without a compositing manager the seam panel shows the pets' opaque
    // pixels alone: those of the main panel, moved onto it.
    void updateSeamShape(const std::vector<platform::PixelRect>& runs);
    double now() const;
    double startFraction() const;
    void forgetRenderedPoses();
    // The stage moves to the screen: the panel covers it and the pets take its
    // pixel ratio. The worlds are not rebuilt; callers re-sense.
    void showOn(const platform::ScreenInfo& screen);
    // The sides two pets chase the same toy from: the left one -1, the other +1.
    std::vector<std::optional<double>> chaseSides() const;

    struct Press {
        Pet* pet = nullptr;
        Point start;
        Point grabOffset;
    };
    struct DragSample {
        double time = 0;
        Point point;
    };
    // Starts and ends a press: the panel holds the pointer meanwhile.
    void setPress(std::optional<Press> press);

    StageServices services_;
    // Made before the pets, and outlives them.
    std::unique_ptr<holding_box::ShelfController> shelf_;
    std::unique_ptr<OverlayPanel> panel_;
    // About the edge with a neighbour, only while a pet is near that edge.
    std::unique_ptr<OverlayPanel> seamPanel_;
    // The neighbour it reaches into; what the main panel paints lies there
    // shifted by seamShift_.
    Rect seamBeside_;
    QPoint seamShift_;
    bool seamPaints_ = false;
    bool handOverPending_ = false;
    std::vector<std::unique_ptr<Pet>> pets_;
    std::vector<Pet*> stageOrder_;
    std::optional<Duet> duet_;
    std::optional<DuetScene> playing_;
    Pet* frontPet_ = nullptr;
    platform::ScreenInfo screen_;
    std::uint32_t preferredDisplayID_ = 0;
    std::optional<Rect> dockFrame_;
    std::vector<Rect> windows_;
    std::vector<StackedWindow> stack_;
    std::vector<Neighbor> neighbors_;
    // Every screen, as of the last re-sense.
    std::vector<platform::ScreenInfo> screens_;
    bool interacts_ = true;
    bool remindsBreaks_ = true;
    double userIdle_ = 0;
    double keyIdle_ = 0;
    double lastWorldRefresh_ = 0;
    std::optional<std::vector<Surface>> knownEdges_;
    double investigatedAt_ = -BehaviorEngine::infinity;
    TimerHandle beat_;
    double lastInterval_ = 0;
    BreakTimer breakTimer_;
    TypingTracker typing_;
    bool followsHabits_ = true;
    SoundPlayer sound_;
    std::optional<Status> publishedStatus_;
    Point lastMouse_;
    double pointerReadAt_ = -BehaviorEngine::infinity;
    bool readPointerNow_ = true;
    bool isHiddenByUser_ = false;
    TimerHandle pauseTimer_;
    bool isBehindFullscreen_ = false;
    bool isDisplayAsleep_ = false;
    bool isSessionLocked_ = false;
    PetTuning tuning_;
    std::optional<int> lockedPose_;
    bool skipsTransitions_ = false;
    std::function<void(BehaviorConfig&)> lockedConfig_;
    // Diagnostic timers, kept so that they die with the controller.
    std::vector<TimerHandle> debugTimers_;
    std::uint64_t nextSeed_ = 0;
    std::vector<QMetaObject::Connection> connections_;
    std::optional<Press> press_;
    std::vector<DragSample> dragTrail_;
    TimerHandle longPressTimer_;
    Pet* follower_ = nullptr;
    // The stage's own draws (the lead and order of a surprise scene).
    Rng rng_;
    bool hasCompositor_ = true;
    // Something was painted differently since the regions were last made.
    bool regionsStale_ = true;
    OpaqueRunCache runCache_;
    // A frame as the last region was made of it: its bottom-left corner in the
    // global space, points per frame pixel and facing.
    struct PaintedFrame {
        Pet* pet = nullptr;
        AlphaMask mask;
        Point origin;
        double scale = 1;
        bool mirrored = false;
    };
    std::vector<PaintedFrame> painted_;
};

}  // namespace pelto::stage
