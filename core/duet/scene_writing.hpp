#pragma once

// Shared vocabulary of the scene scripts; only the script files include it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/duet/duet.hpp"

namespace pelto::scenes {

inline constexpr double kForever = std::numeric_limits<double>::infinity();

// Reads a cue the way the scripts are written: `step(sit, 1.5).to(p).faces(x)`.
class Step {
public:
    Step(PetState state, double duration) {
        cue_.state = state;
        cue_.duration = duration;
    }
    explicit Step(Cue cue) : cue_(cue) {}
    Step& to(double x, Cue::Stride stride = Cue::Stride::walk) {
        cue_.target = x;
        cue_.stride = stride;
        return *this;
    }
    Step& speed(double pointsPerSecond) {
        cue_.speed = pointsPerSecond;
        return *this;
    }
    Step& faces(double x) {
        cue_.facing = x;
        return *this;
    }
    Step& hearts() {
        cue_.hearts = true;
        return *this;
    }
    Step& voiced() {
        cue_.voiced = true;
        return *this;
    }
    Step& gift() {
        cue_.gift = true;
        return *this;
    }
    Step& meal() {
        cue_.meal = true;
        return *this;
    }
    // Implicit, so that a step reads as the cue it builds wherever a cue is wanted.
    operator Cue() const { return cue_; }

private:
    Cue cue_;
};

inline Step step(PetState state, double duration) { return Step(state, duration); }

inline Duet::Beat beat(std::optional<Cue> lead, std::optional<Cue> mate, bool mateInFront = false) {
    return Duet::Beat{std::move(lead), std::move(mate), mateInFront};
}

// Everything a script reads, gathered once.
struct Scene {
    const Duet::Stage& stage;
    const Duet::Actor& lead;
    const Duet::Actor& mate;
    std::optional<double> spot;
    const DuetConfig& config;
    Rng& rng;

    double lx() const { return stage.leadX; }
    double mx() const { return stage.mateX; }
    double span() const { return stage.span; }
    double lo() const { return stage.range.lower; }
    double hi() const { return stage.range.upper; }
    double clamp(double x) const { return std::min(hi(), std::max(lo(), x)); }
    double spotAt(double gap) const { return Duet::leadSpot(gap, stage); }
    // `gap` stage spans short of x, on the lead's side of it.
    double shortOf(double x, double gap) const {
        return clamp(lx() >= x ? x + gap * span() : x - gap * span());
    }
    double draw(ClosedRange<double> range) { return rng.inRange(range); }
    bool coin() { return rng.chance(0.5); }
    Duet::Beat linger(ClosedRange<double> range, double p) { return Duet::lingerBeat(range, p, stage, rng); }
    // The smaller of the two running speeds, so neither runner outpaces the other.
    double runSpeed() const { return std::min(lead.config.runSpeed, mate.config.runSpeed); }
    // The mate's startled look: its startle clip, else `otherwise`.
    Cue mateSurprise(Cue otherwise) const {
        return mate.durations.startle > 0 ? Cue(step(PetState::startle, mate.durations.startle)) : otherwise;
    }
};

using Script = Duet::Script;

// The parting beat, when the range leaves room for it.
inline void part(Script& beats, double leadAt, const Duet::Stage& stage) {
    if (auto parting = Duet::partBeat(leadAt, stage)) beats.push_back(*parting);
}

// The lead's way to bed beside the mate; only the lead is cued.
void leadToBed(Scene& s, Script& beats, double spot, double length);

std::optional<Script> calmScript(DuetScene scene, Scene& s);
std::optional<Script> livelyScript(DuetScene scene, Scene& s);
std::optional<Script> reactiveScript(DuetScene scene, Scene& s);

}  // namespace pelto::scenes
