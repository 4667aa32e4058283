// The pictures around the pet: the cushion lift, the prop with the box front
// and the box mask, the extra props, the trash bin, the carried toy and the
// badge with its animations and snore letters.

#include <memory>

#include "app/base/timers.hpp"
#include "app/rendering/badge_motion.hpp"
#include "app/rendering/pet_renderer.hpp"
#include "app/rendering/prop_art.hpp"
#include "app/rendering/prop_placement.hpp"
#include "app/rendering/sprite_spots.hpp"

namespace pelto {

namespace place = prop_placement;

namespace {

// How often animateBadge asks for a repaint. The motion is computed from elapsed time, so this
// sets its smoothness, not its speed.
constexpr double kBadgeFramesPerSecond = 30;

// Works out the layer's rectangle from its anchor and ignores any transform. A 40 x 20 layer at
// (100, 50) with anchor (0.5, 0.5) starts at (80, 40).
Rect frameOf(const Layer& layer) {
    const Size size = layer.bounds().size;
    const Point anchor = layer.anchorPoint();
    const Point position = layer.position();
    return Rect(position.x - anchor.x * size.width, position.y - anchor.y * size.height, size.width, size.height);
}

// Writes only a changed position, so a pose that moves nothing leaves the layer untouched.
void moveTo(Layer& layer, Point position) {
    if (layer.position() != position) layer.setPosition(position);
}

void hide(Layer& layer) {
    if (!layer.isHidden()) layer.setHidden(true);
}

void show(Layer& layer) {
    if (layer.isHidden()) layer.setHidden(false);
}

// The bounds are in points while the image holds pixels, so they come from the picture's stated
// size and not from the image.
void showPicture(Layer& layer, const PropArt::Picture& picture) {
    layer.setContents(picture.image);
    layer.setBounds(Rect(0, 0, picture.width, picture.height));
}

// One tick of the snore letters; the timer holds the letters and the counter.
struct SnoreCycle {
    // Plain pointers to sublayers of the badge. The timer holding this struct must stop before
    // those sublayers are removed.
    std::vector<Layer*> letters;
    double pictureHeight = 0;
    int counter = 0;

