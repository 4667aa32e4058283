#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/base/closed_range.hpp"
#include "core/base/geometry.hpp"
#include "core/engine/behavior_config.hpp"
#include "core/engine/command.hpp"
#include "core/engine/companion.hpp"
#include "core/engine/cue.hpp"
#include "core/engine/engine_cases.hpp"
#include "core/engine/engine_setup.hpp"
#include "core/engine/prop.hpp"
#include "core/engine/rng.hpp"
#include "core/engine/world.hpp"
#include "core/packs/pet_state.hpp"

namespace pelto {

// How far a rate carries within a time step. A step of zero carries nothing even
// when the rate is infinite (a diagnostic lock sets some tuning values to
// infinity), so that inf * 0 never turns a position into NaN.
inline double overStep(double rate, double dt) { return dt > 0 ? rate * dt : 0.0; }

// One pet's behaviour as a single copyable value. It has no clock and no random
// source of its own: every time arrives as a `now` argument (seconds of the
// monotonic clock) and every draw comes from the `generator` it was created
// with, so two copies driven alike stay identical beat for beat.
//
// The stage changes it between beats through the public operations and
// advances it once per beat with `advance`; `pose` is what gets drawn. No
// operation throws: a refused one changes nothing (and returns false when it
// has a result).
//
// The operations live in several files by theme:
//   engine_views.cpp        construction and the read-only views
//   engine_beat.cpp         advance and the steps run inside the beat
//   engine_helpers.cpp      the shared state helpers
//   engine_arrivals.cpp     arrive and the arrivals of journeys and poses
//   engine_resting.cpp      resting, posing, bed time, choosing an action
//   engine_locomotion.cpp   walking, jumping, climbing, falling, landing
//   engine_ledges.cpp       surfaces, climb targets, riding window edges
//   engine_handling.cpp     clicks, strokes, drags and the pointer reactions
//   engine_food.cpp         food, fetch, laser and yarn
//   engine_commands.cpp     the menu commands
//   engine_errands.cpp      stroll, zoom, nap, spook, climbing and the stage's errands
//   engine_hunt.cpp         the hunt of the toy mouse
//   engine_toys.cpp         the eight toys
//   engine_rummaging.cpp    rummaging in the Trash
//   engine_duet_interface.cpp  the two-pet interface and acting a cue
//
// The stage sets what it decides (`EngineSetup`) through `configure` and reads
// the drawn pose and the views; the state behind them is the engine's own.
class BehaviorEngine {
public:
    // ---- Nested types ---------------------------------------------------------------

    using Activity = pelto::Activity;
    using Arrival = pelto::Arrival;
    using Journey = pelto::Journey;
    using Flight = pelto::Flight;
    using Gait = pelto::Gait;
    using Landing = pelto::Landing;
    using Greeting = pelto::Greeting;
    using Retreat = pelto::Retreat;
    using Action = pelto::Action;
    using Play = PlayStep;
    using Hunt = HuntStep;
    using Rummage = RummageStep;

    // What is drawn after each beat.
    struct Pose {
        PetState state = PetState::idle;
        Point position{};
        bool facingRight = true;
        // A clip that plays once starts again from its loop start instead of holding
        // its last frame; a change of this flag restarts the clip.
        bool repeats = false;
        std::optional<Prop> prop{};
        std::vector<Prop> extraProps{};
        bool hearts = false;
        bool asksForBreak = false;
        bool music = false;
        std::optional<Point> bin{};
        bool suggestsEmptyTrash = false;
        // Every change restarts the clip and voices the pack's react sound; never lowered.
        std::int64_t replay = 0;
        // Show the state's main clip rather than an alternate.
        bool plain = false;

        friend bool operator==(const Pose&, const Pose&) = default;
    };

    // What the stage gives every beat.
    struct Input {
        Point cursor{};
        // Seconds since the user's last input event of any kind.
        double userIdle = 0;
        std::optional<Companion> companion{};

        friend bool operator==(const Input&, const Input&) = default;
    };

    // Where the stage puts a bowl when two pets eat side by side: the bowl's x,
    // and the side the pet eats from (below 0: left of the bowl).
    struct BowlPlacement {
        double x = 0;
        double side = 0;
    };

