/*
 * Turns a build's proportions into poses, and offers small helpers that blend, shift and animate
 * them. Heights count up from the ground at 0 and the figure faces positive x. Hip, shoulder, head
 * and paws are absolute positions, so moving a shoulder does not carry the head with it. Tail
 * points are different: they are fractions of the tail length, measured from the tail root. The
 * resting poses therefore place hip and shoulder first, then head and paws, and lay the tail last,
 * while the cycles start from the standing pose and overwrite what moves.
 */
#include "tools/packgen/pose_kit.hpp"

#include <algorithm>
#include <cmath>

#include "tools/packgen/poses.hpp"
#include "tools/packgen/shapes.hpp"

namespace pelto::packgen {

Pose standing(const Build& b) {
    Pose p;
    const double r = b.headRadius;
    // The hip hangs over x = 0 by half a torso to the rear and the shoulder by half a torso to the
    // front, so the body is centred. Both heights come from leg length, which lets a long-legged
    // build stand taller without other changes.
    p.hip = {-b.torso / 2, kit::pawRy(b) + b.hindLeg * 0.9 + 0.2 * b.haunchRadiusY};
    p.shoulder = {b.torso / 2, kit::pawRy(b) + b.frontLeg * 0.96 + 0.35 * b.chestRadiusY};
    p.head = p.shoulder + QPointF(b.chestRadiusX * 0.55 + r * 0.6, b.chestRadiusY * 0.8 + r * 0.5);
    // Near and far paws stand a few units apart, so the far leg shows beside the near one.
    p.frontNear.paw = {p.shoulder.x() + 3, 0};
    p.frontFar.paw = {p.shoulder.x() - 2, 0};
    p.hindNear.paw = {p.hip.x() - 1, 0};
    p.hindFar.paw = {p.hip.x() + 4, 0};
    return p;
}

namespace kit {

namespace {

// The bend is not interpolated but taken whole from the closer end, so it switches at t = 0.5 and
// has no in-between value.
Limb mixLimb(const Limb& a, const Limb& b, double t) {
    return {lerp(a.paw, b.paw, t), lerp(a.lift, b.lift, t), lerp(a.fold, b.fold, t), t < 0.5 ? a.bend : b.bend};
}

}  // namespace

// The clamp holds the result at 0 or 1 for t outside the range. Inside it the curve starts and
// ends slowly: t = 0.25 gives 0.0625 × 2.5, about 0.16.
double ease(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
// The clamp makes this zero outside the range, so a caller can pass a shifted or stretched phase
// and get one bump with rest on both sides.
double hump(double t) { return std::sin(M_PI * std::clamp(t, 0.0, 1.0)); }

double pawRy(const Build& b) { return b.legWidth * 0.36; }

Pose mix(const Pose& a, const Pose& b, double t) {
    // The copy supplies each field that is not blended below, such as smile, tongue, tailInFront,
    // legsInFront and arch. Those jump from a to b at half way. A new numeric field in Pose must
    // be added here to move smoothly.
    Pose p = t < 0.5 ? a : b;
    p.hip = lerp(a.hip, b.hip, t);
    p.shoulder = lerp(a.shoulder, b.shoulder, t);
    p.head = lerp(a.head, b.head, t);
    p.headTilt = lerp(a.headTilt, b.headTilt, t);
    p.headYaw = lerp(a.headYaw, b.headYaw, t);
    p.earBack = lerp(a.earBack, b.earBack, t);
    p.eyeOpen = lerp(a.eyeOpen, b.eyeOpen, t);
    p.gaze = lerp(a.gaze, b.gaze, t);
    p.mouthOpen = lerp(a.mouthOpen, b.mouthOpen, t);
    p.puff = lerp(a.puff, b.puff, t);
    p.frontNear = mixLimb(a.frontNear, b.frontNear, t);
    p.frontFar = mixLimb(a.frontFar, b.frontFar, t);
    p.hindNear = mixLimb(a.hindNear, b.hindNear, t);
    p.hindFar = mixLimb(a.hindFar, b.hindFar, t);
    for (std::size_t i = 0; i < 3; ++i) p.tail[i] = lerp(a.tail[i], b.tail[i], t);
    return p;
}

void setTail(const Build& b, Pose& p, QPointF c1, QPointF c2, QPointF tip) {
    // The root is worked out from the pose as it stands now, so the body must be in place before
    // this call. The stored offsets do not change if the body moves later. tailLength must not be
    // zero. With a root at (-20, 15) and a length of 30, a tip at (-50, 0) is stored as (-1,
    // -0.5).
    const QPointF root = tailRoot(b, p);
    const double L = b.tailLength;
    p.tail = {(c1 - root) / L, (c2 - root) / L, (tip - root) / L};
}

// The paws keep their places, so the legs bend or stretch to follow the body.
void moveBody(Pose& p, QPointF by) {
    p.hip += by;
    p.shoulder += by;
    p.head += by;
}

void raiseAll(Pose& p, double dy) {
    moveBody(p, {0, dy});
    // The tail needs no change, since its points are relative to the root.
    for (Limb* limb : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) limb->paw.ry() += dy;
}

// ---- base poses ----

Pose sitting(const Build& b) {
    Pose p;
    const double r = b.headRadius;
    const double angle = 55 * M_PI / 180;
    p.hip = {-b.torso * 0.3, b.haunchRadiusY * 0.95};
    const double shoulderY = pawRy(b) + b.frontLeg * 0.97 + 1.3;
    // Hip and shoulder heights are fixed first, then the spine length is solved so that a 55
    // degree back joins them. A rise of 20 gives 20 / 0.819, about 24.4 along the spine and 14
    // forward.
    const double d = (shoulderY - p.hip.y()) / std::sin(angle);
    p.shoulder = p.hip + QPointF(std::cos(angle), std::sin(angle)) * d;
    p.head = p.shoulder + QPointF(r * 0.45, b.chestRadiusY * 0.95 + r * 0.55);
    p.headYaw = 30;
    const double frontX = p.shoulder.x() + b.chestRadiusX * 0.45;
    p.frontNear.paw = {frontX + 2, 0};
    p.frontFar.paw = {frontX - 2, 0};
    p.hindNear.paw = {p.hip.x() + b.haunchRadiusX * 0.8, 0};
    p.hindFar.paw = {p.hip.x() + b.haunchRadiusX * 0.45, 0};
    p.hindNear.fold = p.hindFar.fold = 0.7;
    const QPointF root = tailRoot(b, p);
    // This branch returns early, so the tail in front is set for the other animals alone.
    if (b.animal == Animal::dog) {
        // a dog's tail rests behind it on the floor
        setTail(b, p, {root.x() - 6, 3}, {root.x() - 16, 2}, {root.x() - b.tailLength * 0.85, b.tailTipWidth * 0.6 + 1});
        return p;
    }
    p.tailInFront = true;
    // The tip ends 12 past the near front paw, so the front paws must be placed before the tail.
    // Its height grows with the tip width to keep a thick tail off the floor line.
    setTail(b, p, {root.x() - 8, 3}, {p.hip.x() + 8, 1}, {p.frontNear.paw.x() + 12, b.tailTipWidth * 0.6 + 1});
    return p;
}

Pose loaf(const Build& b) {
    Pose p;
    const double r = b.headRadius;
    // Body heights come from the body radii and not from the legs, which is what puts the belly on
    // the floor.
    p.hip = {-b.torso * 0.42, b.haunchRadiusY * 0.86};
    p.shoulder = {b.torso * 0.4, b.chestRadiusY * 0.9};
    p.head = p.shoulder + QPointF(b.chestRadiusX * 0.45 + r * 0.45, b.chestRadiusY * 0.5 + r * 0.5);
    p.headYaw = 30;
    p.frontNear.paw = {p.shoulder.x() + b.chestRadiusX + 5, 0};
    p.frontFar.paw = {p.shoulder.x() + b.chestRadiusX + 1, 0};
    p.frontNear.fold = p.frontFar.fold = 0.55;
    p.hindNear.paw = {p.hip.x() + b.haunchRadiusX * 0.9, 0};
    p.hindFar.paw = {p.hip.x() + b.haunchRadiusX * 0.6, 0};
    p.hindNear.fold = p.hindFar.fold = 0.5;
    const QPointF root = tailRoot(b, p);
    p.tailInFront = true;
    setTail(b, p, {root.x() - 10, 3}, {p.hip.x() - 2, 1}, {p.hip.x() + b.haunchRadiusX + 10, b.tailTipWidth * 0.6 + 1});
    return p;
}

Pose curled(const Build& b) {
    Pose p;
    const double r = b.headRadius;
    p.hip = {-b.torso * 0.22, b.haunchRadiusY * 0.95};
    p.shoulder = {b.torso * 0.2, b.chestRadiusY * 0.82};
    // The head height is absolute, not relative to the shoulder, so the head rests on the floor
    // for any chest size.
    p.head = {p.shoulder.x() + b.chestRadiusX * 0.75, r * 0.78};
    p.headTilt = -14;
    p.headYaw = 18;
    p.eyeOpen = 0;
    p.earBack = 0.15;
    for (Limb* limb : {&p.frontNear, &p.frontFar}) {
        limb->paw = {p.shoulder.x() + 4, 0};
        limb->fold = 0.5;
    }
    for (Limb* limb : {&p.hindNear, &p.hindFar}) {
        limb->paw = {p.hip.x() + 6, 0};
        limb->fold = 0.5;
    }
    const QPointF root = tailRoot(b, p);
    p.tailInFront = true;
    setTail(b, p, {root.x() - 7, 3}, {p.shoulder.x() + 6, 0.5}, {p.head.x() + r * 0.7, b.tailTipWidth * 0.6 + 1.5});
    return p;
}

Pose onBack(const Build& b) {
    Pose p;
    const double r = b.headRadius;
    p.bellyUp = true;
    p.legsInFront = true;
    p.hip = {-b.torso * 0.45, b.haunchRadiusY * 0.9};
    p.shoulder = {b.torso * 0.35, b.chestRadiusY * 0.9};
    p.head = {p.shoulder.x() + b.chestRadiusX + r * 0.35, r * 0.85};
    p.headTilt = 18;
    p.headYaw = 5;
    p.smile = true;
    p.eyeOpen = 0.9;
    // An estimate of the upturned belly's height, from which the paws are raised. Radii of 12 and
    // 14 give 24.5, and a front leg of 20 then puts the near paw at 35.5.
    const double top = std::max(b.chestRadiusY, b.haunchRadiusY) * 1.75;
    p.frontNear.paw = {p.shoulder.x() + 10, top + b.frontLeg * 0.55};
    p.frontFar.paw = {p.shoulder.x() - 1, top + b.frontLeg * 0.5};
    p.hindNear.paw = {p.hip.x() - 6, top + b.hindLeg * 0.45};
    p.hindFar.paw = {p.hip.x() + 7, top + b.hindLeg * 0.5};
    for (Limb* limb : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) limb->lift = 0.8;
    const QPointF root = tailRoot(b, p);
    setTail(b, p, {root.x() - 12, 4}, {root.x() - 26, 3}, {root.x() - 38, 6});
    return p;
}

// Upright on the hind legs, front paws free.
Pose upright(const Build& b, double lean) {
    Pose p;
    const double r = b.headRadius;
    p.hip = {-6, pawRy(b) + b.hindLeg * 0.85};
    // Lean shifts the shoulder alone; head and front paws follow because they are placed from it
    // afterwards.
    p.shoulder = p.hip + QPointF(4 + lean, b.torso * 0.85);
    p.head = p.shoulder + QPointF(r * 0.35, b.chestRadiusY * 0.75 + r * 0.55);
    p.headYaw = 25;
    p.hindNear.paw = {p.hip.x() + 6, 0};
    p.hindFar.paw = {p.hip.x() - 2, 0};
    p.frontNear.paw = p.shoulder + QPointF(b.chestRadiusX * 0.6 + 8, -b.frontLeg * 0.35);
    p.frontFar.paw = p.shoulder + QPointF(b.chestRadiusX * 0.6 + 4, -b.frontLeg * 0.3);
    p.frontNear.lift = p.frontFar.lift = 0.9;
    p.frontNear.fold = p.frontFar.fold = 0.9;
    const QPointF root = tailRoot(b, p);
    setTail(b, p, {root.x() - 14, 4}, {root.x() - 28, 3}, {root.x() - 36, 12});
    return p;
}

Pose crouching(const Build& b) {
    Pose p = standing(b);
    p.hip.ry() -= b.hindLeg * 0.3;
    p.shoulder.ry() -= b.frontLeg * 0.38;
    // The head has to be rebuilt here, since lowering the shoulder left it at standing height.
    p.head = p.shoulder + QPointF(b.chestRadiusX * 0.7 + b.headRadius * 0.7, b.chestRadiusY * 0.35 + b.headRadius * 0.3);
    p.headYaw = 55;
    p.frontNear.paw.rx() += 6;
    p.frontFar.paw.rx() += 4;
    p.hindNear.paw.rx() += 4;
    p.hindFar.paw.rx() += 6;
    p.tail = {QPointF{-0.4, -0.05}, QPointF{-0.7, -0.02}, QPointF{-0.95, 0.02}};
    return p;
}

// ---- cycles ----

Limb stepping(double restX, double phase, double stride, double lift) {
    // Wrapping lets callers add any offset to the phase, negative ones included.
    const double q = phase - std::floor(phase);
    Limb limb;
    // On the ground the paw slides back at constant speed from half a stride ahead to half a
    // stride behind. The air part starts and ends at those same two points, so the paw does not
    // jump. With restX 10 and stride 20, q = 0.3 and q = 0.8 both give x = 10, the second at full
    // lift.
    if (q < 0.6) {
        const double t = q / 0.6;
        limb.paw = {restX + stride * (0.5 - t), 0};
    } else {
        const double t = (q - 0.6) / 0.4;
        limb.paw = {restX + stride * (-0.5 + ease(t)), lift * hump(t)};
        limb.lift = 0.7 * hump(t);
    }
    return limb;
}

Pose walking(const Build& b, double ph, double strideScale) {
    Pose p = standing(b);
    const double stride = b.frontLeg * 0.62 * strideScale;
    const double lift = b.frontLeg * 0.2;
    // The offsets space the touchdowns a quarter cycle apart: hind near, front near, hind far,
    // front far.
    p.hindNear = stepping(p.hip.x() - 1, ph, stride, lift);
    p.frontNear = stepping(p.shoulder.x() + 3, ph + 0.75, stride, lift);
    p.hindFar = stepping(p.hip.x() + 3, ph + 0.5, stride, lift);
    p.frontFar = stepping(p.shoulder.x() - 1, ph + 0.25, stride, lift);
    // The body bobs twice per cycle. The quarter-cycle shift turns the doubled wave over, so the
    // shoulder dips while the hip rises.
    p.hip.ry() += 0.9 * std::cos(2 * kTau * ph);
    p.shoulder.ry() += 0.9 * std::cos(2 * kTau * (ph + 0.25));
    p.head.ry() += 0.9 * std::cos(2 * kTau * (ph + 0.3));
    p.headYaw = 50;
    p.tail = {QPointF{-0.3, 0.12}, QPointF{-0.55, 0.5}, QPointF{-0.45 + 0.05 * wave(ph), 0.9}};
    return p;
}

Pose galloping(const Build& b, double ph) {
    Pose p = standing(b);
    const double s = std::cos(kTau * ph);  // 1 stretched out, -1 gathered
    // Hip and shoulder move in opposite directions, making the body 8 longer when stretched and 8
    // shorter when gathered.
    p.hip.rx() -= 4 * s;
    p.shoulder.rx() += 4 * s;
    p.hip.ry() += 1 + 3 * wave(ph, 0.55);
    p.shoulder.ry() += 1 + 3 * wave(ph, 0.05);
    p.head = p.shoulder + QPointF(b.chestRadiusX * 0.7 + b.headRadius * 0.75, b.chestRadiusY * 0.5 + b.headRadius * 0.35);
    p.headYaw = 60;
    p.headTilt = -4;
    p.earBack = 0.35;
    const double reach = b.frontLeg * 0.6;
    // Both lambdas read the hip and shoulder by reference, so they must run after the body has
    // been moved. Clamping at zero keeps a paw from going below the ground.
    auto front = [&](double offset) {
        Limb limb;
        const double q = ph + offset;
        limb.paw = {p.shoulder.x() + 4 + reach * std::cos(kTau * q), std::max(0.0, 9 * wave(q, 0.05))};
        limb.lift = std::max(0.0, wave(q, 0.05)) * 0.8;
        return limb;
    };
    auto hind = [&](double offset) {
        Limb limb;
        const double q = ph + offset;
        limb.paw = {p.hip.x() - 2 - reach * std::cos(kTau * q), std::max(0.0, 9 * wave(q, 0.55))};
        limb.lift = std::max(0.0, wave(q, 0.55)) * 0.6;
        return limb;
    };
    p.frontNear = front(0);
    // The far leg runs 0.07 of a cycle ahead, so it does not hide exactly behind the near one.
    p.frontFar = front(0.07);
    p.hindNear = hind(0);
    p.hindFar = hind(0.07);
    p.tail = {QPointF{-0.4, 0.06}, QPointF{-0.75, 0.12 + 0.05 * s}, QPointF{-1.0, 0.2 + 0.1 * s}};
    return p;
}

}  // namespace kit
}  // namespace pelto::packgen
