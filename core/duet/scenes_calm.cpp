/*
 * Writes the quiet scenes as lists of beats, each with an optional cue for the lead and for the
 * mate. A script typically takes a spot beside the mate from spotAt, brings the lead there, plays
 * its clips, then lingers or parts. No mate cue has a target, so the positions both pets face can
 * be worked out before the scene plays. Where one cue of a beat is endless, the other is finite,
 * which gives the beat an end. Scripts that need a clip, a trait or room they don't find return
 * nothing, and the scene is refused.
 */
#include <cmath>

#include "core/duet/scene_writing.hpp"

namespace pelto::scenes {
namespace {

using enum PetState;

// The mate idles, facing the spot the lead is heading for, until the lead arrives; then both rub
// for the same 2.8, so neither is left rubbing alone.
Script greet(Scene& s) {
    const double p = s.spotAt(s.config.noseGap);
    Script beats{
        beat(step(idle, 0.3).to(p).faces(s.mx()), step(idle, kForever).faces(p)),
        beat(step(rub, 2.8).faces(s.mx()).hearts(), step(rub, 2.8).faces(p)),
    };
    beats.push_back(s.linger({3, 6}, p));
    return beats;
}

Script sitTogether(Scene& s) {
    enum class Mood { kiss, lean, plain };
    const bool kisses = s.lead.has(PetState::kiss);
    const bool leans = s.lead.has(PetState::lean);
    Mood mood = Mood::plain;
    // The coin is tossed only when the lead has both clips. The mood must be settled before the
    // spot is computed, because each mood uses its own gap.
    if (kisses && leans) {
        mood = s.coin() ? Mood::kiss : Mood::lean;
    } else if (kisses) {
        mood = Mood::kiss;
    } else if (leans) {
        mood = Mood::lean;
    }
    const double gap = mood == Mood::kiss   ? s.config.kissGap
                       : mood == Mood::lean ? s.config.leanGap
                                            : s.config.seatGap;
    const double p = s.spotAt(gap);
    Script beats{beat(step(sit, 1.5).to(p).faces(s.mx()), step(sit, kForever).faces(p))};
    if (mood == Mood::kiss) {
        beats.push_back(beat(step(kiss, s.draw({4, 6})).faces(s.mx()), step(sit, kForever).faces(p).hearts()));
        // The mate answers a kiss only if it has a lean clip of its own, and is drawn in front
        // while it leans in.
        if (s.mate.has(PetState::lean)) {
            beats.push_back(beat(step(sit, kForever).faces(s.mx()).hearts(),
                                 step(lean, s.draw({5, 8})).faces(p), true));
        }
    } else if (mood == Mood::lean) {
        beats.push_back(beat(step(lean, s.draw({6, 10})).faces(s.mx()).hearts(), std::nullopt));
    }
    // A plain sit has no clip beat before it, so the linger carries the scene at 12 to 25. After a
    // kiss or a lean, 2 to 4 is enough to close it.
    beats.push_back(s.linger(mood == Mood::plain ? ClosedRange<double>{12, 25} : ClosedRange<double>{2, 4}, p));
    part(beats, p, s.stage);
    return beats;
}

// The lead grooms alone for 2.4 before the mate joins in, and then both groom for the same 5.
Script grooming(Scene& s) {
    const double p = s.spotAt(s.config.seatGap);
    Script beats{
        beat(step(sit, 1.2).to(p).faces(s.mx()), step(sit, kForever).faces(p)),
        beat(step(PetState::groom, 2.4).faces(s.mx()), std::nullopt),
        beat(step(PetState::groom, 5).faces(s.mx()), step(PetState::groom, 5).faces(p)),
    };
    beats.push_back(s.linger({2, 3}, p));
    part(beats, p, s.stage);
    return beats;
}

std::optional<Script> yawning(Scene& s) {
    // A yawn duration of zero means there is no clip to play. The scene is one yawn answered by
    // another, so both pets need one.
    if (!(s.lead.durations.yawn > 0 && s.mate.durations.yawn > 0)) return std::nullopt;
    const double p = s.spotAt(s.config.seatGap);
    Script beats{
        beat(step(sit, 1).to(p).faces(s.mx()), step(sit, kForever).faces(p)),
        beat(step(PetState::yawn, s.lead.durations.yawn).faces(s.mx()), std::nullopt),
        beat(step(sit, kForever).faces(s.mx()), step(PetState::yawn, s.mate.durations.yawn).faces(p)),
    };
    beats.push_back(s.linger({2, 4}, p));
    part(beats, p, s.stage);
    return beats;
}

// Going to bed beside the mate: knead (or sit) at the bed spot, yawn, lie down,
// then the shared sleep. Snuggle uses the same bedtime for the lead alone.
void bedtime(Scene& s, Script& beats, double p, double t, bool mateJoins) {
    const double mx = s.mx();
    // The walk to the bed spot belongs to this first cue, whichever pose it uses, so the later
    // beats need no target.
    const Cue settle = s.lead.config.kneadDuration > 0 ? Cue(step(knead, s.lead.config.kneadDuration).to(p).faces(mx))
                                                : Cue(step(sit, 1).to(p).faces(mx));
    // When the mate does not join, each of its slots stays empty, so a mate that is already asleep
    // gets no new cue.
    const auto mateCue = [&](Cue cue) { return mateJoins ? std::optional<Cue>(cue) : std::nullopt; };
    beats.push_back(beat(settle, mateCue(step(sit, kForever).faces(p))));
    // The yawn beat depends on the lead's clip alone. A joining mate without a yawn gets an empty
    // slot instead of cancelling the beat.
    if (s.lead.durations.yawn > 0) {
        std::optional<Cue> mateYawn;
        if (mateJoins && s.mate.durations.yawn > 0) mateYawn = step(PetState::yawn, s.mate.durations.yawn).faces(p);
        beats.push_back(beat(step(PetState::yawn, s.lead.durations.yawn).faces(mx), mateYawn));
    }
    beats.push_back(beat(step(lie, s.lead.durations.lie).faces(mx), mateCue(step(lie, s.mate.durations.lie).faces(p))));
    // Cuddling changes only the lead's pose. Both sleep cues share the length t, so a joining mate
    // sleeps exactly as long as the lead.
    const bool cuddles = s.lead.has(cuddle) && s.coin();
    beats.push_back(beat(step(cuddles ? cuddle : sleep, t).faces(mx), mateCue(step(sleep, t).faces(p))));
}

Script nap(Scene& s) {
    const double mx = s.mx();
    const double p = s.spotAt(s.config.bedGap);
    const double t = s.draw(s.config.napLength);
    Script beats;
    bedtime(s, beats, p, t, true);
    // w lies one span beyond the bed spot, away from the mate, and mirrored is its reflection
    // across the mate. With the mate at 300, p at 250 and span 100, they are 150 and 450, so pets
    // stretching towards them face away from each other.
    const double w = p <= mx ? p - s.span() : p + s.span();
    const double mirrored = 2 * mx - w;
    // A playful or clingy lead wakes first, moves to paw distance and swats the sleeping mate
    // awake. Otherwise both wake together and stretch.
    if (std::max(s.lead.traits.playful, s.lead.traits.clingy) >= 0.6) {
        const double q = s.spotAt(s.config.pawGap);
        if (s.lead.durations.yawn > 0) {
            beats.push_back(
                beat(step(PetState::yawn, s.lead.durations.yawn).faces(mx), step(sleep, kForever).faces(p)));
        }
        beats.push_back(beat(step(swat, 2.6).to(q).faces(mx), step(sleep, kForever).faces(p)));
        if (s.mate.durations.yawn > 0) {
            beats.push_back(beat(step(sit, kForever).faces(mx), step(PetState::yawn, s.mate.durations.yawn).faces(q)));
        }
        beats.push_back(beat(step(idle, kForever).faces(mx), step(stretch, s.mate.durations.stretch).faces(mirrored)));
        // Parting starts from q, because the lead has left the bed spot p by now.
        part(beats, q, s.stage);
    } else {
        beats.push_back(beat(step(stretch, s.lead.durations.stretch).faces(w),
                             step(stretch, s.mate.durations.stretch).faces(mirrored)));
        if (s.lead.durations.yawn > 0 && s.mate.durations.yawn > 0) {
            beats.push_back(beat(step(PetState::yawn, s.lead.durations.yawn).faces(mx),
                                 step(PetState::yawn, s.mate.durations.yawn).faces(p)));
        }
        part(beats, p, s.stage);
    }
    return beats;
}

Script showOff(Scene& s) {
    // At 1.00 spans the two bodies would just touch, so this leaves a sliver of 0.05 between them
    // for the tricks.
    const double p = s.spotAt(1.05);
    Script beats{
        beat(step(idle, 0.3).to(p).faces(s.mx()), step(sit, kForever).faces(p)),
        beat(step(trick, s.lead.durations.trick).faces(s.mx()), std::nullopt),
        beat(step(sit, kForever).faces(s.mx()), step(trick, s.mate.durations.trick).faces(p)),
    };
    beats.push_back(s.linger({2, 3}, p));
    return beats;
}

Script highFive(Scene& s) {
    const double p = s.spotAt(s.config.tosGap);
    Script beats{
        beat(step(sit, 0.7).to(p).faces(s.mx()), step(sit, kForever).faces(p)),
        beat(step(pat, 2.6).faces(s.mx()).hearts(), step(pat, 2.6).faces(p)),
    };
    beats.push_back(s.linger({2, 3}, p));
    part(beats, p, s.stage);
    return beats;
}

// The lead rolls over and the mate does the swatting. The third beat leaves the lead without a cue
// while the mate plays, and the fourth gives it a finite belly-up with hearts to finish on.
Script bellyPlay(Scene& s) {
    const double p = s.spotAt(s.config.pawGap);
    Script beats{
        beat(step(idle, 0.3).to(p).faces(s.mx()), step(idle, kForever).faces(p)),
        beat(step(bellyUp, kForever).faces(s.mx()), step(idle, 0.9).faces(p)),
        beat(std::nullopt, step(swat, 3.6).faces(p)),
        beat(step(bellyUp, 1.6).faces(s.mx()).hearts(), step(sit, kForever).faces(p)),
    };
    part(beats, p, s.stage);
    return beats;
}

std::optional<Script> licking(Scene& s) {
    if (!s.lead.has(PetState::lick)) return std::nullopt;
    const double mx = s.mx();
    const double p = s.spotAt(s.config.lickGap);
    // The lead's opening sit outlasts the mate's lying down by 0.4: a lie clip of 0.8 gives a sit
    // of 1.2. Without that margin the licking could begin before the mate is down.
    Script beats{
        beat(step(sit, s.mate.durations.lie + 0.4).to(p).faces(mx), step(lie, kForever).faces(p)),
        beat(step(PetState::lick, s.draw({5, 8})).faces(mx), step(lie, kForever).faces(p).hearts()),
        beat(step(sit, 1.5).faces(mx), step(lie, kForever).faces(p)),
    };
    // The roles swap with the same timing: the mate sits until the lead has lain down, then licks
    // back, drawn in front.
    if (s.mate.has(PetState::lick) && s.coin()) {
        beats.push_back(beat(step(lie, kForever).faces(mx), step(sit, s.lead.durations.lie + 0.4).faces(p), true));
        beats.push_back(beat(step(lie, kForever).faces(mx).hearts(),
                             step(PetState::lick, s.draw({4, 6})).faces(p), true));
        beats.push_back(beat(step(lie, kForever).faces(mx), step(sit, 1.5).faces(p), true));
    }
    beats.push_back(beat(step(lie, 4).faces(mx), step(lie, 4).faces(p)));
    part(beats, p, s.stage);
    return beats;
}

std::optional<Script> gift(Scene& s) {
    if (!s.lead.config.bringsGift) return std::nullopt;
    const double p = s.spotAt(s.config.chatGap);
    // The lead arrives at a run with the gift flag on its cue. The mate sniffs first and swats
    // afterwards, in front of the lead for both beats.
    Script beats{
        beat(step(react, s.lead.durations.react).to(p, Cue::Stride::run).faces(s.mx()).voiced().gift(),
             step(idle, kForever).faces(p)),
        beat(step(sit, kForever).faces(s.mx()), step(sniff, 2.2).faces(p), true),
        beat(std::nullopt, step(swat, 3).faces(p).hearts(), true),
    };
    beats.push_back(s.linger({2, 3}, p));
    return beats;
}

std::optional<Script> snack(Scene& s) {
    const double mx = s.mx();
    const double p = s.spotAt(s.config.chatGap);
    const double q = s.spotAt(2.6);
    // Near the end of the range, clamping can squeeze these spots together. The lead needs at
    // least a seat's gap from the eating mate, and a full span between the sniffing spot p and the
    // retreat q.
    if (std::fabs(p - mx) < s.config.seatGap * s.span() || std::fabs(q - p) < s.span()) return std::nullopt;
    // A far lead runs up and a near one stalks, with the same reach that decides between walking
    // and running when a scene opens.
    const auto approach = std::fabs(p - s.lx()) > s.config.strollReach ? Cue::Stride::run : Cue::Stride::stalk;
    return Script{
        beat(step(sit, 2.5).faces(mx), step(eat, kForever).faces(p).meal()),
        beat(step(sniff, 2.4).to(p, approach).faces(mx), step(eat, kForever).faces(p).meal()),
        beat(step(idle, 0.3).faces(mx), Step(s.mateSurprise(step(react, s.mate.durations.react))).faces(p).voiced()),
        beat(step(sit, 3.5).to(q, Cue::Stride::run).faces(mx), step(eat, 4).faces(p).meal()),
    };
}

}  // namespace

// A scene outside this family yields nothing, which makeBeats passes on in the same way as a
// script that declined.
std::optional<Script> calmScript(DuetScene scene, Scene& s) {
    switch (scene) {
        case DuetScene::greet: return greet(s);
        case DuetScene::sitTogether: return sitTogether(s);
        case DuetScene::groom: return grooming(s);
        case DuetScene::yawn: return yawning(s);
        case DuetScene::nap: return nap(s);
        case DuetScene::showOff: return showOff(s);
        case DuetScene::highFive: return highFive(s);
        case DuetScene::bellyPlay: return bellyPlay(s);
        case DuetScene::lick: return licking(s);
        case DuetScene::gift: return gift(s);
        case DuetScene::snack: return snack(s);
        default: return std::nullopt;
    }
}

void leadToBed(Scene& s, Script& beats, double spot, double length) { bedtime(s, beats, spot, length, false); }

}  // namespace pelto::scenes
