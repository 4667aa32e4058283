#pragma once

#include <QPointF>

#include <cmath>

#include "tools/packgen/figure.hpp"

// The poses every clip starts from, and the small tools for bending them. Poses
// are written in the proportions of the build, so one pose serves every breed.
namespace pelto::packgen::kit {

constexpr double kTau = 2 * M_PI;

inline double wave(double phase, double offset = 0) { return std::sin(kTau * (phase + offset)); }
// 0 at t = 0 and 1 at t = 1, smooth at both ends.
double ease(double t);
// 0 → 1 → 0 over t in 0...1, smooth at both ends.
double hump(double t);
// The half height of a paw, where the sole meets the ground.
double pawRy(const Build& b);

Pose mix(const Pose& a, const Pose& b, double t);
// Lays the tail through points given in figure space.
void setTail(const Build& b, Pose& p, QPointF c1, QPointF c2, QPointF tip);
void moveBody(Pose& p, QPointF by);
// Moves the whole figure, paws included, up by dy.
void raiseAll(Pose& p, double dy);

Pose sitting(const Build& b);
// Lying on its belly with the paws tucked and the tail round the front.
Pose loaf(const Build& b);
// Asleep, curled into a ball with the tail over the nose.
Pose curled(const Build& b);
Pose onBack(const Build& b);
// Up on the hind legs, front paws free.
Pose upright(const Build& b, double lean = 0);
Pose crouching(const Build& b);

// One paw's place in a stepping cycle: on the ground for 60 % of it, sliding
// back, then lifted forward.
Limb stepping(double restX, double phase, double stride, double lift);
Pose walking(const Build& b, double phase, double strideScale = 1.0);
Pose galloping(const Build& b, double phase);

}  // namespace pelto::packgen::kit
