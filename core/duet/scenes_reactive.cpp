/*
 * Builds the scripts that reactiveScript hands out, each a list of beats pairing a step for the
 * lead with one for the mate. Builders turn configured gaps into positions through the shared
 * Scene, then use those positions for both movement and facing. A nullopt in a beat leaves the
 * mate uncued. Builders that return an optional can refuse, and that empty result passes straight
 * through to the caller.
 */
#include <cmath>

#include "core/duet/scene_writing.hpp"

namespace pelto::scenes {
namespace {

using enum PetState;

Script intro(Scene& s) {
    const double mx = s.mx();
    const double first = s.spotAt(1.0);
    const double close = s.spotAt(s.config.noseGap);
    const double sniffing = s.lead.config.sniffDuration;
    // In the first three beats one pet idles with kForever, so only its partner's timed step can
    // run out. The lead comes in to the close spot only after both have sniffed.
    Script beats{
        beat(step(sniff, sniffing).to(first).faces(mx), step(idle, kForever).faces(first)),
        beat(step(idle, kForever).faces(mx), step(sniff, sniffing).faces(first)),
        beat(step(rub, 2.8).to(close).faces(mx).hearts(), step(idle, kForever).faces(close)),
        beat(step(rub, 2.4).faces(mx).hearts(), step(rub, 2.4).faces(close).hearts()),
    };
    beats.push_back(s.linger({3, 5}, close));
    return beats;
}

// The follower stops short of the stroller's goal, on its own side.
std::optional<Script> follow(Scene& s) {
    if (!s.spot) return std::nullopt;
    const double goal = *s.spot;
    const double stop = s.shortOf(goal, s.config.chatGap);
    const double t = s.draw({4, 8});
    // The walk uses the mate's speed, not the lead's, so the follower keeps the stroller's pace.
    return Script{beat(step(sit, t).to(stop).speed(s.mate.config.walkSpeed).faces(goal), std::nullopt)};
}

Script envy(Scene& s) {
    const double p = s.spotAt(s.config.chatGap);
    // The threshold is inclusive: the default clingy of 0.5 gives bellyUp, 0.39 gives sit.
    const PetState sulk = s.lead.traits.clingy >= 0.4 ? bellyUp : sit;
    return Script{
        beat(step(rub, 2.4).to(p, Cue::Stride::run).faces(s.mx()), std::nullopt),
        beat(step(sulk, s.lead.config.begDuration + 1).faces(s.mx()), std::nullopt),
    };
}

Script gasp(Scene& s) {
    // A startle length of 0 means the pack has no such pose, so react stands in.
    const Cue surprise = s.lead.durations.startle > 0 ? Cue(step(startle, s.lead.durations.startle))
                                                  : Cue(step(react, s.lead.durations.react));
    return Script{
        beat(Step(surprise).faces(s.mx()), std::nullopt),
        beat(step(idle, 2).faces(s.mx()), std::nullopt),
    };
}

Script comfort(Scene& s) {
    const double p = s.spotAt(s.config.noseGap);
    return Script{
        beat(step(sniff, 2).to(p, Cue::Stride::run).faces(s.mx()), step(idle, kForever).faces(p)),
        beat(step(rub, 2.4).faces(s.mx()).hearts(), step(rub, 2.4).faces(p)),
    };
}

// The mate sleeps on the user's request and is never cued, so it keeps sleeping.
Script snuggle(Scene& s) {
    const double p = s.spotAt(s.config.bedGap);
    const double t = s.draw(s.config.snuggleLength);
    // A point one span beyond p, on the side away from the mate: with p 440, mx 500 and span 80,
    // the lead stretches towards 360.
    const double w = p <= s.mx() ? p - s.span() : p + s.span();
    Script beats;
    leadToBed(s, beats, p, t);
    beats.push_back(beat(step(stretch, s.lead.durations.stretch).faces(w), std::nullopt));
    return beats;
}

std::optional<Script> joinBreak(Scene& s) {
    if (!s.spot) return std::nullopt;
    const double at = *s.spot;
    const double x = s.shortOf(at, s.config.noseGap);
    return Script{
        beat(step(sit, s.mate.config.breakNudgeDuration).to(x, Cue::Stride::run).faces(at), std::nullopt),
    };
}

std::optional<Script> perchTogether(Scene& s) {
    const double p = s.spotAt(s.config.pawGap);
    // Refuses when the seats would be too close, before any duration is drawn. With seatGap 0.5
    // and span 80, a distance of 39 refuses and 40 passes.
    if (std::fabs(p - s.mx()) < s.config.seatGap * s.span()) return std::nullopt;
    const double t = s.draw({20, 40});
    return Script{beat(step(sit, t).to(p).faces(s.mx()), step(sit, t).faces(p))};
}

}  // namespace

std::optional<Script> reactiveScript(DuetScene scene, Scene& s) {
    switch (scene) {
        case DuetScene::intro: return intro(s);
        case DuetScene::follow: return follow(s);
        case DuetScene::envy: return envy(s);
        case DuetScene::gasp: return gasp(s);
        case DuetScene::comfort: return comfort(s);
        case DuetScene::snuggle: return snuggle(s);
        case DuetScene::joinBreak: return joinBreak(s);
        case DuetScene::perchTogether: return perchTogether(s);
        default: return std::nullopt;
    }
}

}  // namespace pelto::scenes
