#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/base/closed_range.hpp"
#include "core/base/geometry.hpp"
#include "core/duet/duet_config.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/duet/sociability.hpp"
#include "core/engine/behavior_config.hpp"
#include "core/engine/cue.hpp"
#include "core/engine/rng.hpp"
#include "core/packs/pet_state.hpp"

namespace pelto {

class BehaviorEngine;
struct World;

// Directs the two-pet scenes. The stage advances it once per beat with both
// engines, before either engine's own beat. Between scenes it watches what
// happens to each pet and starts a reactive scene, else a calm or lively one on
// its timetable; a scene casts the pets as lead and mate, hands them a script of
// cues beat by beat and releases them when it ends. Pets are addressed by index
// 0 and 1, the order in which the engines and their worlds are always passed.
//
// Nothing here throws: a scene that cannot be staged is refused and leaves every
// field as it was except the generator.
class Duet {
public:
    struct Input {
        // Seconds since the user's last input event of any kind.
        double userIdle = 0;
        // Seconds since the last key press.
        double keyIdle = 0;

        friend bool operator==(const Input&, const Input&) = default;
    };

    // One step of a scene: at most one cue per pet. A missing cue leaves that pet
    // doing what its previous cue of the scene told it.
    struct Beat {
        std::optional<Cue> lead;
        std::optional<Cue> mate;
        // Layered scenes draw the mate in front during this beat.
        bool mateInFront = false;

        friend bool operator==(const Beat&, const Beat&) = default;
    };

    // Where a scene is played.
    struct Stage {
        int lead = 0;
        double leadX = 0;
        double mateX = 0;
        // The sum of both pets' half body widths: the unit of every gap.
        double span = 0;
        // The x both pets can walk.
        ClosedRange<double> range;

        friend bool operator==(const Stage&, const Stage&) = default;
    };

    // What a script may know of one pet: clip lengths, a few tuning values, its
    // current pose state, its two-pet poses and its temperament. Scripts read
    // nothing else, so they stay pure functions of their arguments.
    struct Actor {
        PetState state = PetState::idle;
        double bodyHalfWidth = 0;
        // 0 for yawn, startle and peek means the pack lacks the clip.
        PoseDurations durations{1.0, 1.0, 2.0, 1.5, 0, 0, 0};
        BehaviorConfig config;
        std::set<PetState> duetPoses;
        Sociability traits;

        bool has(PetState pose) const { return duetPoses.count(pose) > 0; }
        static Actor of(const BehaviorEngine& engine, const Sociability& traits);
    };

    using Script = std::vector<Beat>;
    // Writes the script of a scene; none, or an empty script, means the scene
    // cannot be staged. The director's own is `makeBeats`; tests inject others.
    using ScriptBuilder = std::function<std::optional<Script>(
        DuetScene, const Stage&, const Actor& lead, const Actor& mate, std::optional<double> spot,
        const DuetConfig&, Rng&)>;
    using Worlds = std::array<std::reference_wrapper<const World>, 2>;

    Duet(double now, std::array<Sociability, 2> traits, DuetConfig config, Rng generator,
         ScriptBuilder scripts = &Duet::makeBeats);

    // The per-beat step. The caller then reads `scene` (to report a start or an
    // end) and `front` (to order the two drawings).
    void advance(double now, BehaviorEngine& first, BehaviorEngine& second, Worlds worlds,
                 const Input& input);
    // Ends the running scene, then starts the given one whatever `isEnabled` and
    // whether the pets are free; true when it started.
    bool play(DuetScene scene, int lead, double now, BehaviorEngine& first, BehaviorEngine& second,
              Worlds worlds);
    // The pet `asker` asks for a break at x `at`; the other may join it.
    void joinBreak(int asker, double at, double now, BehaviorEngine& first, BehaviorEngine& second,
                   Worlds worlds);
    // Ends the running scene at once; it still counts as played.
    void cancel(double now, BehaviorEngine& first, BehaviorEngine& second);
    // Marks a pet that has just been added, to be introduced.
    void introduce(int index);

    // When the director next needs a beat: `now` while a scene plays or
    // something the pets did still waits for its answer, else the time of its
    // next slot still to come (infinity when none is).
    double nextDue(double now) const;

    const std::optional<DuetScene>& scene() const { return scene_; }
    const std::optional<int>& front() const { return front_; }
    const std::map<DuetScene, int>& played() const { return played_; }

    DuetConfig config;
    std::array<Sociability, 2> traits;

    // The scene scripts: a pure function of its arguments, drawing from `rng` in
    // the order the beats are written.
    static std::optional<Script> makeBeats(DuetScene scene, const Stage& stage, const Actor& lead,
                                           const Actor& mate, std::optional<double> spot,
                                           const DuetConfig& config, Rng& rng);
    // The lead's spot beside the mate at `gap` stage spans: on the lead's side
    // when the range allows, else on the other side kept inside the range.
    static double leadSpot(double gap, const Stage& stage);
    // Both sit for the same drawn time, facing each other.
    static Beat lingerBeat(ClosedRange<double> range, double spot, const Stage& stage, Rng& rng);
    // The lead steps back from the mate when the range leaves room.
    static std::optional<Beat> partBeat(double leadAt, const Stage& stage);

private:
    using Pets = std::array<BehaviorEngine*, 2>;

    struct Climber {
        int index = 0;
        double until = 0;
    };

    void advanceScene(double now, const Pets& pets, Worlds worlds, const Input& input);
    void reactToEvents(double now, const Pets& pets, Worlds worlds);
    void pickScheduledScene(double now, const Pets& pets, Worlds worlds, const Input& input);
    void trackPets(double now, const Pets& pets);
    bool startScene(DuetScene scene, int lead, const Pets& pets, Worlds worlds,
                    std::optional<double> spot, double now);
    void playBeat(double now, const Pets& pets, Worlds worlds);
    void endScene(double now, const Pets& pets);
    double randomInterval(const ClosedRange<double>& range);
    static std::optional<ClosedRange<double>> walkableSpan(const BehaviorEngine& pet, const World& world,
                                                           double leadX);
    static bool sharesLedge(const Pets& pets, Worlds worlds);

    std::optional<DuetScene> scene_;
    std::optional<int> front_;
    bool layers_ = false;
    std::map<DuetScene, int> played_;
    int lead_ = 0;
    Script beats_;
    std::size_t beat_ = 0;
    std::array<bool, 2> directs_{false, false};
    double startedAt_ = 0;
    double nextCalm_ = 0;
    double nextLively_ = 0;
    std::optional<DuetScene> last_;
    Rng generator_;
    std::array<bool, 2> wasDragged_{false, false};
    std::array<bool, 2> wasLifted_{false, false};
    std::array<std::optional<double>, 2> heartsSince_{};
    std::array<bool, 2> envied_{false, false};
    std::array<bool, 2> wasStrolling_{false, false};
    double nextFollow_ = 0;
    double nextPerch_ = 0;
    double nextSnuggle_ = 0;
    std::array<double, 2> releasedAt_{0, 0};
    std::optional<Climber> climber_;
    std::optional<int> newcomer_;
    ScriptBuilder scripts_;
};

}  // namespace pelto