    // A window top the pet can get up to, and the x range on its base surface
    // from which it can.
    struct ClimbTarget {
        ClosedRange<double> start;
        Surface surface{};
    };

    // A place to tap at a window: where to stand, the x of the wall, and whether
    // the tap goes up at a window's bottom edge rather than at its side.
    struct WallSpot {
        double spot = 0;
        double wall = 0;
        bool up = false;
    };

    struct Petting {
        double since = 0;
        double last = 0;
    };

    struct Perch {
        Surface edge{};
        double seen = 0;
    };

    struct Flutter {
        int phase = 0;
        double since = 0;
        Point from{};
    };

    static constexpr double infinity = std::numeric_limits<double>::infinity();

    // ---- Creation ---------------------------------------------------------------------

    // Idle at `position` facing right, resting until now + 2.
    BehaviorEngine(Point position, double now, EngineSetup setup, Rng generator);

    // ---- What the stage sets and reads -------------------------------------------------

    // Takes the stage's new setup whole; the pet carries on with what it was doing.
    void configure(EngineSetup setup);
    const EngineSetup& setup() const { return setup_; }
    // What is drawn after each beat.
    const Pose& pose() const { return pose_; }
    // Stands on a window edge rather than on the ground.
    bool isOnPlatform() const { return onPlatform_; }

    // ---- The beat (engine_beat.cpp) --------------------------------------------------

    void advance(double now, const World& world, const Input& input);

    // ---- Views (engine_views.cpp) ------------------------------------------------------

    bool isAsleep() const;
    bool isDozing() const;
    bool isDragged() const;
    bool isMoving() const;
    bool isRiding() const;
    bool isAirborne() const;
    bool isIdle() const;
    bool isActing() const;
    // When the engine's next timed event is due, in the clock of its beats: the
    // last beat's time while it needs every beat (it moves, is carried, acts a
    // scene or watches the pointer), infinity when only the user can change
    // what it does next (asleep). A stage that beats no later than this, and
    // at once on the user's input, misses nothing.
    double nextDue() const;

    // ---- Handling by the user (engine_handling.cpp) -------------------------------------

    void click(double now);
    void trick(double now);
    void pet(double now);
    void tickle(double now);
    void beginDrag();
    void drag(Point to, const World& world);
    void endDrag(Velocity velocity);
    void drop(Point at);
    void comeHere(double toX, double now, const World& world);
    void sleepNow(double now);
    void wake(double now);

    // ---- Food, fetch and chasing (engine_food.cpp) ----------------------------------------

    void feed(double now, const World& world, std::optional<BowlPlacement> bowl = std::nullopt);
    void giveTreat(Point from, double now, const World& world);
    void throwBall(Point from, double now, const World& world);
    void playLaser(double now, std::optional<double> side, Prop::Kind toy);
    void playYarn(double now);

    // ---- Commands and errands (engine_commands.cpp, engine_rummaging.cpp) ------------------

    // The command's pose state is `pelto::pose(command)`, not the drawn pose.
    bool perform(Command command, double cursorX, double now, const World& world);
    bool climb(double now, const World& world);
    bool askForBreak(double cursorX, double now, const World& world);
    void watchWork(double now, const World& world);
    bool begForFood(double cursorX, double now);
    bool investigate(const Surface& edge, double now, const World& world);
    void forceRummage(double now, const World& world);

    // ---- Toys (engine_toys.cpp) ---------------------------------------------------------

    bool play(Plaything toy, double now, const World& world);

    // ---- The two-pet interface (engine_duet_interface.cpp) --------------------------------

    Companion asCompanion() const;
    bool isFree() const;
    void follow(const Cue& cue, double now, const World& world);
    CueProgress cueProgress() const;
    void release(double now);
    void sleepOn(double userIdle);
    bool sleepsOnRequest() const;
    std::optional<double> strollGoal() const;
    bool climb(Point to, double now, const World& world);

private:
    // A test checks what an operation left behind, and stages what only chance
    // reaches, through its probe (tests/support/engine_probe.hpp).
    template <typename Engine>
    friend class EngineInsides;

