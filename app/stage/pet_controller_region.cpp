#include <algorithm>

#include "app/stage/opaque_region.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

// Where the overlay takes the pointer and, without a compositing manager, what
// it shows: the opaque pixels of the frames the pets show now.
namespace pelto::stage {

void PetController::updateClickThrough(Point) { updateRegions(); }

std::vector<platform::PixelRect> PetController::paintedRuns() {
    std::vector<platform::PixelRect> runs;
    painted_.clear();
    const Rect& frame = panel_->frame();
    const double panelHeight = frame.height();
    for (Pet* pet : stageOrder_) {
        const PetRenderer& renderer = pet->renderer();
        const SpriteAnimation* clip = renderer.showing();
        const Layer& sprite = renderer.sprite();
        if (!clip || sprite.isHidden() || sprite.bounds().isEmpty()) continue;
        const AlphaMask& mask = clip->masks[static_cast<std::size_t>(renderer.frameIndex())];
        // The sprite layer stands in the view's own points, y up, with its frame
        // about its anchor, as the view paints it; unrounded, the way the hit
        // test reads the frame, so that both agree on every pixel.
        const double scale = renderer.scale();
        const double width = mask.width() * scale, height = mask.height() * scale;
        const double left = sprite.position().x - sprite.anchorPoint().x * width;
        const double bottom = sprite.position().y - sprite.anchorPoint().y * height;
        const double top = panelHeight - (bottom + height);
        const bool mirrored = !renderer.isFacingRight();
        const auto placed = runCache_.runs(mask, left, top, scale, mirrored);
        runs.insert(runs.end(), placed.begin(), placed.end());
        painted_.push_back({pet, mask, Point{frame.minX() + left, frame.minY() + bottom}, scale, mirrored});
    }
    return runs;
}

Pet* PetController::paintedPetUnder(Point point) {
    Pet* lastHit = nullptr;
    bool frontHit = false;
    for (const PaintedFrame& frame : painted_) {
        // A pet let go since is no longer ours to take.
        const bool stillHere = std::any_of(pets_.begin(), pets_.end(), [&](const auto& pet) { return pet.get() == frame.pet; });
        if (!stillHere || !frame.mask.isOpaque(point - frame.origin, frame.scale, frame.mirrored)) continue;
        lastHit = frame.pet;
        if (frame.pet == frontPet_) frontHit = true;
    }
    return frontHit ? frontPet_ : lastHit;
}

void PetController::updateRegions() {
    regionsStale_ = false;
    std::vector<platform::PixelRect> runs = paintedRuns();
    // Without compositing every transparent pixel would show black, so the
    // window shows the pets' opaque pixels alone.
    panel_->setShape(hasCompositor_ ? std::nullopt : std::optional(runs));
    updateSeamShape(runs);
    panel_->setInputRegion(std::move(runs));
}

}  // namespace pelto::stage
