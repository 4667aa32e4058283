#pragma once

#include <optional>
#include <vector>

#include "app/rendering/badge.hpp"
#include "core/base/geometry.hpp"
#include "core/engine/prop.hpp"
#include "core/packs/pet_state.hpp"

// Where the pictures around a pet go. Everything is in the renderer's view
// coordinates (points, y up); a layer's position is its centre. Positions of
// props are whole points, halves rounded away from zero.
namespace pelto::prop_placement {

// Props drawn in front of the pet; the others stand behind it.
bool drawnInFront(Prop::Kind kind);

// How far a painted picture sinks below its point, as a share of its height:
// some PNGs have empty rows or a shadow under the object. Drawings end at
// their outline and never sink.
double loweringShare(Prop::Kind kind);

// How far a pet stands raised on a cushion of the given size: fully near the
// middle, fading out towards 0.8 of the width from it.
double cushionLift(Size cushion, double cushionX, double spriteMidX);

// The centre of a prop's picture: laser dot and feather are centred on their
// point; every other prop stands on it, sunk by `lowering` points.
Point propCentre(const Prop& prop, double pictureHeight, double lowering);

// The centre of the box front, whose bottom edge lies on the box picture's.
Point coverCentre(Point boxPoint, double coverHeight, double lowering);

// The centre of a picture standing on a point (bones, the bin).
Point standingCentre(Point point, double pictureHeight);

// The centre of a carried toy hanging by its top edge from the mouth spot
// (frame pixels, y up) of a sprite frame shown at `scale` points per pixel.
Point carriedCentre(const Rect& spriteFrame, Point mouth, double scale, bool facingRight, double propHeight);

// The centre of the badge: over the sprite image's top edge, or at the head
// spot for zzz and trash tip when there is one. Not rounded.
Point badgeCentre(Badge badge, const Rect& spriteFrame, double spriteHeight, double spriteAnchorY, double badgeHeight,
                  const std::optional<Point>& headSpot, double scale, bool facingRight);

// The part of the sprite left visible by the box, in view coordinates: none when
// the box does not mask the pet (not close enough to its middle, jumping or
// falling); an empty polygon to hide it all (inside the box); for a sitting pet
// the region above the box's rim.
std::optional<std::vector<Point>> boxMask(PetState state, const Rect& boxFrame, const Rect& spriteFrame);

}  // namespace pelto::prop_placement
