/*
 * Turns positions and sizes handed in by the caller into picture centres, a cushion lift and a
 * mask polygon, keeping no state between calls. Centres of props, box front, standing pictures and
 * carried toys go through the same rounding, so the pictures land on whole points; badge and mask
 * keep their fractions. Kinds that the two switches do not name stand behind the pet and do not
 * sink.
 */
#include "app/rendering/prop_placement.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelto::prop_placement {

namespace {

// A share of the cushion's height, while the two reaches below are shares of its width.
constexpr double kMaxCushionLift = 0.36;
constexpr double kFullLiftReach = 0.15;
constexpr double kNoLiftReach = 0.8;

// The box's rim, as shares of the box picture: from its left edge, and down
// from its top edge.
constexpr std::array<Point, 3> kRim{{{0.135, 0.3}, {0.505, 0.455}, {0.87, 0.285}}};
constexpr double kBoxMaskReach = 0.3;
// How far above the box the visible region reaches, beyond the sprite's height.
constexpr double kBoxMaskHeadroom = 400;

Point rounded(Point point) { return {std::round(point.x), std::round(point.y)}; }

}  // namespace

bool drawnInFront(Prop::Kind kind) {
    using Kind = Prop::Kind;
    switch (kind) {
        case Kind::laser:
        case Kind::mouse:
        case Kind::yarn:
        case Kind::butterfly:
        case Kind::balloon:
        case Kind::feather:
        case Kind::fish:
        case Kind::splash: return true;
        default: return false;
    }
}

// Gives a share, whereas propCentre and coverCentre take points: multiply by the picture's height
// in between.
double loweringShare(Prop::Kind kind) {
    switch (kind) {
        case Prop::Kind::mouse: return 0.2;
        case Prop::Kind::yarn: return 0.06;
        case Prop::Kind::box: return 0.07;
        default: return 0;
    }
}

double cushionLift(Size cushion, double cushionX, double spriteMidX) {
    const double width = cushion.width;
    // Written as a negation so that a NaN width also gives no lift; zero would divide by zero
    // below.
    if (!(width > 0)) return 0;
    const double distance = std::fabs(spriteMidX - cushionX);
    // For a cushion 100 wide and 50 high, a pet up to 15 from the middle is raised 0.36 * 50 = 18,
    // at 47.5 the share is 32.5 / 65 = 0.5 and the lift 9, and from 80 on it is 0.
    const double share = std::clamp((kNoLiftReach * width - distance) / ((kNoLiftReach - kFullLiftReach) * width), 0.0, 1.0);
    return std::round(kMaxCushionLift * cushion.height * share);
}

Point propCentre(const Prop& prop, double pictureHeight, double lowering) {
    const bool centred = prop.kind == Prop::Kind::laser || prop.kind == Prop::Kind::feather;
    const double y = centred ? prop.position.y : prop.position.y + pictureHeight / 2 - lowering;
    return rounded({prop.position.x, y});
}

Point coverCentre(Point boxPoint, double coverHeight, double lowering) {
    return rounded({boxPoint.x, boxPoint.y + coverHeight / 2 - lowering});
}

Point standingCentre(Point point, double pictureHeight) { return rounded({point.x, point.y + pictureHeight / 2}); }

Point carriedCentre(const Rect& spriteFrame, Point mouth, double scale, bool facingRight, double propHeight) {
    // Frames face right, so facing left the mouth is measured from the right edge. With a frame
    // from 100 to 164, mouth x 30 and scale 2, the toy hangs at 160 or, mirrored, at 104.
    const double x = facingRight ? spriteFrame.minX() + mouth.x * scale : spriteFrame.maxX() - mouth.x * scale;
    return rounded({x, spriteFrame.minY() + mouth.y * scale - propHeight / 2});
}

Point badgeCentre(Badge badge, const Rect& spriteFrame, double spriteHeight, double spriteAnchorY, double badgeHeight,
                  const std::optional<Point>& headSpot, double scale, bool facingRight) {
    if ((badge == Badge::zzz || badge == Badge::trashTip) && headSpot) {
        const double x = facingRight ? spriteFrame.minX() + headSpot->x * scale : spriteFrame.maxX() - headSpot->x * scale;
        return {x, spriteFrame.minY() + headSpot->y * scale + badgeHeight / 2};
    }
    // Adding half the badge's height rests its lower edge on the image's top. Height 60 with
    // anchor 0.25 puts that top 45 above minY.
    return {spriteFrame.midX(), spriteFrame.minY() + spriteHeight * (1 - spriteAnchorY) + badgeHeight / 2};
}

std::optional<std::vector<Point>> boxMask(PetState state, const Rect& boxFrame, const Rect& spriteFrame) {
    if (state == PetState::jump || state == PetState::fall) return std::nullopt;
    // The limit itself does not count: at a box width of 100, a pet 30 off the middle is not
    // masked.
    if (!(std::fabs(spriteFrame.midX() - boxFrame.midX()) < kBoxMaskReach * boxFrame.width())) return std::nullopt;
    if (state != PetState::sit) return std::vector<Point>{};
    const double top = boxFrame.maxY() + spriteFrame.height() + kBoxMaskHeadroom;
    std::vector<Point> polygon;
    for (const Point share : kRim) {
        polygon.push_back({boxFrame.minX() + share.x * boxFrame.width(), boxFrame.maxY() - share.y * boxFrame.height()});
    }
    // Both outer rim points are extended straight up to `top`, which makes five corners in order
    // around the region.
    polygon.insert(polygon.begin(), Point{polygon.front().x, top});
    polygon.push_back({polygon.back().x, top});
    return polygon;
}

}  // namespace pelto::prop_placement