    // The steps behind the operations and the beat, in the files named at the top.

    // ---- Shared state helpers (engine_helpers.cpp) ------------------------------------------

    bool isSitting() const;

    // Activity `reacting` until now + duration in `state`; replay + 1.
    void react(PetState state, double duration, double now);
    // Activity `performing` until now + duration in `state`, then `then`.
    void perform(PetState state, double duration, double now, Arrival then);
    // Starts the journey at once from where the pet stands.
    void walk(Journey journey);
    // Back to doing nothing: idle for a fresh interval, or sitting while watching work.
    void rest(double now);
    void wakeUp(bool greeting, double now);
    void clearProps();
    void face(double x);
    // Returns whether the pet arrived (distance ≤ step).
    bool move(double toward, double by);
    double respectingPersonalSpace(double target, const World& world) const;
    bool touches(const Companion& other) const;

    // ---- Arrivals (engine_arrivals.cpp; food, fetch, commands, toys, rummaging and
    //      acting add their cases from their own files) -------------------------------------

    void arrive(const Arrival& arrival, double now, const World& world);

    // ---- Resting and choosing (engine_resting.cpp) -------------------------------------------

    void restingStep(double until, double now, const World& world, const Input& input, bool cursorNear);
    void posingStep(double until, double now, const World& world, const Input& input, bool cursorNear);
    void goToBed(const World& world);
    void chooseAction(const World& world, double now);
    // The weight of each action on offer, in the order of the draw (knock before spook).
    std::array<std::pair<Action, double>, 14> actionWeights(const World& world, double now) const;
    std::optional<Retreat> retreatChoice(const World& world) const;
    void startRetreat(const Retreat& retreat, const World& world, double now);
    // Where to stand to tap at a window; `groundOnly` refuses a start on a window edge.
    std::optional<WallSpot> findWall(const World& world, bool groundOnly) const;

    // ---- Locomotion (engine_locomotion.cpp) -----------------------------------------------

    void go(Journey journey, const World& world, double now);
    void walkStep(const Journey& journey, const World& world, double now, double dt);
    void startJump(Point to, Landing landing, double now);
    void jumpDown(const World& world, double now);
    void jumpStep(const activity::Jumping& jump, const World& world, double now);
    void climbStep(double top, const World& world, double now, double dt);
    void startFalling(bool byUser, Velocity velocity);
    // Falls from where it is with no speed, not thrown.
    void fall();
    void fallStep(const activity::Falling& falling, const World& world, double now, double dt);
    void land(const World& world, double now);

    // ---- Ledges and riding (engine_ledges.cpp) ----------------------------------------------

    Surface currentSurface(const World& world) const;
    double clampToSurface(const World& world, double x) const;
    std::vector<ClimbTarget> climbTargets(const World& world) const;
    Journey climbJourney(double startX, const Surface& target) const;
    // Where a climb up the window side under `surface` begins from base height
    // `baseHeight` at x; none when it cannot.
    std::optional<double> climbStart(const Surface& surface, double x, double baseHeight) const;
    void keepOnSurface(const World& world, double now);
    void perchFixUp(const World& world);

    // ---- Steps run by the beat (engine_beat.cpp, engine_handling.cpp) ------------------------

    void chaseStep(double until, double now, double dt, const World& world, const Input& input, double dist);
    void lyingDownStep(const activity::LyingDown& lying, double now);
    void sleepingStep(bool requested, double now, const Input& input);
    void stretchStep(double until, std::optional<Greeting> greet, double now, const World& world,
                     const Input& input);
    void flyProps(double now);
    void pointerReactions(double now, const World& world, const Input& input);
    void crouchStep(double until, double now, const World& world, const Input& input, double dist);

    // ---- Steps of the other themes, defined in their own files ---------------------------------