    void tick() {
        // The counter is raised before drawing, so the first tick draws step 1 and step 0 comes
        // round only at the wrap.
        counter = (counter + 1) % SnoreLetters::kCycle;
        for (int i = 0; i < static_cast<int>(letters.size()); ++i) {
            Layer& letter = *letters[static_cast<std::size_t>(i)];
            const double opacity = SnoreLetters::opacity(i, counter);
            if (letter.opacity() != opacity) letter.setOpacity(opacity);
            // An invisible letter needs no move. Its height is computed from the counter and not
            // accumulated, so skipped ticks leave no error behind.
            if (opacity > 0) {
                moveTo(letter, {letter.position().x, SnoreLetters::startY(i, pictureHeight) +
                                                         SnoreLetters::climb(i, counter, pictureHeight)});
            }
        }
    }
};

}  // namespace

// applyPose calls this before showProp, so propKind_ and the bounds of prop_ still describe the
// picture made for an earlier pose.
double PetRenderer::cushionLift(const std::optional<Prop>& prop, const Rect& spriteFrame) const {
    // The lift needs the cushion's picture, so the pose that brings it does not lift yet.
    if (!prop || prop->kind != Prop::Kind::cushion || propKind_ != Prop::Kind::cushion) return 0;
    return place::cushionLift(prop_->bounds().size, prop->position.x, spriteFrame.midX());
}

void PetRenderer::showProp(const std::optional<Prop>& prop) {
    if (!prop) {
        // Hiding keeps the picture and propKind_, so the same kind can come back without being
        // rendered again.
        hide(*prop_);
        hide(*cover_);
        return;
    }
    show(*prop_);
    const PropArt::Item item = PropArt::itemFor(prop->kind);
    if (propKind_ != prop->kind) {
        // A picture that cannot be made changes nothing; the next pose tries again.
        if (const auto picture = PropArt::render(item, propStyle, spriteHeight_, propFolder)) {
            propKind_ = prop->kind;
            showPicture(*prop_, *picture);
            prop_->setZPosition(place::drawnInFront(prop->kind) ? 1 : -1);
            if (const auto front = PropArt::boxFront(item, *picture)) {
                showPicture(*cover_, *front);
            } else {
                // Empty bounds record that this picture has no front; hasFront below reads them on
                // later poses, when nothing is rendered.
                cover_->setBounds(Rect(0, 0, 0, 0));
            }
        }
    }
    // The box front shows whenever the box does, also when the box comes back
    // after a pose without it.
    if (propKind_ == prop->kind) {
        const bool hasFront = !cover_->bounds().isEmpty() && !cover_->contents().isNull();
        if (cover_->isHidden() == hasFront) cover_->setHidden(!hasFront);
    }

    // Only PNG pictures are lowered. At a height of 80 and a share of 0.1 the prop would move by 8
    // points. The question is asked on each pose, but the picture cache answers it without reading
    // the file again.
    const bool fromPng = PropArt::image(item, propStyle, propFolder).has_value();
    const double lowering = fromPng ? prop_->bounds().height() * place::loweringShare(prop->kind) : 0;
    moveTo(*prop_, place::propCentre(*prop, prop_->bounds().height(), lowering));
    // The front takes the same lowering as the box, or the two halves would no longer line up.
    if (!cover_->isHidden()) moveTo(*cover_, place::coverCentre(prop->position, cover_->bounds().height(), lowering));
}

// Must run after showProp, because the mask is computed from where the box layer now stands.
// Leaving the box removes the clip path again.
void PetRenderer::maskSpriteInBox(PetState state, const std::optional<Prop>& prop, const Rect& shownFrame) {
    std::optional<std::vector<Point>> visible;
    if (prop && prop->kind == Prop::Kind::box) visible = place::boxMask(state, frameOf(*prop_), shownFrame);
    if (!visible) {
        if (sprite_->clipPath()) sprite_->setClipPath(std::nullopt);
        return;
    }
    // The path lives in the sprite's own coordinates; mapping through the
    // sprite's transform keeps the same region in view for either facing.
    const QTransform toSprite = sprite_->toRoot().inverted();
    QPainterPath path;
    for (const Point& point : *visible) {
        const QPointF local = toSprite.map(QPointF(point.x, point.y));
        // The first point opens the outline and the others extend it; without the opening move the
        // path would start at the origin.
        if (path.elementCount() == 0) path.moveTo(local);
        else path.lineTo(local);
    }
    if (!path.isEmpty()) path.closeSubpath();
    sprite_->setClipPath(std::move(path));
}

// Layers are added on demand and kept. After three extra props, a pose with one hides layers 1 and
// 2, which keep their pictures for later. bones_ and boneKinds_ grow together because they share
// an index.
void PetRenderer::showExtraProps(const std::vector<Prop>& extraProps) {
    while (bones_.size() < extraProps.size()) {
        Layer& bone = view_.root().addSublayer();
        bone.setZPosition(-1);
        bones_.push_back(&bone);
        boneKinds_.emplace_back();
    }
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Layer& bone = *bones_[i];
        if (i >= extraProps.size()) {
            hide(bone);
            continue;
        }
        const Prop& extra = extraProps[i];
        show(bone);
        // The kind is recorded only once a picture was made, so after a failed render this stays
        // false and the next pose tries again.
        const bool drawn = !bone.contents().isNull() && boneKinds_[i] == extra.kind;
        if (!drawn) {
            if (const auto picture = PropArt::render(PropArt::itemFor(extra.kind), propStyle, spriteHeight_, propFolder)) {
                boneKinds_[i] = extra.kind;
                showPicture(bone, *picture);
            }
        }
        moveTo(bone, place::standingCentre(extra.position, bone.bounds().height()));
    }
}

void PetRenderer::showBin(std::optional<Point> bin) {
    if (!bin) {
        hide(*bin_);
        return;
    }
    show(*bin_);
    // Empty contents mean the bin was never drawn. Once made, the picture outlives hiding, and
    // later poses only move the layer.
    if (bin_->contents().isNull()) {
        if (const auto picture = PropArt::render(PropArt::Item::bin, propStyle, spriteHeight_, propFolder)) {
            showPicture(*bin_, *picture);
            bin_->setZPosition(-1);
        }
    }
    moveTo(*bin_, place::standingCentre(*bin, bin_->bounds().height()));
}

// applyPose stores spriteFrame_ just before this call, since the placement reads it. The flag lets
// advanceFrame move the prop along with the mouth between poses.
void PetRenderer::carryProp(PetState state, const std::optional<Prop>& prop) {
    carriesProp_ = prop && (prop->kind == Prop::Kind::mouse || prop->kind == Prop::Kind::fish) &&
                   state == PetState::carry;
    if (carriesProp_) placeCarriedProp();
}

void PetRenderer::placeCarriedProp() {
    // There may be fewer masks than frames. Without a mask or a mouth in it, the prop stays where
    // it was last put.
    if (!showing_ || frameIndex_ < 0 || static_cast<std::size_t>(frameIndex_) >= showing_->masks.size()) return;
    const auto mouth = mouthSpot(showing_->masks[static_cast<std::size_t>(frameIndex_)]);
    if (!mouth) return;
    moveTo(*prop_, place::carriedCentre(spriteFrame_, *mouth, scale_, isFacingRight_, prop_->bounds().height()));
}

