/*
 * Builds the full set of clips: one main clip per state with optional alternates, the transitions
 * between states, and a turn. A clip is mostly a function that receives a build, a frame index and
 * a phase and returns a fresh pose, so frames do not depend on one another. Most of these
 * functions take a base pose, then override parts of it; later assignments win, and anything
 * placed from the shoulder or hip must come after those have moved. Looping clips use the phase
 * with whole waves, or index patterns that fit the frame count, so the last frame leads back to
 * the first. One-shot clips mostly read tables or ramps by frame index.
 */
#include <algorithm>
#include <cmath>

#include "tools/packgen/pose_kit.hpp"
#include "tools/packgen/poses.hpp"
#include "tools/packgen/shapes.hpp"

// The clips of every state, written once for all builds.
namespace pelto::packgen {

using namespace kit;

namespace {

// ---- clip builders ----

using PoseFn = std::function<Pose(const Build&, int, double)>;

// Baseline, loopFrom and clipBelowGround keep their defaults here; a caller that needs others sets
// them on the returned clip. The height default suits figures near standing height, and taller
// poses pass their own.
ClipArt clip(std::string file, int frames, double fps, bool loop, PoseFn pose, int height = 110) {
    ClipArt art;
    art.file = std::move(file);
    art.frames = frames;
    art.fps = fps;
    art.loop = loop;
    art.pose = std::move(pose);
    art.height = height;
    return art;
}

// A clip that blends between two poses over its frames, ending exactly on the second.
ClipArt blend(std::string file, int frames, double fps, std::function<Pose(const Build&)> from,
              std::function<Pose(const Build&)> to) {
    // Counting from i + 1 skips the starting pose, which the clip before has already shown. Four
    // frames use ease at 0.25, 0.5, 0.75 and 1, which is about 0.16, 0.5, 0.84 and 1. Both
    // functions are captured by value because the clip outlives this call.
    return clip(std::move(file), frames, fps, false, [from, to, frames](const Build& b, int i, double) {
        return mix(from(b), to(b), ease(double(i + 1) / frames));
    });
}

Pose idlePose(const Build& b, int i, double ph) {
    Pose p = standing(b);
    // The breath is one whole wave per loop. The head rises a little less than the shoulder, and
    // the paws stay where they are.
    const double breath = 0.5 * wave(ph);
    p.shoulder.ry() += breath;
    p.head.ry() += breath * 0.8;
    // The tip swings twice as far as the middle, which makes the tail bend rather than turn
    // stiffly.
    p.tail[1].rx() += 0.05 * wave(ph, 0.2);
    p.tail[2].rx() += 0.1 * wave(ph);
    // This replaces the gentle sway above altogether. Doubling the phase gives two wags per loop
    // and still ends where it began; the tip trails the middle by 0.1.
    if (b.animal == Animal::dog) {
        // a dog at rest still wags
        p.tail = {QPointF{-0.3, 0.25}, QPointF{-0.5 + 0.25 * wave(ph * 2), 0.6}, QPointF{-0.35 + 0.5 * wave(ph * 2, -0.1), 0.85}};
        p.mouthOpen = 0.35;
        p.tongue = true;
    }
    // One frame of nearly closed eyes makes the blink.
    if (i == 5) p.eyeOpen = 0.1;
    return p;
}

Pose sitPose(const Build& b, int i, double ph) {
    Pose p = sitting(b);
    p.shoulder.ry() += 0.4 * wave(ph);
    p.head.ry() += 0.4 * wave(ph);
    // Only the upper half of the wave is used, so the tip lifts from the floor and does not sink
    // into it.
    p.tail[2].ry() += 0.05 * std::max(0.0, wave(ph));
    if (i == 4) p.eyeOpen = 0.1;
    return p;
}

std::vector<StateArt> states() {
    std::vector<StateArt> list;
    // Takes the clips by value and moves them into the list, so a clip built in a local variable
    // can be passed as it is.
    auto add = [&](PetState state, ClipArt main, std::vector<ClipArt> alternates = {}) {
        list.push_back({state, std::move(main), std::move(alternates)});
    };

    add(PetState::idle, clip("idle", 8, 6, true, idlePose),
        {clip("idle-look", 12, 6, true,
              [](const Build& b, int i, double ph) {
                  // The index is folded to the 8 frames idlePose was written for. Its blink is
                  // cancelled by the eyeOpen = 1 below.
                  Pose p = idlePose(b, i % 8, ph);
                  // The look lasts from phase 0.09 to 0.72 and peaks near 0.41; outside that the
                  // hump is zero. The head therefore starts and ends at yaw 40, and the loop
                  // closes.
                  const double look = hump(ph * 1.6 - 0.15);
                  p.headYaw = lerp(40, -5, look);
                  p.gaze = -0.6 * look;
                  p.headTilt = 4 * look;
                  p.eyeOpen = 1;
                  return p;
              }),
         clip("idle-tail", 8, 8, true, [](const Build& b, int, double ph) {
             Pose p = standing(b);
             // The tip lags the middle by 0.12 of a cycle, so the swing travels along the tail.
             p.tail = {QPointF{-0.3, 0.1}, QPointF{-0.55 + 0.2 * wave(ph), 0.55}, QPointF{-0.4 + 0.35 * wave(ph, -0.12), 0.85}};
             // Both limits are strict, so of the eight phases only 0.625 matches and the ears
             // flick for a single frame.
             p.earBack = ph > 0.5 && ph < 0.75 ? 0.35 : 0;
             return p;
         })});

    add(PetState::walk, clip("walk", 8, 10, true, [](const Build& b, int, double ph) { return walking(b, ph); }));

    add(PetState::sit, clip("sit", 8, 5, true, sitPose),
        {clip("sit-look", 10, 6, true,
              [](const Build& b, int i, double ph) {
                  Pose p = sitPose(b, i % 8, ph);
                  // The same kind of bump as in the standing look, here centred on phase 0.5 with
                  // rest up to 0.14 and from 0.86.
                  const double look = hump(ph * 1.4 - 0.2);
                  p.headTilt = 16 * look;
                  p.headYaw = lerp(30, 5, look);
                  p.gaze = -0.4 * look;
                  p.eyeOpen = 1;
                  return p;
              }),
         clip("sit-twitch", 8, 8, true, [](const Build& b, int, double ph) {
             Pose p = sitting(b);
             // The ears are back for frames 0 and 1 only.
             p.earBack = ph < 0.25 ? 0.4 : 0;
             p.tail[2].ry() += 0.12 * std::max(0.0, wave(ph, 0.3));
             p.tail[1].ry() += 0.06 * std::max(0.0, wave(ph, 0.3));
             // Frames 5 to 7 have half-closed eyes, after the ear twitch has ended.
             p.eyeOpen = ph > 0.5 ? 0.55 : 1;
             return p;
         })});

    add(PetState::sleep, clip("sleep", 6, 3, true, [](const Build& b, int, double ph) {
        Pose p = curled(b);
        // Adding 1 keeps the puff between 0 and 0.14, so the body swells and settles without
        // shrinking below its normal size. Six frames at 3 per second make a two-second breath.
        p.puff = 0.07 * (1 + wave(ph));
        p.head.ry() += 0.3 * wave(ph);
        return p;
    }));

    add(PetState::react, clip("react", 8, 12, false, [](const Build& b, int i, double) {
        Pose p = standing(b);
        // Both tables are read by frame index and need one entry for each of the 8 frames; a
        // longer clip needs longer tables.
        static constexpr double hop[] = {0, -3, 7, 9, 6, 0, -2, 0};
        static constexpr double squash[] = {0, 1, 0, 0, 0, 0, 1, 0};
        raiseAll(p, hop[i]);
        // The squash lowers only the body, after the paws have been placed by raiseAll, so the
        // legs fold. It falls on frame 1 before the leap and frame 6 after it.
        if (squash[i] > 0) {
            p.hip.ry() -= 3;
            p.shoulder.ry() -= 4;
            p.head.ry() -= 4;
        }
        // True for frames 2 to 4, while the figure is in the air.
        if (hop[i] > 0) {
            p.frontNear.lift = p.frontFar.lift = 0.4;
            p.frontNear.paw.ry() -= 2;
        }
        p.earBack = i >= 1 && i <= 5 ? 0.55 : 0.1;
        p.puff = i >= 2 && i <= 5 ? 0.6 : 0.1;
        p.headYaw = i >= 2 ? 10 : 40;
        p.eyeOpen = 1.15;
        p.tail = {QPointF{-0.25, 0.2}, QPointF{-0.35, 0.6}, QPointF{-0.28, 0.98}};
        return p;
    }));

    add(PetState::run, clip("run", 6, 14, true, [](const Build& b, int, double ph) { return galloping(b, ph); }));

    add(PetState::lie, clip("lie", 10, 8, false, [](const Build& b, int i, double) {
        // Frame 5 reaches ease(1) and so equals the loaf that the later frames hold. The eyes sink
        // to half on the last two frames.
        if (i < 6) return mix(standing(b), loaf(b), ease((i + 1) / 6.0));
        Pose p = loaf(b);
        p.eyeOpen = i >= 8 ? 0.5 : 1;
        return p;
    }));

    add(PetState::groom, clip("groom", 8, 8, true, [](const Build& b, int i, double) {
        Pose p = sitting(b);
        p.legsInFront = true;  // the licked paw is raised in front of the chest
        const double r = b.headRadius;
        if (i < 5) {
            // Frames 0 to 4 hold the paw ahead of and below the head. Paw, tilt and tongue
            // alternate with the same i % 2, which keeps the licking in step.
            p.frontNear.paw = p.head + QPointF(r * 0.9, -r * 1.1 - (i % 2) * 1.5);
            p.frontNear.lift = 1;
            p.headTilt = -18 + (i % 2) * 6;
            p.tongue = i % 2 == 0;
            p.eyeOpen = 0.1;
        } else {
            // In frames 5 to 7 the factor runs 0.2, -0.1, -0.4, so the paw wipes from just ahead
            // of the head's centre to behind it.
            p.frontNear.paw = p.head + QPointF(r * (0.2 - 0.3 * (i - 5)), r * 0.3);
            p.frontNear.lift = 1;
            p.headTilt = -12;
            p.earBack = 0.5;
            p.eyeOpen = 0;
        }
        return p;
    }));

    add(PetState::stretch, clip("stretch", 12, 8, false, [](const Build& b, int i, double) {
        // The full bow is built once per frame and then blended with standing, so only t changes
        // over time.
        Pose bow = standing(b);
        bow.shoulder.ry() -= b.frontLeg * 0.45;
        bow.shoulder.rx() += 4;
        // The head is placed after the shoulder has dropped and moved forward, as it hangs from
        // that point.
        bow.head = bow.shoulder + QPointF(b.chestRadiusX * 0.8 + b.headRadius * 0.6, b.chestRadiusY * 0.2 + b.headRadius * 0.4);
        bow.headTilt = 12;
        bow.frontNear.paw.rx() += b.frontLeg * 0.7;
        bow.frontFar.paw.rx() += b.frontLeg * 0.6;
        bow.hip.ry() += 2;
        bow.eyeOpen = 0;
        bow.mouthOpen = 0.8;
        bow.earBack = 0.3;
        bow.tail = {QPointF{-0.2, 0.3}, QPointF{-0.3, 0.7}, QPointF{-0.2, 1.0}};
        // Four frames down, four held, four up. Frame 8 gives 1 - ease(0.25), about 0.84, and
        // frame 11 gives 0, so the clip ends exactly on the standing pose.
        const double t = i < 4 ? ease((i + 1) / 4.0) : (i < 8 ? 1.0 : 1 - ease((i - 7) / 4.0));
        Pose p = mix(standing(b), bow, t);
        // Set after the blend, which would otherwise leave the bow's 0.8. The mouth is widest on
        // frames 5 and 6 and half open on the frames around them.
        if (i >= 4 && i < 8) p.mouthOpen = (i == 5 || i == 6) ? 1.0 : 0.5;
        return p;
    }));

    add(PetState::eat, clip("eat", 6, 6, true, [](const Build& b, int i, double) {
        Pose p = standing(b);
        const double r = b.headRadius;
        p.shoulder.ry() -= 4;
        // The height depends on the head radius alone, so the muzzle reaches the same place near
        // the floor on short and long legs. The head lifts on the odd frames, when the mouth
        // opens.
        p.head = {p.shoulder.x() + b.chestRadiusX * 0.6 + r * 0.7, r * 0.95 + (i % 2) * 1.2};
        p.headTilt = -32;
        p.headYaw = 55;
        p.eyeOpen = 0.5;
        p.mouthOpen = i % 2 ? 0.25 : 0;
        // The tail repeats every 3 frames and the chewing every 2; six frames hold a whole number
        // of both.
        p.tail = {QPointF{-0.35, 0.0}, QPointF{-0.6, 0.05}, QPointF{-0.8, 0.25 + 0.05 * (i % 3)}};
        return p;
    }));

    add(PetState::carry, clip("carry", 8, 10, true, [](const Build& b, int, double ph) {
        Pose p = walking(b, ph);
        // Added on top of the walk, so the head keeps its bob while being carried higher and
        // further forward.
        p.head.ry() += 3;
        p.head.rx() += 2;
        p.headTilt = 8;
        p.headYaw = 65;
        p.tail = {QPointF{-0.3, 0.15}, QPointF{-0.5, 0.6}, QPointF{-0.35, 0.95}};
        return p;
    }));

    add(PetState::trick, clip(
                             "trick", 12, 10, false,
                             [](const Build& b, int i, double) {
                                 // Three frames up, six held, three down. The last frame has a
                                 // rise of 0 and is the standing pose again.
                                 const double rise = i < 3 ? ease((i + 1) / 3.0) : (i < 9 ? 1.0 : 1 - ease((i - 8) / 3.0));
                                 Pose up = upright(b);
                                 if (i >= 3 && i < 9) {
                                     // This local value hides the wave function within the block.
                                     // It flips between 1 and -1 each frame and moves the paw
                                     // between 0.55 and 0.95 of a leg length above the shoulder.
                                     const double wave = (i % 2) ? 1 : -1;
                                     // one paw waves high in front of the face
                                     up.frontNear.paw = up.shoulder + QPointF(b.frontLeg * (0.95 + 0.1 * wave), b.frontLeg * (0.75 + 0.2 * wave));
                                     up.frontNear.fold = 1;
                                     up.legsInFront = true;
                                     up.smile = true;
                                     up.eyeOpen = 0;
                                     up.mouthOpen = 0.35;
                                 }
                                 // While the pose is held, rise is 1 and the blend returns the
                                 // upright pose unchanged, along with its flags. The clip is 150
                                 // high to make room for it.
                                 return mix(standing(b), up, rise);
                             },
                             150));

    {
        ClipArt jump = clip(
            "jump", 6, 12, false,
            [](const Build& b, int i, double) {
                Pose p = standing(b);
                // Each frame is a key pose of its own with no blending between them: crouch, push
                // off, stretch, tuck, then reach down.
                switch (i) {
                    case 0:
                        p = crouching(b);
                        p.earBack = 0.2;
                        break;
                    case 1: {
                        // The body is rebuilt from the hip up and forward, while the hind paws
                        // stay on or near the ground behind it. This frame alone does not use
                        // raiseAll.
                        p.hip = {-b.torso * 0.5, b.hindLeg * 0.75};
                        p.shoulder = p.hip + QPointF(b.torso * 0.82, b.torso * 0.5);
                        p.head = p.shoulder + QPointF(b.chestRadiusX * 0.6 + b.headRadius * 0.6, b.headRadius * 0.7);
                        p.headTilt = 15;
                        p.hindNear.paw = {p.hip.x() - b.hindLeg * 0.7, 0};
                        p.hindFar.paw = {p.hip.x() - b.hindLeg * 0.6, 2};
                        p.frontNear.paw = p.shoulder + QPointF(b.frontLeg * 0.75, -b.frontLeg * 0.1);
                        p.frontFar.paw = p.shoulder + QPointF(b.frontLeg * 0.6, -b.frontLeg * 0.25);
                        p.frontNear.lift = p.frontFar.lift = 0.5;
                        p.tail = {QPointF{-0.4, -0.1}, QPointF{-0.7, -0.15}, QPointF{-0.95, -0.05}};
                        break;
                    }
                    case 2: {
                        // The lift comes first, because the paws below are placed from the raised
                        // hip and shoulder and would otherwise stay behind.
                        raiseAll(p, 8);
                        p.hip.ry() += 2;
                        p.hindNear.paw = {p.hip.x() - b.hindLeg * 0.85, p.hip.y() - b.hindLeg * 0.5};
                        p.hindFar.paw = {p.hip.x() - b.hindLeg * 0.75, p.hip.y() - b.hindLeg * 0.6};
                        p.frontNear.paw = p.shoulder + QPointF(b.frontLeg * 0.85, -b.frontLeg * 0.35);
                        p.frontFar.paw = p.shoulder + QPointF(b.frontLeg * 0.7, -b.frontLeg * 0.45);
                        p.hindNear.lift = p.hindFar.lift = 0.3;
                        p.tail = {QPointF{-0.4, 0.05}, QPointF{-0.75, 0.1}, QPointF{-1.0, 0.2}};
                        break;
                    }
                    case 3: {
                        raiseAll(p, 10);
                        // The paws are drawn in to little more than half a leg from the body,
                        // which shows the tuck at the top of the leap.
                        p.hindNear.paw = {p.hip.x() + 8, p.hip.y() - b.hindLeg * 0.55};
                        p.hindFar.paw = {p.hip.x() + 4, p.hip.y() - b.hindLeg * 0.6};
                        p.frontNear.paw = {p.shoulder.x() + 2, p.shoulder.y() - b.frontLeg * 0.6};
                        p.frontFar.paw = {p.shoulder.x() - 2, p.shoulder.y() - b.frontLeg * 0.65};
                        for (Limb* l : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) l->lift = 0.7;
                        p.tail = {QPointF{-0.35, 0.15}, QPointF{-0.7, 0.3}, QPointF{-0.95, 0.35}};
                        break;
                    }
                    default: {
                        // Frames 4 and 5 share one pose and differ only in height, 7 and then 5,
                        // so the figure is coming down. The raised hip and lowered shoulder tip it
                        // forward with the front paws reaching for the ground.
                        raiseAll(p, i == 4 ? 7 : 5);
                        p.hip.ry() += 5;
                        p.shoulder.ry() -= 2;
                        p.head.ry() -= 1;
                        p.headTilt = -10;
                        p.frontNear.paw = {p.shoulder.x() + b.frontLeg * 0.5, p.shoulder.y() - b.frontLeg * 0.95};
                        p.frontFar.paw = {p.shoulder.x() + b.frontLeg * 0.35, p.shoulder.y() - b.frontLeg * 0.95};
                        p.hindNear.paw = {p.hip.x() - b.hindLeg * 0.4, p.hip.y() - b.hindLeg * 0.7};
                        p.hindFar.paw = {p.hip.x() - b.hindLeg * 0.3, p.hip.y() - b.hindLeg * 0.75};
                        p.tail = {QPointF{-0.3, 0.3}, QPointF{-0.6, 0.55}, QPointF{-0.85, 0.7}};
                        break;
                    }
                }
                // Applied after the switch, so it also replaces the yaw that the crouch brought
                // along.
                p.headYaw = 60;
                return p;
            },
            130);
        add(PetState::jump, jump);
    }

    add(PetState::fall, clip(
                            "fall", 4, 10, true,
                            [](const Build& b, int i, double ph) {
                                Pose p = standing(b);
                                // The body is lifted before the paws are set, since they hang from
                                // the hip and shoulder.
                                raiseAll(p, 6);
                                // With 4 frames the wave takes the values 0, 1, 0, -1. Near and
                                // far paws use opposite signs, so the legs paddle against each
                                // other.
                                const double flail = wave(ph);
                                p.frontNear.paw = p.shoulder + QPointF(b.frontLeg * (0.55 + 0.1 * flail), -b.frontLeg * 0.75);
                                p.frontFar.paw = p.shoulder + QPointF(b.frontLeg * (0.35 - 0.1 * flail), -b.frontLeg * 0.8);
                                p.hindNear.paw = p.hip + QPointF(-b.hindLeg * (0.5 - 0.1 * flail), -b.hindLeg * 0.75);
                                p.hindFar.paw = p.hip + QPointF(-b.hindLeg * (0.3 + 0.1 * flail), -b.hindLeg * 0.8);
                                for (Limb* l : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) l->lift = 0.2;
                                p.earBack = 0.7;
                                p.eyeOpen = 1.2;
                                p.mouthOpen = i % 2 ? 0.4 : 0.2;
                                p.headYaw = 20;
                                p.puff = 0.4;
                                p.tail = {QPointF{-0.2, 0.3}, QPointF{-0.3, 0.65}, QPointF{-0.2 + 0.1 * flail, 0.95}};
                                return p;
                            },
                            120));

    add(PetState::stalk, clip("stalk", 8, 6, true, [](const Build& b, int, double ph) {
        // Only the paws of this walk are kept, with strides at 0.6 of normal; hip, shoulder and
        // head are replaced from the crouch. The two fit together because crouching changes the
        // height of hip and shoulder but not their x.
        Pose p = walking(b, ph, 0.6);
        const Pose low = crouching(b);
        p.hip = low.hip + QPointF(0, 0.5 * wave(ph, 0.25));
        p.shoulder = low.shoulder;
        p.head = low.head + QPointF(1.5 * wave(ph), 0);
        p.headYaw = 60;
        p.eyeOpen = 1.1;
        // Scaling flattens the steps and leaves a paw that is on the ground at 0. Subtracting a
        // fixed amount would push it below.
        for (Limb* l : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) l->paw.ry() *= 0.6;
        p.tail = {QPointF{-0.4, -0.02}, QPointF{-0.7, 0.0}, QPointF{-0.95, 0.04 + 0.06 * wave(ph * 2)}};
        return p;
    }));

    add(PetState::held, clip(
                            "held", 6, 6, true,
                            [](const Build& b, int, double ph) {
                                Pose p;
                                const double r = b.headRadius;
                                const double swing = 2.5 * wave(ph);
                                // The body hangs free, so its height is set by the tail: the hip
                                // is high enough for the tail, which later drops about 0.85 of its
                                // length, to fit below.
                                p.hip = {swing * 0.6, b.tailLength * 0.9 + 6};
                                // The sway grows downwards as on a pendulum: the shoulder moves by
                                // 0.3 of the swing, the hip by 0.6 and the hind paws by 1.6.
                                p.shoulder = p.hip + QPointF(-swing * 0.3, b.torso * 0.78);
                                p.head = p.shoulder + QPointF(2, b.chestRadiusY * 0.6 + r * 0.8);
                                p.headYaw = 0;
                                p.legsInFront = true;
                                p.earBack = 0.45;
                                p.eyeOpen = 1.15;
                                // the front paws stick out a little, the hind legs dangle
                                p.frontNear.paw = p.shoulder + QPointF(b.chestRadiusY + 5 + swing * 0.4, -b.frontLeg * 0.72);
                                // The body is vertical here, so its vertical radius serves as the
                                // distance from spine to belly. That is why chestRadiusY and
                                // haunchRadiusY are used for x offsets.
                                p.frontFar.paw = p.shoulder + QPointF(b.chestRadiusY - 1 + swing * 0.4, -b.frontLeg * 0.66);
                                p.hindNear.paw = p.hip + QPointF(b.haunchRadiusY * 0.75 + swing, -b.hindLeg * 0.9);
                                p.hindFar.paw = p.hip + QPointF(b.haunchRadiusY * 0.2 + swing, -b.hindLeg * 0.85);
                                for (Limb* l : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) {
                                    l->lift = 0.25;
                                    l->bend = 1;
                                }
                                const QPointF root = tailRoot(b, p);
                                // The root depends on the swinging hip, so this has to follow the
                                // body placement. The points are then offset against the swing,
                                // which makes the tail trail.
                                setTail(b, p, root + QPointF(-3, -10), root + QPointF(2 - swing, -25),
                                        root + QPointF(6 - swing * 2, -b.tailLength * 0.85));
                                return p;
                            },
                            150));

    add(PetState::petted, clip("petted", 6, 4, true, [](const Build& b, int, double ph) {
        Pose p = loaf(b);
        p.eyeOpen = 0;
        p.smile = true;
        p.earBack = 0.25;
        // The tilt moves between 4 and 12, so the head leans to the same side throughout while it
        // rocks.
        p.headTilt = 8 + 4 * wave(ph);
        p.headYaw = 15;
        p.tail[2].ry() += 0.1 * std::max(0.0, wave(ph));
        return p;
    }));

    add(PetState::swat, clip("swat", 8, 10, true, [](const Build& b, int i, double) {
        Pose p = sitting(b);
        // One strike per loop: out over two frames, back over three, then three frames at rest
        // before the next.
        static constexpr double reach[] = {0, 0.4, 1, 0.8, 0.3, 0, 0, 0};
        const double t = reach[i];
        // At 0 the paw is exactly where the sitting pose put it, and at 1 it is nearly a full leg
        // ahead, just above shoulder height.
        p.frontNear.paw = lerp(p.frontNear.paw, p.shoulder + QPointF(b.frontLeg * 0.95, b.frontLeg * 0.1), t);
        // The layer changes only while the paw is out, so the resting frames look like plain
        // sitting.
        p.legsInFront = t > 0;
        p.frontNear.lift = t;
        p.headYaw = 55;
        p.earBack = 0.3 * t;
        p.eyeOpen = 1.1;
        return p;
    }));

    add(PetState::paw, clip(
                           "paw", 8, 8, true,
                           [](const Build& b, int i, double) {
                               Pose p = upright(b, 2);
                               p.legsInFront = true;
                               const double r = b.headRadius;
                               // True on frames 1 and 5, once in each half of the loop.
                               const double tap = (i % 4 == 1) ? 1 : 0;
                               // The first tap raises the near paw from 0.9 to 1.5 head radii
                               // above the head's centre, and the second raises the far paw from
                               // 0.6 to 1.2. The i < 4 and i >= 4 tests decide whose turn it is.
                               p.frontNear.paw = p.head + QPointF(r * 1.2 + tap * 3, r * (0.9 + (i < 4 ? tap : 0) * 0.6));
                               p.frontFar.paw = p.head + QPointF(r * 1.0 + (1 - tap) * 2, r * (0.6 + (i >= 4 ? tap : 0) * 0.6));
                               p.headTilt = 22;
                               p.headYaw = 55;
                               return p;
                           },
                           150));

    // Sitting up, one paw raised high and forward, then brought down in front:
    // a pat on piano keys or at a fish, and, with a friend facing it, a high five.
    add(PetState::pat, clip("pat", 6, 10, true, [](const Build& b, int i, double) {
        Pose p = sitting(b);
        static constexpr double up[] = {0, 0.55, 1, 1, 0.6, 0.15};
        // The resting point is a little ahead of the sitting paw, so the paw comes down in front
        // of the body and not back under it.
        const QPointF rest = p.frontNear.paw + QPointF(b.frontLeg * 0.15, 0);
        // Reaching out ahead at head height, where a friend's paw would be.
        const QPointF high = p.shoulder + QPointF(b.frontLeg * 0.8, b.frontLeg * 0.6);
        // The table is a share of the way from rest to high: 0.55 is just past half way, and 1 is
        // held for two frames. Lift and tilt use the same share, so they peak together.
        p.frontNear.paw = rest + (high - rest) * up[i];
        p.frontNear.lift = 0.6 * up[i];
        p.legsInFront = true;
        p.headYaw = 55;
        p.headTilt = 10 * up[i];
        p.eyeOpen = 1.1;
        return p;
    }));

    {
        ClipArt climb = clip(
            "climb", 6, 8, true,
            [](const Build& b, int i, double ph) {
                Pose p;
                const double r = b.headRadius;
                // One wave drives all four legs. The near front and far hind paws go up while the
                // other two go down, and the signs swap in the second half, giving a diagonal
                // climbing gait.
                const double step = wave(ph);
                // The hip is placed high enough for the tail to hang below it, and the clip is 200
                // high to hold the upright body above.
                p.hip = {-2, b.tailLength * 0.75 + 8 + 1.5 * step};
                p.shoulder = p.hip + QPointF(2, b.torso * 0.95);
                p.head = p.shoulder + QPointF(3, b.chestRadiusY * 0.5 + r * 0.9);
                p.headYaw = 8;
                p.legsInFront = true;
                p.headTilt = 6;
                p.earBack = 0.15;
                // spread like a climber on a wall: right legs in front, left
                // legs reaching out from behind the body
                p.frontNear.paw = p.shoulder + QPointF(b.chestRadiusY + 6, 10 + 7 * step);
                p.frontFar.paw = p.shoulder + QPointF(-b.chestRadiusY - 6, 10 - 7 * step);
                p.hindNear.paw = p.hip + QPointF(b.haunchRadiusY + 4, -12 - 6 * step);
                p.hindFar.paw = p.hip + QPointF(-b.haunchRadiusY - 4, -12 + 6 * step);
                for (Limb* l : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) l->lift = 0.5;
                const QPointF root = tailRoot(b, p);
                // The tail is set from the finished hip. Its middle and tip share one phase, with
                // the tip swinging twice as far.
                setTail(b, p, root + QPointF(-2, -12), root + QPointF(3 * wave(ph, 0.3), -26),
                        root + QPointF(-4 + 6 * wave(ph, 0.3), -b.tailLength * 0.85));
                (void)i;
                return p;
            },
            200);
        add(PetState::climb, climb);
    }

    add(PetState::knead, clip("knead", 8, 8, true, [](const Build& b, int i, double) {
        Pose p = standing(b);
        // Only the shoulder is lowered; the head is then placed from it, while the hip stays at
        // standing height.
        p.shoulder.ry() -= 5;
        p.head = p.shoulder + QPointF(b.chestRadiusX * 0.55 + b.headRadius * 0.55, b.chestRadiusY * 0.6 + b.headRadius * 0.45);
        p.eyeOpen = 0;
        p.smile = true;
        p.headYaw = 20;
        // Whole-number division by 2 holds a side for two frames: the near paw on 0 and 1, the far
        // paw on 2 and 3, and the same again. Each paw presses twice per loop.
        const bool left = (i / 2) % 2 == 0;
        const double up = (i % 2 == 0) ? 1.0 : 0.4;
        // A reference into the pose, so the changes below reach the chosen leg; a copy would lose
        // them.
        Limb& lifted = left ? p.frontNear : p.frontFar;
        lifted.paw.ry() += 6 * up;
        lifted.lift = 0.6 * up;
        p.tail = {QPointF{-0.25, 0.2}, QPointF{-0.4, 0.6}, QPointF{-0.25, 0.95}};
        return p;
    }));

    add(PetState::wiggle, clip("wiggle", 6, 12, true, [](const Build& b, int, double ph) {
        Pose p = crouching(b);
        // The rump is lifted out of the crouch while the chest stays low. The sideways sway is a
        // quarter cycle ahead of the bob, so the hip moves round a small loop.
        p.hip.ry() += 5 + 1.2 * wave(ph);
        p.hip.rx() += 1.5 * wave(ph, 0.25);
        p.eyeOpen = 1.2;
        p.gaze = 0.3;
        p.tail = {QPointF{-0.4, 0.02}, QPointF{-0.7, 0.05 + 0.08 * wave(ph)}, QPointF{-0.95, 0.1 + 0.15 * wave(ph, 0.2)}};
        return p;
    }));

    add(PetState::bellyUp, clip("bellyUp", 6, 5, true, [](const Build& b, int, double ph) {
        Pose p = onBack(b);
        // The front paws are half a cycle apart, so one rises as the other sinks.
        p.frontNear.paw.ry() += 3 * wave(ph);
        p.frontFar.paw.ry() += 3 * wave(ph, 0.5);
        p.hindNear.paw.rx() += 2 * wave(ph, 0.25);
        // Added to the tilt of 18 from the base pose, giving a range from 14 to 22.
        p.headTilt += 4 * wave(ph);
        return p;
    }));

    add(PetState::yawn, clip("yawn", 10, 8, false, [](const Build& b, int i, double) {
        Pose p = sitting(b);
        // The mouth opening for each of the 10 frames. Tilt and ears scale with it, and because it
        // starts and ends at 0 the clip begins and finishes on the sitting pose.
        static constexpr double open[] = {0, 0.2, 0.55, 0.9, 1, 1, 0.9, 0.5, 0.15, 0};
        p.mouthOpen = open[i];
        p.headTilt = 22 * open[i];
        // The eyes narrow as the mouth opens and shut above 0.5. An opening of 0.2 leaves them at
        // 0.8, and the 0.5 on frame 7 counts as not above, so they are half open again.
        p.eyeOpen = open[i] > 0.5 ? 0 : 1 - open[i];
        p.earBack = 0.4 * open[i];
        return p;
    }));

    add(PetState::rub, clip("rub", 8, 8, true, [](const Build& b, int, double ph) {
        Pose p = standing(b);
        const double push = wave(ph);
        // The body sways over planted paws, 2.5 to each side.
        moveBody(p, {2.5 * push, 0});
        // Placed from the shifted shoulder, so the head still takes part in the sway.
        p.head = p.shoulder + QPointF(b.chestRadiusX * 0.6 + b.headRadius * 0.7, b.chestRadiusY * 0.45 + b.headRadius * 0.25);
        p.headTilt = -20 + 8 * push;
        p.headYaw = 40;
        p.eyeOpen = 0;
        p.smile = true;
        p.tail = {QPointF{-0.15, 0.35}, QPointF{-0.2, 0.8}, QPointF{-0.05, 0.95}};
        return p;
    }));

    {
        ClipArt perch = clip("perch", 6, 4, true, [](const Build& b, int, double ph) {
            Pose p = loaf(b);
            p.eyeOpen = 0.6;
            p.headYaw = 35;
            const QPointF root = tailRoot(b, p);
            p.tailInFront = true;
            // This replaces the tail that the loaf wraps round its front, letting it hang from the
            // root with only the tip swinging.
            setTail(b, p, root + QPointF(-4, -3), root + QPointF(-2, -18),
                    root + QPointF(-1 + 4 * wave(ph), -b.tailLength * 0.75));
            return p;
        });
        perch.height = 140;
        // The hanging tail can reach below the surface the figure lies on, so 36 rows are kept
        // under the ground line instead of the usual 3, within a taller frame.
        perch.baseline = 36;
        add(PetState::perch, perch);
    }

    {
        ClipArt peek = clip("peek", 10, 8, false, [](const Build& b, int i, double) {
            Pose p = sitting(b);
            // the paws stay hooked over the ledge while the head bobs up and
            // down behind it
            static constexpr double rise[] = {0.55, 0.75, 0.9, 1, 1, 1, 1, 0.9, 0.72, 0.55};
            // The drop is a share of the head's full height, taken as its centre plus 1.7 radii.
            // With the centre at 40 and a radius of 12, a rise of 0.55 gives 0.45 × 60.4, about
            // 27.
            const double sink = (1 - rise[i]) * (p.head.y() + b.headRadius * 1.7);
            // The further 0.8 of the chest radius applies on every frame, so the body stays partly
            // below the ledge even at full rise.
            moveBody(p, {0, -sink - b.chestRadiusY * 0.8});
            // The paws are given fixed heights after the body has moved and do not bob with it.
            // They can use the head's x because the move was purely vertical.
            p.frontNear.paw = {p.head.x() + b.headRadius * 0.5, pawRy(b) * 1.6};
            p.frontFar.paw = {p.head.x() - b.headRadius * 0.6, pawRy(b) * 1.6};
            p.frontNear.lift = p.frontFar.lift = 0.1;
            p.headYaw = 0;
            // The eyes go one way on frame 4 and the other on frame 5, both within the frames at
            // full rise.
            p.gaze = (i == 4) ? -0.9 : (i == 5 ? 0.9 : 0);
            p.eyeOpen = 1.1;
            // The points lie below the root, which keeps the tail down behind the ledge.
            p.tail = {QPointF{-0.1, -0.3}, QPointF{-0.2, -0.5}, QPointF{-0.2, -0.7}};
            return p;
        });
        // Whatever sinks below the ground line must not be painted, or the lowered body would show
        // under the ledge.
        peek.clipBelowGround = true;
        add(PetState::peek, peek);
    }

    add(PetState::startle, clip(
                               "startle", 8, 12, false,
                               [](const Build& b, int i, double) {
                                   Pose p = standing(b);
                                   static constexpr double hop[] = {0, 6, 10, 8, 3, 0, 0, 0};
                                   // The first frame has 0.4 of the arch, so the back comes up in
                                   // two steps. It then stays at full arch to the end; this clip
                                   // does not return to standing.
                                   const double arch = i == 0 ? 0.4 : 1.0;
                                   // Hip and shoulder move towards each other by 11 in total while
                                   // both rise, which bunches the body.
                                   p.hip.rx() += 6 * arch;
                                   p.shoulder.rx() -= 5 * arch;
                                   p.hip.ry() += 7 * arch;
                                   p.shoulder.ry() += 5 * arch;
                                   p.head = p.shoulder + QPointF(b.chestRadiusX * 0.6 + b.headRadius * 0.6, b.chestRadiusY * 0.3 + b.headRadius * 0.2);
                                   // Runs after the head has been placed, so the hop carries the
                                   // head along with body and paws.
                                   raiseAll(p, hop[i]);
                                   p.puff = arch;
                                   p.arch = 0.55 * arch;
                                   // Comparing addresses tells front legs from hind ones: the
                                   // front pair moves back by 3 and the hind pair forward by 3,
                                   // drawing the feet together under the arch.
                                   for (Limb* l : {&p.frontNear, &p.frontFar, &p.hindNear, &p.hindFar}) l->paw.rx() += (l == &p.frontNear || l == &p.frontFar) ? -3 : 3;
                                   p.earBack = 1;
                                   p.eyeOpen = 1.25;
                                   p.mouthOpen = i >= 2 && i <= 6 ? 0.7 : 0.2;
                                   p.headYaw = 25;
                                   p.tail = {QPointF{-0.05, 0.3}, QPointF{-0.1, 0.65}, QPointF{-0.05, 1.0}};
                                   return p;
                               },
                               130));

    add(PetState::sniff, clip("sniff", 6, 6, true, [](const Build& b, int i, double ph) {
        // The floor allows only two leg positions, phase 0.10 for the first three frames and 0.18
        // for the rest, so the animal shuffles a little while it sniffs.
        Pose p = walking(b, 0.1 + 0.08 * std::floor(ph * 2), 0.4);
        const double r = b.headRadius;
        // The height is measured from the ground and not from the shoulder, to keep the nose low
        // on any leg length.
        p.head = {p.shoulder.x() + b.chestRadiusX * 0.7 + r * 0.9, r * 1.2 + (i % 2) * 1.0};
        p.headTilt = -22 + (i % 2) * 5;
        p.headYaw = 60;
        p.eyeOpen = 0.8;
        p.tail = {QPointF{-0.35, 0.1}, QPointF{-0.6, 0.4}, QPointF{-0.55, 0.75}};
        return p;
    }));

    add(PetState::standwash, clip("standwash", 8, 8, true, [](const Build& b, int i, double) {
        Pose p = sitting(b);
        const double r = b.headRadius;
        // The head is placed behind the shoulder, and together with the negative yaw this turns it
        // back over the body. The small lift alternates with the tongue.
        p.head = p.shoulder + QPointF(-r * 0.6, b.chestRadiusY * 0.55 + r * 0.2 + (i % 2) * 1.2);
        p.headYaw = -50;
        p.headTilt = 14;
        p.eyeOpen = 0;
        p.tongue = i % 2 == 0;
        return p;
    }));

    add(PetState::lick, clip("lick", 6, 8, true, [](const Build& b, int i, double) {
        Pose p = sitting(b);
        const double r = b.headRadius;
        p.shoulder.rx() += 3;
        // Placed after the shoulder has moved forward, so the head reaches out by both amounts.
        p.head = p.shoulder + QPointF(r * 0.9, b.chestRadiusY * 0.8 + r * 0.45 + (i % 2) * 1.5);
        p.headTilt = -10 + (i % 2) * 8;
        p.headYaw = 65;
        p.eyeOpen = 0;
        p.smile = true;
        // The tongue is out for two frames and in for one while the head nods every second frame.
        // Both patterns fit the 6 frames.
        p.tongue = i % 3 != 2;
        return p;
    }));

    add(PetState::lean, clip("lean", 6, 4, true, [](const Build& b, int, double ph) {
        Pose p = sitting(b);
        // The paws stay put while the shoulder and the head placed from it move forward, so the
        // weight visibly shifts over the front legs.
        p.shoulder.rx() += 6;
        p.head = p.shoulder + QPointF(b.headRadius * 0.9, b.chestRadiusY * 0.7 + b.headRadius * 0.35);
        p.headTilt = -16 + 2 * wave(ph);
        p.headYaw = 45;
        p.eyeOpen = 0;
        p.smile = true;
        p.earBack = 0.2;
        return p;
    }));

    add(PetState::kiss, clip("kiss", 6, 6, true, [](const Build& b, int i, double) {
        Pose p = standing(b);
        // The head moves 2 further forward on frames 1 and 4, giving two small pecks per loop.
        p.head += QPointF(5 + (i % 3 == 1 ? 2 : 0), 1);
        p.headTilt = 6;
        p.headYaw = 70;
        p.eyeOpen = 0;
        p.smile = true;
        p.tail = {QPointF{-0.2, 0.3}, QPointF{-0.3, 0.75}, QPointF{-0.12, 0.95}};
        return p;
    }));

    add(PetState::cuddle, clip("cuddle", 6, 3, true, [](const Build& b, int, double ph) {
        Pose p = curled(b);
        p.smile = true;
        p.headTilt = -4;
        p.headYaw = 8;
        // The near paw is moved forward under the head, and the far one stays tucked as in the
        // sleeping pose.
        p.frontNear.paw = {p.head.x() + 2, 0};
        p.frontNear.fold = 0.6;
        p.puff = 0.06 * (1 + wave(ph));
        return p;
    }));

    return list;
}

// The pose a clip of a state settles on, for the lead-ins into and out of it.
Pose landing(const Build& b, int i) {
    // The squash fades over 4 frames. The first lowers the hip by 5 and the shoulder and head by
    // 7, the last by 0.5 and 0.7. The paws stay on the ground, so the legs take up the change.
    static constexpr double squash[] = {1, 0.7, 0.35, 0.1};
    Pose p = standing(b);
    p.hip.ry() -= 5 * squash[i];
    p.shoulder.ry() -= 7 * squash[i];
    p.head.ry() -= 7 * squash[i];
    p.earBack = 0.3 * squash[i];
    return p;
}

Pose turning(const Build& b, int i) {
    static constexpr double yaws[] = {-55, 0, 55};
    // The signed share of the body length seen from the side. With a torso of 40, frame 0 has the
    // hip at 9 and the shoulder at -9, and frame 2 has them the other way round.
    static constexpr double spans[] = {-0.45, 0.12, 0.45};
    Pose p = standing(b);
    const double yaw = yaws[i], span = spans[i];
    const double mid = (p.hip.y() + p.shoulder.y()) / 2;
    p.hip = {-b.torso / 2 * span, mid};
    p.shoulder = {b.torso / 2 * span, mid + 1};
    // Seen nearly end-on, the hip gets a fixed place slightly behind the shoulder instead of one
    // scaled by the small span.
    if (i == 1) p.hip = {-3, mid};
    // A yaw of 0 counts as facing forward, so the middle frame already places head, paws and tail
    // for the new direction.
    const double forward = yaw >= 0 ? 1 : -1;
    p.head = p.shoulder + QPointF(forward * b.chestRadiusX * 0.3 * std::abs(span) * 2, b.chestRadiusY * 0.8 + b.headRadius * 0.6);
    p.headYaw = yaw;
    const double front = p.shoulder.x() + forward * 4, back = p.hip.x() - forward * 2;
    // The paws spread to both sides of hip and shoulder, because all four legs have to show while
    // the body is foreshortened.
    p.frontNear.paw = {front + 6, 0};
    p.frontFar.paw = {front - 6, 0};
    p.hindNear.paw = {back + 7, 0};
    p.hindFar.paw = {back - 7, 0};
    p.tail = {QPointF{-0.25 * forward, 0.2}, QPointF{-0.45 * forward, 0.55}, QPointF{-0.35 * forward, 0.9}};
    return p;
}

}  // namespace

Repertoire repertoire() {
    Repertoire rep;
    rep.states = states();
    auto stand = [](const Build& b) { return standing(b); };
    auto sit = [](const Build& b) { return sitting(b); };
    auto lie = [](const Build& b) { return loaf(b); };
    // Phase 0 is the walk's first frame, so the blend into walking ends exactly where that clip
    // begins.
    auto stride = [](const Build& b) { return walking(b, 0); };
    // Each pair of states has a clip per direction, built from the same two poses in swapped
    // order.
    rep.transitions.push_back({{PetState::idle}, {PetState::sit}, blend("idle-to-sit", 4, 12, stand, sit)});
    rep.transitions.push_back({{PetState::sit}, {PetState::idle}, blend("sit-to-idle", 4, 12, sit, stand)});
    rep.transitions.push_back({{PetState::idle}, {PetState::walk}, blend("idle-to-walk", 3, 12, stand, stride)});
    rep.transitions.push_back({{PetState::walk}, {PetState::idle}, blend("walk-to-idle", 3, 12, stride, stand)});
    rep.transitions.push_back({{PetState::sit}, {PetState::lie}, blend("sit-to-lie", 4, 10, sit, lie)});
    rep.transitions.push_back({{PetState::lie}, {PetState::sit}, blend("lie-to-sit", 4, 10, lie, sit)});
    // One short landing serves each pairing of the two airborne states with the five that may
    // follow. It does not blend from the last air pose but starts at the deepest squash.
    rep.transitions.push_back({{PetState::jump, PetState::fall},
                               {PetState::idle, PetState::walk, PetState::sit, PetState::run, PetState::stalk},
                               clip("landing", 4, 16, false, [](const Build& b, int i, double) { return landing(b, i); })});
    // These four states share one turn clip, which always starts from and returns to a standing
    // build, whatever the state.
    rep.turnStates = {PetState::idle, PetState::walk, PetState::sit, PetState::run};
    rep.turn = clip("turn", 3, 12, false, [](const Build& b, int i, double) { return turning(b, i); });
    return rep;
}

}  // namespace pelto::packgen
