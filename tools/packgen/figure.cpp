/*
 * Paints one animal in one pose with a QPainter. Build gives the sizes, Look the colours and the
 * coat, Pose the joints and the drawing order. drawFigure sets up a short-lived Painter, which
 * derives the body's axis and spine side once and then draws the parts from back to front.
 * Coordinates have y pointing up, so the caller's transform has to provide that. Coat marks are
 * drawn larger than the part they lie on and are trimmed by a clip, which save and restore keep
 * from reaching the next part.
 */
#include "tools/packgen/figure.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "tools/packgen/shapes.hpp"

namespace pelto::packgen {

QColor Look::colour(const RGB& rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// Callers add offsets to a shade without checking the range: bodyT 0.9 plus 0.3 is 1.2, which the
// clamp turns into 1.
QColor Look::fur(double t) const { return colour(primary.mixed(secondary, std::clamp(t, 0.0, 1.0))); }

// The colours that are painted as they are. Primary and secondary are missing because fur() blends
// them into a range of shades.
std::vector<RGB> Look::fixedColours() const {
    return {outline, iris, pupil, glint, nose, innerEar, mouth, tongue};
}

namespace {

// Multiply to turn degrees into radians, divide to go back.
constexpr double kDegrees = M_PI / 180.0;

// The torso's own frame: along its axis from hip to shoulder, and across it
// toward the spine.
struct BodyFrame {
    // Hip and shoulder are points; axis and spine are directions of length one, to be scaled by
    // the radii and widths in Build.
    QPointF hip, shoulder, axis, spine;
    double angle;  // of the axis, degrees
    bool flipped;  // the spine lies on the right of the axis
    double bend;   // the side elbows and hocks point to
};

BodyFrame bodyFrame(const Pose& pose) {
    BodyFrame frame;
    frame.hip = pose.hip;
    frame.shoulder = pose.shoulder;
    frame.axis = unit(pose.shoulder - pose.hip);
    // A body that faces left keeps its spine on top; one on its back turns it down.
    const bool facingLeft = frame.axis.x() < -0.2;
    // The axis must lean left by more than 0.2, about 12 degrees past upright, to count as facing
    // left, so a sitting body with an upright axis keeps the right-facing rules. Facing left and
    // lying belly up cancel each other: either one alone flips the spine side, both together leave
    // it.
    frame.flipped = facingLeft != pose.bellyUp;
    frame.spine = perp(frame.axis) * (frame.flipped ? -1.0 : 1.0);
    // The default side is mirrored with the direction faced, and once more for a body on its back,
    // so knees keep folding the same way relative to the body.
    frame.bend = facingLeft ? 1.0 : -1.0;
    if (pose.bellyUp) frame.bend = -frame.bend;
    frame.angle = std::atan2(frame.axis.y(), frame.axis.x()) / kDegrees;
    return frame;
}

class Painter {
public:
    Painter(QPainter& painter, const Build& build, const Look& look, const Pose& pose)
        : p_(painter), b_(build), l_(look), pose_(pose), f_(bodyFrame(pose)) {}

    // Later parts cover earlier ones. The far legs come first in any pose; tail, near legs and
    // head go behind the torso unless their flag puts them in front. With all three flags set the
    // order is torso, near legs, tail, head.
    void draw() {
        drawLeg(pose_.frontFar, true, true);
        drawLeg(pose_.hindFar, false, true);
        if (!pose_.tailInFront) drawTail();
        if (!pose_.legsInFront) drawNearLegs();
        if (!pose_.headInFront) drawHead();
        drawTorso();
        if (pose_.legsInFront) drawNearLegs();
        if (pose_.tailInFront) drawTail();
        if (pose_.headInFront) drawHead();
    }

private:
    void drawNearLegs() {
        // Hind before front, so the front leg lies on top where the two cross.
        drawLeg(pose_.hindNear, false, false);
        drawLeg(pose_.frontNear, true, false);
    }

    QPen outlinePen(double scale = 1.0) const {
        return QPen(Look::colour(l_.outline), l_.outlineWidth * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }

    // Strokes the edge centred on the path, half inside and half outside. It suits a single closed
    // piece; on overlapping pieces it would also show the lines where they meet.
    void finish(const QPainterPath& path, double scale = 1.0) {
        p_.setBrush(Qt::NoBrush);
        p_.setPen(outlinePen(scale));
        p_.drawPath(path);
    }

    // A shape built of overlapping pieces: its outline is stroked first at twice
    // the width and the fill covers the inner half, so only the outer edge of
    // the whole shape stays outlined, with no costly merging of the pieces.
    void silhouette(const QPainterPath& path, const QBrush& brush) {
        // With an outline width of 2 the pen is 4 wide: 2 lie inside and vanish under the fill, 2
        // stay visible outside. Stroking after filling would bring the inner lines back.
        p_.setBrush(Qt::NoBrush);
        p_.setPen(outlinePen(2.0));
        p_.drawPath(path);
        fill(path, brush);
    }

    // Leaves the painter without a pen and with this brush, so code that strokes afterwards sets
    // its own pen.
    void fill(const QPainterPath& path, const QBrush& brush) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(brush);
        p_.drawPath(path);
    }

    // Fluffed-up fur widens the body by up to 18 percent when the pose's puff is 1.
    double puff() const { return 1.0 + 0.18 * pose_.puff; }

    // ---- legs ----

    struct LegShape {
        QPainterPath path;
        // Kept beside the outline so drawLeg can place the gradient and the coat marks along the
        // bones.
        QPointF root, joint, ankle;
    };

    // Solves the leg as two bones between a root on the torso and the ankle above the paw, then
    // wraps them in a tapered outline and adds the paw. The pose gives the paw's position; the
    // joint follows from the bone lengths.
    LegShape legShape(const Limb& limb, bool front) const {
        const double w = b_.legWidth;
        QPointF root = front ? f_.shoulder - f_.spine * (b_.chestRadiusY * 0.35) + f_.axis * (b_.chestRadiusX * 0.15)
                             : f_.hip - f_.spine * (b_.haunchRadiusY * 0.2) + f_.axis * (b_.haunchRadiusX * 0.1);
        const double pawRy = w * 0.36;
        const QPointF toRoot = unit(root - limb.paw);
        // The paw's centre is the target, so the ankle sits half a paw height from it, toward the
        // root.
        QPointF ankle = limb.paw + toRoot * pawRy;
        // A fold below 1 shortens both bones, as for a leg tucked under. A front leg of 40 with
        // fold 1 splits into 20.8 above the joint and 19.2 below.
        const double total = (front ? b_.frontLeg : b_.hindLeg) * limb.fold;
        const double upper = total * (front ? 0.52 : 0.56);
        const double lower = total - upper;
        // Pulls a target that is out of reach back along the same line, just short of full
        // stretch, so that root, joint and ankle still form a triangle. With a total of 40 and a
        // target 45 away the ankle ends up at 39.98.
        if (length(ankle - root) > total - 0.02) ankle = root + unit(ankle - root) * (total - 0.02);
        // A bend of 0 in the limb means the body's default side; other values override it.
        const QPointF joint = jointOf(root, ankle, upper, lower, limb.bend != 0 ? limb.bend : f_.bend);
        LegShape shape;
        shape.root = root;
        shape.joint = joint;
        shape.ankle = ankle;
        const double rootWidth = front ? w * 1.15 : w * 1.5;
        const double jointWidth = front ? w * 0.8 : w * 0.7;
        std::vector<QPointF> bones;
        std::vector<double> widths;
        // Seven points with t running from 0 to 2: k = 0 to 3 cover root to joint, k = 4 to 6
        // joint to ankle. The joint itself comes up once, at k = 3, so the chain has no doubled
        // point there.
        for (int k = 0; k <= 6; ++k) {
            const double t = k / 3.0;
            bones.push_back(k <= 3 ? lerp(root, joint, t) : lerp(joint, ankle, t - 1));
            widths.push_back(k <= 3 ? lerp(rootWidth, jointWidth, t) : lerp(jointWidth, w * 0.66, t - 1));
        }
        QPainterPath path = taperedChain(bones, widths);
        const double forward = f_.axis.x() >= 0 ? 1.0 : -1.0;
        // Lift turns a planted paw into a hanging one: at 0 it is long, level and pushed forward,
        // at 1 it is shorter, sits under the ankle and tips by 50 degrees.
        const double curl = std::clamp(limb.lift, 0.0, 1.0);
        const QPointF pawCentre = ankle + QPointF(forward * w * 0.18 * (1 - curl), -pawRy * 0.2);
        unite(path, ellipse(pawCentre, w * (0.56 - 0.14 * curl), pawRy, -forward * 50 * curl));
        shape.path = path;
        return shape;
    }

    void drawLeg(const Limb& limb, bool front, bool far) {
        const LegShape leg = legShape(limb, front);
        // The far legs have a base shade of their own, which sets them apart from the near ones.
        // On a points coat the leg runs into the pattern shade toward the paw; the other coats
        // shift by just 0.08.
        const double base = far ? l_.farT : l_.bodyT;
        QLinearGradient gradient(leg.root, leg.ankle);
        if (l_.coat == Coat::points) {
            gradient.setColorAt(0, l_.fur(base + 0.1));
            gradient.setColorAt(0.45, l_.fur(l_.patternT - 0.05));
            gradient.setColorAt(1, l_.fur(l_.patternT));
        } else {
            gradient.setColorAt(0, l_.fur(base));
            gradient.setColorAt(1, l_.fur(base + 0.08));
        }
        silhouette(leg.path, gradient);
        // The clip must end with this leg, otherwise it would cut off the parts drawn next.
        p_.save();
        p_.setClipPath(leg.path, Qt::IntersectClip);
        p_.setPen(Qt::NoPen);
        if (l_.coat == Coat::tabby) {
            for (double at : {0.5, 0.72, 0.9}) {
                // Maps one number onto two bones: 0.5 lands on the joint, 0.72 gives (0.72 - 0.6)
                // / 0.4 = 0.3 of the way from joint to ankle, and 0.9 gives 0.75.
                const QPointF c = at < 0.6 ? lerp(leg.root, leg.joint, 0.5 + at) : lerp(leg.joint, leg.ankle, (at - 0.6) / 0.4);
                const QPointF dir = perp(unit(leg.ankle - leg.joint));
                p_.setPen(QPen(l_.fur(l_.patternT), b_.legWidth * 0.26, Qt::SolidLine, Qt::RoundCap));
                // The stripe reaches a full leg width to either side, more than the leg covers, so
                // the clip gives it ends that follow the outline.
                p_.drawLine(c - dir * b_.legWidth, c + dir * b_.legWidth);
            }
        } else if (l_.coat == Coat::tuxedo && (!front || true)) {
            const double reach = front ? 0.55 : 0.4;
            // The sock is a disc around the ankle. With a lower leg of 20 and a leg width of 10 a
            // front sock has a radius of 0.55 * 20 + 2 = 13.
            const QPointF sock = lerp(leg.ankle, leg.joint, reach);
            p_.setBrush(l_.fur(far ? 0.85 : 1.0));
            p_.drawEllipse(leg.ankle, length(sock - leg.ankle) + b_.legWidth * 0.2, length(sock - leg.ankle) + b_.legWidth * 0.2);
        } else if (l_.coat == Coat::spotted) {
            p_.setBrush(l_.fur(l_.patternT));
            p_.drawEllipse(lerp(leg.root, leg.joint, 0.8), b_.legWidth * 0.22, b_.legWidth * 0.18);
            p_.drawEllipse(lerp(leg.joint, leg.ankle, 0.45), b_.legWidth * 0.2, b_.legWidth * 0.16);
        }
        p_.restore();
    }

    // ---- tail ----

    void drawTail() {
        const QPointF root = tailRoot(b_, pose_);
        const double L = b_.tailLength;
        // The pose stores the control points as multiples of the tail length, counted from the
        // root, so one pose fits tails of different lengths. With length 30, a last point of (-1,
        // 0.5) puts the tip 30 behind the root and 15 above it.
        const auto points = bezierPoints(root, root + pose_.tail[0] * L, root + pose_.tail[1] * L, root + pose_.tail[2] * L, 16);
        std::vector<double> widths;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double t = double(i) / (points.size() - 1);
            // Puff acts twice on the tail, here and in the push_back below: at puff 1 the width
            // grows by 1.18 * 1.4, about 1.65 times, much more than the body. The last point is
            // narrowed to three quarters to close the tip.
            double w = lerp(b_.tailWidth, b_.tailTipWidth, t) * puff();
            if (i + 1 == points.size()) w *= 0.75;
            widths.push_back(w * (1 + 0.4 * pose_.puff));
        }
        const QPainterPath path = taperedChain(points, widths);
        QLinearGradient gradient(points.front(), points.back());
        if (l_.coat == Coat::points) {
            gradient.setColorAt(0, l_.fur(l_.bodyT + 0.2));
            gradient.setColorAt(0.35, l_.fur(l_.patternT - 0.1));
            gradient.setColorAt(1, l_.fur(l_.patternT));
        } else {
            gradient.setColorAt(0, l_.fur(l_.bodyT + 0.05));
            gradient.setColorAt(1, l_.fur(l_.bodyT + 0.15));
        }
        silhouette(path, gradient);
        if (l_.coat == Coat::tabby || l_.coat == Coat::spotted) {
            p_.save();
            p_.setClipPath(path, Qt::IntersectClip);
            const double tip = l_.coat == Coat::tabby ? 0.9 : 0.86;
            // Rings start some way out from the root and sit on every third point. The direction
            // comes from the point before, so the index may not start at 0.
            for (std::size_t i = 4; i < points.size(); i += 3) {
                const QPointF dir = perp(unit(points[i] - points[i - 1]));
                p_.setPen(QPen(l_.fur(l_.patternT), b_.tailWidth * 0.45, Qt::SolidLine, Qt::FlatCap));
                p_.drawLine(points[i] - dir * b_.tailWidth * 1.5, points[i] + dir * b_.tailWidth * 1.5);
            }
            p_.setPen(Qt::NoPen);
            p_.setBrush(l_.fur(l_.patternT));
            const QPointF end = points.back();
            // The coloured tip is a disc around the last point, with a radius of 0.6 tail widths
            // for tabby and 0.64 for spotted.
            p_.drawEllipse(end, b_.tailWidth * (1.0 - tip + 0.5), b_.tailWidth * (1.0 - tip + 0.5));
            p_.restore();
        }
    }

    // ---- torso ----

    QPainterPath torsoPath() const {
        // Joins chest, haunch, a middle piece and the neck into one path of overlapping pieces.
        // The winding rule keeps the overlaps filled; the default odd-even rule would punch holes
        // there.
        const double pf = puff();
        const double chestRy = b_.chestRadiusY * pf, haunchRy = b_.haunchRadiusY * pf;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addPath(ellipse(f_.shoulder, b_.chestRadiusX * pf, chestRy, f_.angle));
        path.addPath(ellipse(f_.hip, b_.haunchRadiusX * pf, haunchRy, f_.angle));
        const QPointF mid = lerp(f_.hip, f_.shoulder, 0.5);
        const double midRy = (chestRy + haunchRy) / 2;
        QPainterPath middle;
        middle.moveTo(f_.shoulder + f_.spine * chestRy * 0.93);
        // Arch lifts back and belly together. At arch 0.5 without puff the back's control point
        // rises from 0.9 to 1.7 radii, and the belly's moves from 0.74 to 0.09 below the axis.
        middle.quadTo(mid + f_.spine * midRy * (0.9 + 0.25 * pose_.puff + 1.6 * pose_.arch), f_.hip + f_.spine * haunchRy * 0.93);
        middle.lineTo(f_.hip - f_.spine * haunchRy * 0.8);
        middle.quadTo(mid - f_.spine * midRy * (0.74 - 1.3 * pose_.arch), f_.shoulder - f_.spine * chestRy * 0.8);
        middle.closeSubpath();
        unite(path, middle);
        // The neck joins the chest to the head whatever way the head points.
        const double r = b_.headRadius;
        const QPointF neckBase = f_.shoulder + f_.axis * (b_.chestRadiusX * 0.35) + f_.spine * (chestRy * 0.35);
        // The chest end swells with puff, the head end does not. Because the neck is part of the
        // torso path, it shares its gradient and outline.
        unite(path, capsule(neckBase, chestRy * 0.66 * b_.neckWidth, pose_.head - QPointF(0, r * 0.15), r * 0.58 * b_.neckWidth));
        return path;
    }

    void drawTorso() {
        const QPainterPath path = torsoPath();
        const QPointF mid = lerp(f_.hip, f_.shoulder, 0.5);
        const double depth = std::max(b_.chestRadiusY, b_.haunchRadiusY);
        // The gradient runs across the body from the spine side to the belly side, so the belly
        // shade stays on the belly when the animal rolls over.
        QLinearGradient gradient(mid + f_.spine * depth, mid - f_.spine * depth);
        gradient.setColorAt(0, l_.fur(l_.backT));
        gradient.setColorAt(0.45, l_.fur(l_.bodyT));
        gradient.setColorAt(1, l_.fur(l_.bellyT));
        silhouette(path, gradient);
        p_.save();
        p_.setClipPath(path, Qt::IntersectClip);
        drawTorsoCoat(mid, depth);
        // The thigh's front edge gives the hind leg its form.
        if (!b_.fineDetail) {
            // The early way out has to undo the save as well, or the torso clip would stay on the
            // painter.
            p_.restore();
            return;
        }
        p_.setBrush(Qt::NoBrush);
        p_.setPen(outlinePen(0.7));
        QPainterPath thigh;
        // The thigh is built around the origin along the body's axis and moved into place
        // afterwards. The arc runs from 25 to 95 degrees below the forward direction; the
        // mirroring keeps it on the belly side whichever way the spine points.
        const QRectF box(-b_.haunchRadiusX, -b_.haunchRadiusY, 2 * b_.haunchRadiusX, 2 * b_.haunchRadiusY);
        // Moves to the start of the arc first; arcTo alone would draw a line from the origin to
        // it.
        thigh.arcMoveTo(box, -25);
        thigh.arcTo(box, -25, -70);
        QTransform place;
        place.translate(f_.hip.x(), f_.hip.y());
        place.rotate(f_.angle);
        // arcs run in a y-down sense; flip them into figure space
        if (!f_.flipped) place.scale(1, -1);
        p_.drawPath(place.map(thigh));
        p_.restore();
    }

    // Relies on the clip set by drawTorso, since several marks overshoot the body. A mark's u runs
    // from the hip at 0 to the shoulder at 1; its v sets a stripe's length on a tabby and the
    // place across the body on a spotted coat.
    void drawTorsoCoat(QPointF mid, double depth) {
        p_.setPen(Qt::NoPen);
        switch (l_.coat) {
            case Coat::tabby:
                for (const auto& mark : l_.marks) {
                    // A stripe starts just outside the back, bows toward the hip and ends near the
                    // middle. With depth 10 and v = 1 it starts 10.5 above the axis and ends 0.5
                    // below it.
                    const QPointF top = lerp(f_.hip, f_.shoulder, mark.u) + f_.spine * depth * 1.05;
                    const QPointF bend = top - f_.spine * depth * 0.55 - f_.axis * mark.size * 0.9;
                    const QPointF end = top - f_.spine * depth * (0.85 + 0.25 * mark.v) + f_.axis * mark.size * 0.4;
                    const auto pts = bezierPoints(top, bend, bend, end, 8);
                    std::vector<double> widths;
                    // Tapers from the full size to a quarter; i / 7 reaches 1 at the eighth point.
                    for (std::size_t i = 0; i < pts.size(); ++i) widths.push_back(lerp(mark.size, mark.size * 0.25, double(i) / 7));
                    p_.setBrush(l_.fur(l_.patternT));
                    p_.drawPath(taperedChain(pts, widths));
                }
                // a darker stripe down the spine
                p_.setPen(QPen(l_.fur(l_.patternT - 0.1), depth * 0.35, Qt::SolidLine, Qt::RoundCap));
                p_.drawLine(f_.hip + f_.spine * depth * 1.05, f_.shoulder + f_.spine * depth * 1.0);
                break;
            case Coat::spotted:
                for (const auto& mark : l_.marks) {
                    const QPointF c = lerp(f_.hip, f_.shoulder, mark.u) + f_.spine * depth * mark.v;
                    p_.setBrush(l_.fur(l_.patternT));
                    p_.drawPath(ellipse(c, mark.size, mark.size * 0.75, f_.angle + mark.v * 30));
                    // A smaller ellipse in another shade on the same centre turns the spot into a
                    // ring.
                    p_.setBrush(l_.fur(l_.bodyT + 0.3));
                    p_.drawPath(ellipse(c, mark.size * 0.5, mark.size * 0.35, f_.angle + mark.v * 30));
                }
                break;
            case Coat::tuxedo: {
                p_.setBrush(l_.fur(1.0));
                const QPointF bib = f_.shoulder - f_.spine * b_.chestRadiusY * 0.45 + f_.axis * b_.chestRadiusX * 0.5;
                p_.drawPath(ellipse(bib, b_.chestRadiusX * 0.8, b_.chestRadiusY * 0.75, f_.angle + 25));
                // Centred on the belly's edge, so about half of it falls outside and is clipped
                // away.
                p_.drawPath(ellipse(mid - f_.spine * depth * 1.0, length(f_.shoulder - f_.hip) * 0.5, depth * 0.38, f_.angle));
                break;
            }
            case Coat::points:
            // These coats add no marks here; the torso gradient is all they show.
            case Coat::plain:
                break;
        }
    }

    // ---- head ----

    struct HeadSpace {
        QTransform toFigure;
        double r;
        double yaw;  // radians
    };

    // Places a feature on a round head seen from the front. The angle is counted from the nose:
    // side() gives the sideways offset as a share of the radius, facing() is 1 when the feature
    // looks at the viewer and negative when it is behind. At a yaw of 30 degrees the eye at 30
    // gives 0.87 and 0.5, the eye at -30 gives 0 and 1.
    double side(double lambdaDegrees) const { return std::sin(yaw() + lambdaDegrees * kDegrees); }
    double facing(double lambdaDegrees) const { return std::cos(yaw() + lambdaDegrees * kDegrees); }
    // Limits the turn to what the build's face can show; side() and facing() both go through here,
    // so features move together.
    double yaw() const { return std::clamp(pose_.headYaw, -b_.faceTurnLimit, b_.faceTurnLimit) * kDegrees; }

    // Draws in a space of its own, with the origin at the head's centre and the radius as the
    // measure. The order is ears, skull, face coat, eyes, muzzle, and for a dog the near ear last.
    void drawHead() {
        const double r = b_.headRadius * (1 + 0.06 * pose_.puff);
        const bool dog = b_.animal == Animal::dog;
        p_.save();
        QTransform local;
        local.translate(pose_.head.x(), pose_.head.y());
        local.rotate(pose_.headTilt);
        // Passing true adds the head's placement to the caller's transform; without it the
        // figure's own scale and position would be lost.
        p_.setTransform(local, true);

        const double s = std::sin(yaw());
        // skull, cheeks and muzzle make one outline
        QPainterPath skull;
        skull.setFillRule(Qt::WindingFill);
        skull.addPath(ellipse({0, 0}, r, r * 0.9));
        skull.addPath(ellipse({s * 0.1 * r, -0.28 * r}, r * (dog ? 0.95 : 1.06), r * 0.66));
        QPointF muzzle;
        double muzzleRx, muzzleRy;
        if (dog) {
            // A dog's snout moves out and lengthens as the head turns. With a muzzle value of 1
            // and a sine of 0.5 its centre is 0.56 r to the side and its half-width grows from
            // 0.36 r to 0.57 r.
            muzzle = {s * (0.7 + 0.42 * b_.muzzle) * r, -0.36 * r};
            muzzleRx = (0.36 + 0.42 * b_.muzzle * s) * r;
            muzzleRy = 0.34 * r;
        } else {
            muzzle = {s * 0.74 * b_.muzzle * r, -0.3 * r};
            muzzleRx = (0.3 + 0.1 * s) * r;
            muzzleRy = 0.26 * r;
        }
        skull.addPath(ellipse(muzzle, muzzleRx, muzzleRy));
        if (dog) skull.addPath(ellipse(muzzle - QPointF(muzzleRx * 0.3, muzzleRy * 0.45), muzzleRx * 0.75, muzzleRy * 0.6));

        // ears behind the skull (a dog's hang in front, drawn later)
        struct Ear {
            QPainterPath outer, inner;
            double lambda;
        };
        std::vector<Ear> ears;
        // The order matters: the ear at 38 becomes ears[0], which a dog hides behind its skull,
        // and the one at -38 becomes ears[1], which is painted over it.
        for (double lambda : {38.0, -38.0}) {
            const double c = facing(lambda);
            const double bx = r * 0.78 * side(lambda);
            Ear ear;
            ear.lambda = lambda;
            if (!dog) {
                const double by = r * 0.5;
                const double h = r * 0.95 * b_.earSize * (1 - 0.4 * pose_.earBack);
                // An ear seen edge-on gets narrower, but not below half its width, so it does not
                // shrink to a line.
                const double hw = r * 0.42 * b_.earWidth * std::max(0.5, std::abs(c));
                // Laying the ears back lowers the tip and pulls it toward negative x, the ear at
                // 38 by 0.4 of what the other one moves.
                const QPointF tip(bx * 1.2 - pose_.earBack * r * 0.55 * (lambda > 0 ? 0.4 : 1.0), by + h);
                const QPointF left(bx - hw, by - r * 0.2), right(bx + hw, by - r * 0.2);
                ear.outer.moveTo(left);
                ear.outer.quadTo(lerp(left, tip, 0.5) + QPointF(-hw * 0.25, 0), tip);
                ear.outer.quadTo(lerp(right, tip, 0.5) + QPointF(hw * 0.25, 0), right);
                ear.outer.closeSubpath();
                // The inside shows only while the ear faces the viewer. Otherwise the path stays
                // empty and is skipped when painting.
                if (c > 0.25) {
                    const QPointF base((left.x() + right.x()) / 2, by - r * 0.05);
                    QPainterPath inner;
                    const QPointF it = lerp(base, tip, 0.78), il = lerp(left, base, 0.35) + QPointF(0, r * 0.12),
                                  ir = lerp(right, base, 0.35) + QPointF(0, r * 0.12);
                    inner.moveTo(il);
                    inner.quadTo(lerp(il, it, 0.5) + QPointF(-hw * 0.1, 0), it);
                    inner.quadTo(lerp(ir, it, 0.5) + QPointF(hw * 0.1, 0), ir);
                    inner.closeSubpath();
                    ear.inner = inner;
                }
            } else {
                // a floppy ear hanging from the top of the skull
                const QPointF top(bx * 0.85 - r * 0.15, r * 0.62);
                const double swing = pose_.earBack;
                // At swing 0 the tip hangs 1.05 r down and 0.25 r back, at swing 1 it hangs 0.55 r
                // down and 0.75 r back, both times the ear size.
                const QPointF hang = top + QPointF(-r * (0.25 + 0.5 * swing), -r * (1.05 - 0.5 * swing)) * b_.earSize;
                ear.outer = taperedChain({top, lerp(top, hang, 0.55), hang},
                                         {r * 0.55 * b_.earWidth, r * 0.7 * b_.earWidth, r * 0.5 * b_.earWidth});
            }
            ears.push_back(ear);
        }
        const QColor earColour = l_.coat == Coat::points ? l_.fur(l_.patternT) : l_.fur(dog ? l_.patternT : l_.bodyT + 0.05);
        if (!dog) {
            // the skull, painted next, hides where the inner ear meets the head
            for (const auto& ear : ears) {
                fill(ear.outer, earColour);
                finish(ear.outer);
                if (!ear.inner.isEmpty()) fill(ear.inner, Look::colour(l_.innerEar));
            }
        } else {
            silhouette(ears[0].outer, earColour);  // the far ear hides behind the skull
        }

        // The centre of the gradient lies up and to the left of the head's middle, which makes the
        // skull look round.
        QRadialGradient shade(QPointF(-0.2 * r, 0.35 * r), r * 1.3);
        shade.setColorAt(0, l_.fur(l_.bodyT));
        shade.setColorAt(1, l_.fur(l_.bodyT + 0.12));
        silhouette(skull, shade);
        // A second save holds just the clip. Its restore lets eyes and muzzle reach past the skull
        // while the head's transform stays in force.
        p_.save();
        p_.setClipPath(skull, Qt::IntersectClip);
        drawFaceCoat(r, muzzle, muzzleRx, muzzleRy);
        p_.restore();

        drawEyes(r);
        drawMuzzle(r, muzzle, muzzleRx, muzzleRy);
        if (dog) {
            silhouette(ears[1].outer, earColour);
        }
        p_.restore();
    }

    // Depends on the caller's clip to the skull: the points mask, for one, fills a square four
    // radii wide.
    void drawFaceCoat(double r, QPointF muzzle, double muzzleRx, double muzzleRy) {
        p_.setPen(Qt::NoPen);
        const double s = std::sin(yaw());
        switch (l_.coat) {
            case Coat::tabby: {
                // the forehead's M
                p_.setPen(QPen(l_.fur(l_.patternT), r * 0.09, Qt::SolidLine, Qt::RoundCap));
                const double cx = s * 0.35 * r;
                for (int i = -1; i <= 1; ++i) {
                    // The three strokes move closer together as the head turns, down to half their
                    // spacing. Seen from the front they stand at -0.2 r, 0 and 0.2 r.
                    const double x = cx + i * r * 0.2 * std::max(0.5, std::cos(yaw()));
                    p_.drawLine(QPointF(x, r * 0.78), QPointF(x + i * r * 0.04, r * 0.42));
                }
                p_.drawLine(QPointF(cx - r * 0.65, -r * 0.05), QPointF(cx - r * 0.98, r * 0.02));
                p_.drawLine(QPointF(cx - r * 0.62, -r * 0.22), QPointF(cx - r * 0.95, -r * 0.22));
                break;
            }
            case Coat::points: {
                // The mask is centred a little above the muzzle and fades toward the body shade at
                // the rim, so it follows the snout when the head turns.
                QRadialGradient mask(muzzle + QPointF(0, r * 0.15), r * 1.05);
                mask.setColorAt(0, l_.fur(l_.patternT));
                mask.setColorAt(0.55, l_.fur(l_.patternT - 0.12));
                mask.setColorAt(1, l_.fur(l_.bodyT + 0.1));
                p_.setBrush(mask);
                p_.drawRect(QRectF(-2 * r, -2 * r, 4 * r, 4 * r));
                break;
            }
            case Coat::tuxedo: {
                p_.setBrush(l_.fur(1.0));
                p_.drawPath(ellipse(muzzle - QPointF(0, muzzleRy * 0.35), muzzleRx * 1.35, muzzleRy * 1.45));
                QPainterPath blaze;
                const double x = s * 0.55 * r;
                blaze.moveTo(x - r * 0.2, -0.3 * r);
                blaze.lineTo(x, 0.45 * r);
                blaze.lineTo(x + r * 0.2, -0.3 * r);
                blaze.closeSubpath();
                p_.drawPath(blaze);
                break;
            }
            case Coat::spotted:
                p_.setBrush(l_.fur(l_.patternT));
                for (int i = 0; i < 4; ++i) {
                    // Four dots at -0.33, -0.11, 0.11 and 0.33 r from the middle, at heights
                    // alternating between 0.62 and 0.7 r.
                    p_.drawEllipse(QPointF(s * 0.2 * r + (i - 1.5) * r * 0.22, r * (0.62 + 0.08 * (i % 2))), r * 0.07, r * 0.07);
                }
                break;
            case Coat::plain:
                if (b_.animal == Animal::dog) {
                    p_.setBrush(l_.fur(std::max(0.0, l_.bodyT - 0.2)));
                    p_.drawPath(ellipse(muzzle - QPointF(0, muzzleRy * 0.2), muzzleRx * 0.95, muzzleRy * 0.95));
                }
                break;
        }
    }

    void drawEyes(double r) {
        const bool dog = b_.animal == Animal::dog;
        for (double lambda : {30.0, -30.0}) {
            const double c = facing(lambda);
            // An eye that has turned to the edge of the face is left out. At a yaw of 60 degrees
            // the eye at 30 gives a cosine of 0 and goes, the one at -30 gives 0.87 and stays.
            if (c < 0.12) continue;
            const QPointF centre(r * 0.8 * side(lambda), r * (dog ? 0.12 : 0.06));
            const double hw = r * (dog ? 0.13 : 0.19) * (0.4 + 0.6 * c) * b_.eyeSize;
            const double hh = r * (dog ? 0.15 : 0.2) * b_.eyeSize;
            // A nearly closed eye becomes a single curved line, bowed upward for a smile and
            // downward otherwise, with no iris or pupil.
            if (pose_.eyeOpen < 0.18) {
                QPainterPath lid;
                lid.moveTo(centre - QPointF(hw, 0));
                lid.quadTo(centre + QPointF(0, pose_.smile ? hh * 0.9 : -hh * 0.7), centre + QPointF(hw, 0));
                p_.setBrush(Qt::NoBrush);
                p_.setPen(outlinePen(1.0));
                p_.drawPath(lid);
                continue;
            }
            const double open = hh * pose_.eyeOpen;
            QPainterPath eye = ellipse(centre, hw, open);
            fill(eye, Look::colour(l_.iris));
            p_.save();
            // The gaze shifts pupil and glint sideways; the clip keeps them inside the eye. The
            // outline comes after the restore, so its outer half is not cut off.
            p_.setClipPath(eye, Qt::IntersectClip);
            const double slit = dog ? 0.62 : 0.34;
            fill(ellipse(centre + QPointF(pose_.gaze * hw * 0.35, 0), hw * slit, open * (dog ? 0.7 : 0.92)), Look::colour(l_.pupil));
            fill(circle(centre + QPointF(-hw * 0.25 + pose_.gaze * hw * 0.2, open * 0.35), r * 0.065), Look::colour(l_.glint));
            p_.restore();
            if (b_.fineDetail) finish(eye, 0.75);
        }
    }

    // Takes the same muzzle ellipse that shaped the skull, so nose and mouth stay on the snout.
    void drawMuzzle(double r, QPointF muzzle, double muzzleRx, double muzzleRy) {
        const bool dog = b_.animal == Animal::dog;
        const double s = std::sin(yaw());
        // The nose slides toward the end of the snout as the head turns, and the mouth, tongue and
        // whiskers are placed from it.
        const QPointF nose = dog ? muzzle + QPointF(muzzleRx * 0.78 * s, muzzleRy * 0.45)
                                 : muzzle + QPointF(muzzleRx * 0.55 * s, muzzleRy * 0.55);
        const double ns = dog ? r * 0.17 : r * 0.1;
        // mouth first, so the nose sits on top of it
        if (pose_.mouthOpen > 0.05) {
            // Opening the mouth lowers its centre and makes it taller: fully open it sits 0.36 r
            // below the nose and is 0.24 r high on either side of the centre.
            const QPointF centre = nose + QPointF(-ns * 0.3, -r * (0.2 + 0.16 * pose_.mouthOpen));
            const QPainterPath mouth = ellipse(centre, r * (dog ? 0.22 : 0.15), r * 0.2 * pose_.mouthOpen + r * 0.04);
            fill(mouth, Look::colour(l_.mouth));
            p_.save();
            p_.setClipPath(mouth, Qt::IntersectClip);
            fill(ellipse(centre - QPointF(0, r * 0.14 * pose_.mouthOpen), r * 0.13, r * 0.1), Look::colour(l_.tongue));
            p_.restore();
            finish(mouth, 0.7);
        } else if (b_.fineDetail) {
            QPainterPath mouth;
            const QPointF top = nose - QPointF(0, ns * 0.8);
            const QPointF bottom = top - QPointF(0, r * 0.1);
            mouth.moveTo(top);
            mouth.lineTo(bottom);
            // Starts a second stroke at the left corner, so the line from the nose is not joined
            // to it.
            mouth.moveTo(bottom + QPointF(-r * 0.14, r * 0.04));
            mouth.quadTo(bottom + QPointF(-r * 0.07, -r * 0.05), bottom);
            mouth.quadTo(bottom + QPointF(r * 0.07, -r * 0.05), bottom + QPointF(r * 0.14, r * 0.04));
            p_.setBrush(Qt::NoBrush);
            p_.setPen(outlinePen(0.6));
            p_.drawPath(mouth);
        }
        // The tongue is a flag of its own and shows with a closed mouth too.
        if (pose_.tongue) {
            const QPointF at = nose + QPointF(ns * 0.4, -r * 0.3);
            const QPainterPath tongue = ellipse(at, r * 0.1, r * 0.16, -15);
            fill(tongue, Look::colour(l_.tongue));
            finish(tongue, 0.6);
        }
        QPainterPath noseShape;
        if (dog) {
            noseShape = ellipse(nose, ns * 1.1, ns * 0.75);
        } else {
            // With y up this is a triangle standing on its point: a flat top edge and the tip
            // below.
            noseShape.moveTo(nose + QPointF(-ns, ns * 0.4));
            noseShape.lineTo(nose + QPointF(ns, ns * 0.4));
            noseShape.lineTo(nose + QPointF(0, -ns * 0.7));
            noseShape.closeSubpath();
        }
        fill(noseShape, Look::colour(l_.nose));
        if (b_.fineDetail) finish(noseShape, 0.6);
        if (!dog && b_.fineDetail) {
            p_.setPen(QPen(Look::colour(l_.glint), 0.55, Qt::SolidLine, Qt::RoundCap));
            const QPointF root = nose - QPointF(0, r * 0.16);
            for (double dy : {0.06, -0.08}) {
                p_.drawLine(root + QPointF(r * 0.1, 0), root + QPointF(r * 0.75, r * (dy + 0.05)));
                // The whiskers on the negative side are dropped once that side of the face turns
                // away; those on the other side are drawn regardless.
                if (facing(-30) > 0.3) p_.drawLine(root - QPointF(r * 0.25, 0), root - QPointF(r * 0.85, -r * dy));
            }
        }
    }

    // The four references are borrowed, so the object must not outlive the call that made it. The
    // body frame is computed once from the pose, which may not change while drawing.
    QPainter& p_;
    const Build& b_;
    const Look& l_;
    const Pose& pose_;
    BodyFrame f_;
};

}  // namespace

// Uses the same body frame as the drawing, so the result is the point where drawTail starts. It
// lies inside the haunch ellipse, at about 0.85 of its radius, so a tail behind the torso has its
// joint covered.
QPointF tailRoot(const Build& build, const Pose& pose) {
    const BodyFrame f = bodyFrame(pose);
    return f.hip - f.axis * (build.haunchRadiusX * 0.8) + f.spine * (build.haunchRadiusY * 0.3);
}

// Transform and clip are as before when this returns; pen and brush are not.
void drawFigure(QPainter& painter, const Build& build, const Look& look, const Pose& pose) {
    Painter(painter, build, look, pose).draw();
}

}  // namespace pelto::packgen
