#pragma once

#include <QColor>
#include <QPointF>

#include <array>
#include <vector>

#include "core/packs/rgb.hpp"

class QPainter;

namespace pelto::packgen {

enum class Animal { cat, dog };
enum class Coat { plain, tabby, points, tuxedo, spotted };

// The proportions of one breed, in frame pixels of a smooth pack. Poses are
// written for the common cat and stretched by these numbers, so a siamese is
// leggier and a tuxedo rounder without poses of their own.
struct Build {
    Animal animal = Animal::cat;
    double torso = 44;        // hip to shoulder, standing
    double chestRadiusX = 17, chestRadiusY = 17;
    double haunchRadiusX = 19, haunchRadiusY = 18;
    double frontLeg = 33, hindLeg = 36;
    double legWidth = 10;
    double headRadius = 15;
    double earSize = 1.0;     // relative ear height
    double earWidth = 1.0;    // relative ear base
    double muzzle = 1.0;      // relative muzzle length (a dog's is long)
    double tailLength = 50;
    double tailWidth = 7, tailTipWidth = 4.5;
    double neckWidth = 1.0;
    double eyeSize = 1.0;
    bool fineDetail = true;   // whiskers and the thigh's line, too fine for pixel art
    double faceTurnLimit = 90;  // degrees; a tiny face reads only when it looks out
};

// The fixed (never recoloured) colours of a pack and the roles its fur ramp
// plays. Every fur colour is primary.mixed(secondary, t) for some t in 0...1, so
// a pixel's luminance tells the recolouring where it sits on the ramp.
struct Look {
    RGB primary, secondary;
    Coat coat = Coat::plain;
    RGB outline{0x2B, 0x1D, 0x19};
    RGB iris{0x9C, 0xC4, 0x3E};
    RGB pupil{0x14, 0x10, 0x0E};
    RGB glint{0xFF, 0xFF, 0xFF};
    RGB nose{0xD8, 0x84, 0x88};
    RGB innerEar{0xE9, 0xA9, 0xA8};
    RGB mouth{0x7A, 0x2C, 0x36};
    RGB tongue{0xEE, 0x84, 0x90};
    double bodyT = 0.2, backT = 0.45, bellyT = 0.0, farT = 0.55, patternT = 0.95;
    double outlineWidth = 1.6;
    // Markings in body space: u runs from the hip (0) to the shoulder (1), v from
    // the belly (-1) to the spine (1); the size is in frame pixels.
    struct Mark {
        double u, v, size;
    };
    std::vector<Mark> marks;

    QColor fur(double t) const;
    static QColor colour(const RGB& rgb);
    // Every colour the figure paints exactly, for the manifest's fixedColors.
    std::vector<RGB> fixedColours() const;
};

struct Limb {
    QPointF paw;          // where the paw's sole rests, in figure space
    double lift = 0;      // 0 flat on the ground, 1 curled up (a paw in the air)
    double fold = 1;      // below 1 the limb is folded (lying down), its bones shortened
    double bend = 0;      // the side the middle joint points to: 0 as the body says, else -1 or 1
};

// One drawing of the animal, in figure space: x forward (the figure faces right),
// y up, the ground at y = 0, the frame's horizontal middle at x = 0.
struct Pose {
    QPointF hip{-23, 48}, shoulder{22, 48};
    QPointF head{43, 70};
    double headTilt = 0;      // degrees, positive lifts the nose
    double headYaw = 40;      // degrees: 0 looks at the viewer, 90 is profile
    double earBack = 0;       // 0 pricked, 1 flat
    double eyeOpen = 1;       // 0 shut
    bool smile = false;       // shut eyes curve up (content) rather than down (asleep)
    double gaze = 0;          // pupils shift, -1...1
    double mouthOpen = 0;     // 0...1
    bool tongue = false;
    double puff = 0;          // fur standing on end, 0...1
    double arch = 0;          // the back bowed up like a frightened cat's, 0...1
    bool bellyUp = false;     // lying on the back: legs leave the torso's top side
    bool headInFront = true;  // the head is drawn over the near legs
    bool tailInFront = false; // the tail wraps in front of the body
    bool legsInFront = false; // the near legs hang in front of the body (held, on its back)
    Limb frontNear, frontFar, hindNear, hindFar;
    // The tail's Bezier controls and tip, relative to its root, in tail lengths.
    std::array<QPointF, 3> tail{QPointF{-0.35, 0.05}, QPointF{-0.6, 0.35}, QPointF{-0.55, 0.8}};
};

// Where the tail leaves the body, so poses can lay the tail along the ground.
QPointF tailRoot(const Build& build, const Pose& pose);

// Paints the figure into a painter whose transform already maps figure space
// onto the frame (y up, units in frame pixels of the smooth build).
void drawFigure(QPainter& painter, const Build& build, const Look& look, const Pose& pose);

}  // namespace pelto::packgen