// Rebuilds only when the badge changes or the snore letters must switch sides. Otherwise the badge
// is just moved, so its running animation is not restarted by each pose.
void PetRenderer::showBadge(std::optional<Badge> badge, bool facingRight, const Rect& shownFrame) {
    const bool turnedLetters = badge == Badge::zzz && badgeKind_ == Badge::zzz && facingRight != snoreFacesRight_;
    if (badge != badgeKind_ || turnedLetters) rebuildBadge(badge, facingRight);
    if (!badge) return;
    const Point centre = place::badgeCentre(*badge, shownFrame, sprite_->bounds().height(), sprite_->anchorPoint().y,
                                            badge_->bounds().height(), headSpot_, scale_, facingRight);
    moveTo(*badge_, centre);
}

void PetRenderer::rebuildBadge(std::optional<Badge> badge, bool facingRight) {
    badgeKind_ = badge;
    badge_->removeAllAnimations();
    // The snore timer goes before the sublayers, because its tick writes through pointers to them.
    snoreTimer_.invalidate();
    badgeRepaint_.invalidate();
    badge_->removeAllSublayers();
    badge_->setContents({});
    badge_->setBounds(Rect(0, 0, 0, 0));
    badge_->setHidden(!badge);
    if (!badge) return;
    if (const auto item = badgeItem(*badge)) {
        if (const auto picture = PropArt::render(*item, propStyle, spriteHeight_, propFolder)) showPicture(*badge_, *picture);
    }
    // Set before animateBadge, as startSnore places the letters by this side.
    snoreFacesRight_ = facingRight;
    // Measured once, on the first mask of the clip now showing, and kept until the next rebuild,
    // so the badge does not jump with each frame's head.
    headSpot_ = showing_ && !showing_->masks.empty() ? headSpot(showing_->masks.front()) : std::nullopt;
    animateBadge(*badge);
}

void PetRenderer::animateBadge(Badge badge) {
    if (badge == Badge::zzz) {
        startSnore();
        return;
    }
    const double height = badge_->bounds().height();
    // Time runs from the first picture painted, whatever clock the view paints with.
    auto start = std::make_shared<std::optional<double>>();
    LayerAnimation animation;
    // The start lives behind a shared pointer, so copies of this closure agree on it. A first call
    // at 12.0 stores 12.0 and draws time 0; a call at 12.5 then draws 0.5.
    animation.valuesAt = [badge, height, start](double time) {
        if (!*start) *start = time;
        const BadgeMotion motion = badgeMotion(badge, time - **start, height);
        return AnimatedValues{{0, motion.rise}, motion.opacity};
    };
    animation.reach = Size{0, badgeMaxRise(badge, height)};
    badge_->addAnimation("badge", std::move(animation));
    // Without a picture there is nothing to repaint, so no timer is started.
    if (badge_->contents().isNull()) return;
    badgeRepaint_ = scheduleRepeatingInStep(timerOwner_, 1 / kBadgeFramesPerSecond, [this] {
        if (badge_->isHidden() || !badgeKind_) {
            badgeRepaint_.invalidate();
            return;
        }
        badge_->setNeedsDisplay();
    });
}

// The letters are one picture at several sizes: at a scale of 0.5, a picture 14 points wide gives
// a letter 7 wide. They start transparent, and the ticks fade them in.
void PetRenderer::startSnore() {
    const auto picture = PropArt::render(PropArt::Item::snore, propStyle, spriteHeight_, propFolder);
    if (!picture) return;
    // The cycle keeps the unscaled height, the same measure that sets the start positions below.
    SnoreCycle cycle{{}, picture->height, 0};
    for (int i = 0; i < SnoreLetters::kLetters; ++i) {
        const double scale = SnoreLetters::kScales[static_cast<std::size_t>(i)];
        Layer& letter = badge_->addSublayer();
        letter.setContents(picture->image);
        letter.setBounds(Rect(0, 0, scale * picture->width, scale * picture->height));
        letter.setOpacity(0);
        letter.setPosition({SnoreLetters::startX(i, picture->width, snoreFacesRight_),
                            SnoreLetters::startY(i, picture->height)});
        cycle.letters.push_back(&letter);
    }
    // The closure owns its copy of the cycle and needs mutable to advance the counter. A rebuilt
    // badge therefore begins again from 0.
    snoreTimer_ = scheduleRepeatingInStep(timerOwner_, SnoreLetters::kTickInterval, [cycle]() mutable { cycle.tick(); });
}

}  // namespace pelto