    // engine_food.cpp
    void laserStep(double until, double now, double dt, const World& world, const Input& input);
    void juggleStep(const activity::Juggling& juggling, double now);
    // engine_errands.cpp and engine_hunt.cpp: a random goal for a stroll, the zoom
    // run, the nap, the spook and the hunt (which draws its rounds), and one step
    // of the hunt.
    double strollTarget(const World& world);
    void zoomRun(int laps, double now, const World& world);
    void nap(double now);
    void spook(double now, const World& world);
    void startHunt(double now, const World& world);
    void huntStep(const HuntStep& step, double now, const World& world);
    // engine_rummaging.cpp
    void startRummage(Gait gait, double now, const World& world);
    void rummage(const RummageStep& step, double now, const World& world);
    // engine_toys.cpp
    void playStep(const PlayStep& step, double now, const World& world);
    void pursuitStep(const activity::Pursuing& pursuit, double now, double dt, const World& world);
    // engine_duet_interface.cpp: acting a cue at once, and one beat of acting.
    void startActing(const Cue& cue, double now);
    void actStep(double until, double now, const Input& input);

    // ---- Helpers of food, commands, toys and rummaging ---------------------------------------

    // One entry of a toy's list of played poses.
    struct ToyEntry {
        PetState state = PetState::sit;
        double duration = 0;
        bool repeats = false;
        bool hearts = false;
        bool music = false;
    };
    // What every bone of one fling shares: the surface it lands on, the rummage
    // point it leaves from and the x behind the pet.
    struct BoneFling {
        Surface surface;
        Point from;
        double behind = 0;
    };

    // engine_commands.cpp: a command's own guard, before the common ones.
    bool accepts(Command command, const World& world) const;
    // engine_errands.cpp: the walk to the first ledge within reach, as the climb does.
    bool headForFirstLedge(double now, const World& world);
    // engine_hunt.cpp: a toy mouse still lying on the pet's surface.
    bool hasLiveMouse(const World& world) const;
    // engine_toys.cpp
    std::vector<ToyEntry> toySteps(Plaything toy);
    void enjoyStep(Plaything toy, int step, double now, const World& world);
    void fishingStep(int step, double now, const World& world);
    void butterflyStep(double now, double dt, const ClosedRange<double>& range);
    void endButterfly(double now);
    // engine_rummaging.cpp: flings the bones; returns the longest flight time.
    double fling(Point from, double now, const World& world);
    Flight boneFlight(std::size_t index, const BoneFling& fling, double now);

    // ---- Stored state, in declaration order ---------------------------------------------

    EngineSetup setup_;
    // Written only by the engine.
    Pose pose_;
    bool onPlatform_ = false;

    // The engine's own.
    Activity activity;
    // A walk to start as soon as the current jump, climb or fall has landed.
    std::optional<Journey> afterLanding{};
    std::vector<Flight> propFlights{};
    double rummagedAt = -infinity;
    double tipsUntil = 0;
    double lovedUntil = 0;
    std::optional<Petting> petting{};
    double nudgesUntil = 0;
    double watchesUntil = 0;
    bool cursorWasNear = false;
    std::optional<Point> lastCursor{};
    // How far the cursor has recently moved beside the pet, draining over time.
    double cursorTravel = 0;
    double cursorStillSince = 0;
    double lastAdvance;
    // The user's idle seconds when a scene let the pet fall asleep for real.
    double dozedAt = infinity;
    // The other pet as given in the last beat's input (`friend` in C++ is taken).
    std::optional<Companion> friendPet{};
    double toyUntil = 0;
    double prey = 0;
    bool preyWasBelow = false;
    double ambushedAt = -infinity;
    // Absent: the pointer is outside the zone; infinity: fired, waits for it to leave.
    std::optional<double> reachSince{};
    std::optional<double> pawSince{};
    // Falling because the ledge vanished: the landing shows it regaining composure.
    bool tumbled = false;
    std::optional<Perch> perch{};
    double ridesUntil = 0;
    bool knocksAfterClimb = false;
    Prop::Kind cursorToy = Prop::Kind::laser;
    double flutterDirection = 1.0;
    Flutter flutter;
    double leapFrom = 0;
    // Height the last pursuit hop added to the drawn y; the next beat takes it off first.
    double lifted = 0;
    std::optional<double> cueSpeed{};
    bool actHearts = false;
    std::optional<double> laserSide{};
    Rng generator;
};

}  // namespace pelto
