/*
 * Writes the lively scenes, in which the mate often moves too. The scripts compute their turning
 * points from the stage before writing a beat, choosing a side with enough room and declining when
 * there is none. Runs shared by both pets use the slower pet's speed and targets a tail gap apart,
 * so the pursuer neither catches up nor falls behind. Targets that might leave the shared range
 * are mostly clamped to it. As in the calm scenes, an endless cue is paired with a finite one.
 */
#include <cmath>

#include "core/duet/scene_writing.hpp"

namespace pelto::scenes {
namespace {

using enum PetState;
constexpr auto kRun = Cue::Stride::run;

// A dash to x at the pair's common running speed, facing nothing.
Cue dash(Scene& s, double x) { return step(idle, 0.25).to(x, kRun).speed(s.runSpeed()); }

// Three calls in turn, lead, mate, lead, with the silent pet idling, so the voices do not overlap.
Script chat(Scene& s) {
    const double mx = s.mx();
    const double p = s.spotAt(s.config.chatGap);
    Script beats{
        beat(step(idle, 0.3).to(p).faces(mx), step(idle, kForever).faces(p)),
        beat(step(react, s.lead.durations.react).faces(mx).voiced(), std::nullopt),
        beat(step(idle, kForever).faces(mx), step(react, s.mate.durations.react).faces(p).voiced()),
        beat(step(react, s.lead.durations.react).faces(mx).voiced(), step(idle, kForever).faces(p)),
    };
    beats.push_back(s.linger({2, 3}, p));
    return beats;
}

std::optional<Script> chase(Scene& s) {
    const double lx = s.lx();
    const double mx = s.mx();
    const double tail = s.config.tailGap * s.span();
    // Pets more than 2.2 spans apart first close up to 1.8; nearer ones start where they stand, so
    // a is then the lead's own position.
    const bool apart = std::fabs(lx - mx) > 2.2 * s.span();
    const double a = apart ? s.spotAt(1.8) : lx;
    const double rightRoom = s.hi() - std::max(mx, a);
    const double leftRoom = std::min(mx, a) - s.lo();
    const double dir = rightRoom >= leftRoom ? 1.0 : -1.0;
    const double len = std::min(std::max(rightRoom, leftRoom), s.config.lap);
    // A run shorter than one and a half tail gaps would leave the pursuer almost no distance to
    // cover.
    if (len < 1.5 * tail) return std::nullopt;
    // Whoever already stands nearer the run's end flees, so nobody has to pass through the other.
    // With the lead at 0, the mate at 150, a lap of 400 and a tail of 120, a run to the right
    // sends the mate to 550 and the lead to 430.
    const bool leadAhead = (a - mx) * dir > 0;
    const double end = (leadAhead ? a : mx) + len * dir;

    Script beats;
    if (apart) beats.push_back(beat(step(idle, 0.2).to(a).faces(mx), step(idle, kForever).faces(a)));
    if (s.lead.config.wiggleDuration > 0) {
        beats.push_back(
            beat(step(wiggle, s.lead.config.wiggleDuration + 0.3).faces(mx), step(idle, kForever).faces(a)));
    }
    const double ahead = s.clamp(end);
    const double behind = s.clamp(end - tail * dir);
    beats.push_back(beat(dash(s, leadAhead ? ahead : behind), dash(s, leadAhead ? behind : ahead)));
    // On the way back the order reverses: the former pursuer is now in front. In the same example
    // the lead returns to 0 and the mate stops at 120.
    beats.push_back(beat(dash(s, leadAhead ? s.clamp(mx + tail * dir) : s.clamp(a)),
                         dash(s, leadAhead ? s.clamp(mx) : s.clamp(a + tail * dir))));
    const double t = s.draw({3, 5});
    beats.push_back(beat(step(lie, t), step(lie, t)));
    return beats;
}

std::optional<Script> tag(Scene& s) {
    const double mx = s.mx();
    const double tail = s.config.tailGap * s.span();
    const double g = s.config.pawGap * s.span();
    // Measures the floor left beyond the paw spot on one side of the mate; a negative side means
    // left.
    const auto room = [&](double side) { return side < 0 ? mx - g - s.lo() : s.hi() - mx - g; };
    // Starts on the side the lead already stands on, and crosses over only if that side is too
    // short and the other is not.
    double d = mx >= s.lx() ? -1.0 : 1.0;
    if (room(d) < 1.5 * tail) {
        if (room(-d) < 1.5 * tail) return std::nullopt;
        d = -d;
    }
    const double a = mx + d * g;
    const double e = a + d * std::min(room(d), s.config.lap);
    const double c = e - d * g;
    const double t = s.draw({3, 4});
    // With the mate at 300, d at -1, g 50, tail 120 and 250 of room, a is 250, e is 0 and c is 50.
    // The lead tags at 250 and flees to 0, the mate stops at 120, then tags back from 50. The mate
    // withdraws to 120 and leads the run home to 300, with the lead ending at 180.
    return Script{
        beat(step(paw, 1.5).to(a).faces(mx), step(idle, kForever).faces(a)),
        beat(dash(s, s.clamp(mx + tail * d)), step(react, s.mate.durations.react).faces(a).voiced()),
        beat(dash(s, s.clamp(e)), dash(s, s.clamp(e - tail * d))),
        beat(step(idle, kForever).faces(c), step(paw, 1.5).to(c).faces(e)),
        beat(step(react, s.lead.durations.react).faces(c).voiced(), dash(s, s.clamp(c - (tail - g) * d))),
        beat(dash(s, s.clamp(mx + tail * d)), dash(s, s.clamp(mx))),
        beat(step(lie, t), step(lie, t)),
    };
}

std::optional<Script> pounce(Scene& s) {
    if (!(s.lead.config.wiggleDuration > 0)) return std::nullopt;
    const double mx = s.mx();
    const double p = s.spotAt(s.config.pawGap);
    const double side = p <= mx ? 1.0 : -1.0;
    // The crouch lies 1.6 of the lead's half-widths behind the landing spot p: 170 for p at 250
    // and a half-width of 50. It is not clamped, because a shortened crouch would spoil the leap,
    // so the scene is declined instead.
    const double crouch = p - 1.6 * s.lead.bodyHalfWidth * side;
    if (!s.stage.range.contains(crouch)) return std::nullopt;
    // A mate caught grooming goes on grooming, so its pose does not give the ambush away.
    const PetState keeps = s.mate.state == PetState::groom ? PetState::groom : sit;
    const double behind = p <= mx ? p - s.lo() : s.hi() - p;
    const double retreat = s.clamp(p - side * std::min(s.config.lap, behind));

    Script beats;
    // From farther off, the lead first walks to 0.6 spans short of the crouch, which leaves only
    // the last stretch to stalk.
    if (std::fabs(s.lx() - crouch) > 0.6 * s.span()) {
        beats.push_back(beat(step(idle, 0.1).to(crouch - 0.6 * s.span() * side).faces(mx), step(keeps, kForever)));
    }
    beats.push_back(beat(step(wiggle, s.lead.config.wiggleDuration + 0.4).to(crouch, Cue::Stride::stalk).faces(mx),
                         step(keeps, kForever)));
    beats.push_back(beat(step(idle, 0.3).to(p, Cue::Stride::leap).faces(mx), std::nullopt));
    const Cue surprise = s.mateSurprise(step(react, s.mate.durations.react));
    beats.push_back(beat(step(idle, kForever).faces(mx), Step(surprise).faces(p)));
    // The mate's temper picks the ending. In shrug and chase the lead retreats by up to a lap,
    // pursued only in chase. In roll it stays at p, so this is the branch that needs a parting
    // beat.
    switch (s.mate.traits.whenPounced) {
        case Sociability::Temper::shrug:
            beats.push_back(beat(step(idle, 0.2).to(retreat, kRun).faces(mx), step(sit, 1).faces(p)));
            beats.push_back(beat(step(sit, 4).faces(mx), step(PetState::groom, 4).faces(p)));
            break;
        case Sociability::Temper::chase:
            beats.push_back(beat(dash(s, retreat), dash(s, retreat + s.config.tailGap * s.span() * side)));
            beats.push_back(beat(step(lie, 3.5), step(lie, 3.5)));
            break;
        case Sociability::Temper::roll:
            beats.push_back(beat(step(swat, 3.4).faces(mx), step(bellyUp, kForever).faces(p)));
            beats.push_back(beat(step(sit, kForever).faces(mx), step(bellyUp, 1.6).faces(p).hearts()));
            part(beats, p, s.stage);
            break;
    }
    return beats;
}

std::optional<Script> peekaboo(Scene& s) {
    if (!(s.lead.durations.peek > 0)) return std::nullopt;
    const double lx = s.lx();
    const double mx = s.mx();
    const double gap = s.config.chatGap * s.span();
    // Here the mate does the approaching: h is a chat gap from the lead, on the mate's side. If
    // clamping brings it within 0.6 spans of the lead, there is no room to sneak up.
    const double h = s.clamp(mx >= lx ? lx + gap : lx - gap);
    if (std::fabs(h - lx) < 0.6 * s.span()) return std::nullopt;
    const auto approach = std::fabs(h - mx) > s.config.strollReach ? kRun : Cue::Stride::walk;
    return Script{
        beat(step(peek, s.lead.durations.peek).faces(mx), step(idle, kForever).faces(lx)),
        beat(step(peek, kForever).faces(mx), step(sniff, 2).to(h, approach).faces(lx)),
        beat(step(react, s.lead.durations.react).faces(h).voiced(), Step(s.mateSurprise(step(idle, 0.6))).faces(lx)),
        beat(step(sit, 2.5).faces(h), step(sit, 2.5).faces(lx)),
    };
}

std::optional<Script> keepAway(Scene& s) {
    if (!s.lead.config.bringsGift) return std::nullopt;
    const double lx = s.lx();
    const double mx = s.mx();
    const double dir = s.hi() - std::max(mx, lx) >= std::min(mx, lx) - s.lo() ? 1.0 : -1.0;
    // A mate more than 2.2 spans off in the roomier direction would block the run, so the lead
    // goes the other way. A closer one is simply run past.
    const double d = (mx - lx) * dir > 2.2 * s.span() ? -dir : dir;
    const double c = s.config.chatGap * s.span();
    // Keeps a chat gap free beyond the lead's stop f, because the mate later runs to g on its far
    // side. With the lead at 200, the range ending at 1000, a gap of 120 and a lap of 400, f is
    // 600 and g is 720.
    const double room = d > 0 ? s.hi() - lx - c : lx - s.lo() - c;
    const double len = std::min(room, s.config.lap);
    if (len < 1.5 * s.span()) return std::nullopt;
    const double f = lx + d * len;
    const double g = f + d * c;
    const double tail = s.config.tailGap * s.span();
    return Script{
        beat(step(react, s.lead.durations.react).faces(mx).voiced(), step(idle, kForever).faces(lx)),
        beat(step(idle, 0.4).to(f, kRun).speed(s.runSpeed()).faces(g).gift(),
             step(idle, 0.4).to(f - d * tail, kRun).speed(s.runSpeed())),
        beat(step(swat, 2.6).faces(g), step(swat, 2.6).to(g, kRun).faces(f)),
        beat(step(sit, 3).faces(g), step(sit, 3).faces(f)),
    };
}

}  // namespace

std::optional<Script> livelyScript(DuetScene scene, Scene& s) {
    switch (scene) {
        case DuetScene::chat: return chat(s);
        case DuetScene::chase: return chase(s);
        case DuetScene::tag: return tag(s);
        case DuetScene::pounce: return pounce(s);
        case DuetScene::peekaboo: return peekaboo(s);
        case DuetScene::keepAway: return keepAway(s);
        default: return std::nullopt;
    }
}

}  // namespace pelto::scenes
