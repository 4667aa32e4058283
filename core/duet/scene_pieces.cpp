/*
 * Supplies the positions and closing beats that the scene scripts share, and sends each scene to
 * the script family that writes it. Distances are in stage spans, the sum of both half-widths.
 */
#include <cmath>

#include "core/duet/scene_writing.hpp"

namespace pelto {

// Prefers the lead's own side: with span 100, gap 0.5, lead at 0 and mate at 300 it gives 250. If
// that is out of range, it takes 350, clamped.
double Duet::leadSpot(double gap, const Stage& stage) {
    const double d = stage.leadX <= stage.mateX ? gap * stage.span : -gap * stage.span;
    const double beside = stage.mateX - d;
    if (stage.range.contains(beside)) return beside;
    return clamped(stage.mateX + d, stage.range);
}

Duet::Beat Duet::lingerBeat(ClosedRange<double> range, double spot, const Stage& stage, Rng& rng) {
    using scenes::step;
    const double t = rng.inRange(range);
    return scenes::beat(step(PetState::sit, t).faces(stage.mateX), step(PetState::sit, t).faces(spot));
}

std::optional<Duet::Beat> Duet::partBeat(double leadAt, const Stage& stage) {
    using scenes::step;
    const double away = 0.9 * stage.span;
    const double p = clamped(leadAt >= stage.mateX ? stage.mateX + away : stage.mateX - away, stage.range);
    // Clamping can leave the lead too close to the mate for the move to count as parting.
    if (std::fabs(p - stage.mateX) < 0.8 * stage.span) return std::nullopt;
    return scenes::beat(step(PetState::idle, 0.3).to(p).faces(stage.mateX), std::nullopt);
}

std::optional<Duet::Script> Duet::makeBeats(DuetScene scene, const Stage& stage, const Actor& lead,
                                            const Actor& mate, std::optional<double> spot,
                                            const DuetConfig& config, Rng& rng) {
    scenes::Scene s{stage, lead, mate, spot, config, rng};
    std::optional<Script> beats;
    if (isLively(scene)) {
        // Relies on the enum's order: a calm scene must be declared before intro.
        beats = scenes::livelyScript(scene, s);
    } else if (scene < DuetScene::intro) {
        beats = scenes::calmScript(scene, s);
    } else {
        beats = scenes::reactiveScript(scene, s);
    }
    if (beats && beats->empty()) return std::nullopt;
    return beats;
}

}  // namespace pelto
