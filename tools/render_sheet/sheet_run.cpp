/*
 * Plays the poses through one PetRenderer on a manual clock and captures the picture after
 * changes. The view's dirty handler sets a flag, and the capture step paints a cell only when that
 * flag is set. Captures follow the applying of a pose and each due time within its hold. Renderer
 * and clock persist across poses, so a pose starts from whatever the previous one left showing.
 */
#include "tools/render_sheet/sheet_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QPainter>

#include "app/base/manual_scheduler.hpp"
#include "app/rendering/pet_renderer.hpp"
#include "tools/render_sheet/sheet_props.hpp"

namespace pelto::sheet {

namespace {

// Compares the frames, not the pointers. A null clip matches nothing, not even another null.
bool sameFrames(const SpriteAnimation* a, const SpriteAnimation* b) {
    return a && b && a->frames == b->frames;
}

const char* clipKind(const PetRenderer& renderer, PetState state) {
    // The current clip is tested first, so a turn clip with equal frames would still be named main
    // or alternate.
    if (sameFrames(renderer.showing(), renderer.current())) return renderer.poseIndex() == 0 ? "main" : "alternate";
    if (renderer.animations && sameFrames(renderer.showing(), renderer.animations->turn(state))) return "turn";
    return "transition";
}

std::string describeCell(std::size_t cell, std::size_t poseIndex, double time, const PetRenderer& renderer,
                         PetState state) {
    const SpriteAnimation* clip = renderer.showing();
    char line[256];
    std::snprintf(line, sizeof line, "cell %zu pose=%zu t=%.3f clip=%s frame=%d/%zu facing=%s effect=%s", cell,
                  poseIndex, time, clip ? clipKind(renderer, state) : "none", renderer.frameIndex(),
                  clip ? clip->frames.size() : 0, renderer.isFacingRight() ? "right" : "left",
                  renderer.effect().isHidden() ? "hidden" : "shown");
    return line;
}

}  // namespace

ContactGrid runSheet(const Pack& pack, const SheetOptions& options, const std::vector<SheetPose>& poses,
                     const std::function<void(const std::string&)>& printLine) {
    ManualScheduler scheduler;
    PetRenderer renderer{Rng(options.seed)};
    renderer.animations = pack.animations(options.variantID, std::nullopt);
    renderer.reactEffect = pack.reactEffect();
    renderer.propStyle = pack.manifest().style;
    renderer.setSmoothScaling(pack.manifest().render.filter == Manifest::Render::Filter::linear);

    // The pet at the pack's default scale, its anchor on a fixed point with
    // room around it for effects reaching past the frame.
    const double scale = pack.manifest().render.defaultScale;
    const Size sprite{std::round(pack.frameWidth() * scale), std::round(pack.frameHeight() * scale)};
    renderer.configure(sprite, scale);
    // Props stand beside the pet and badges rise over it.
    const double room = showsProps(poses) ? 1.0 : 0.3;
    // A 100 by 80 sprite without props gets a margin of 30 and a 160 by 140 cell; with props the
    // margin is 100. Small sprites keep at least 16.
    const double margin = std::ceil(std::max(16.0, room * std::max(sprite.width, sprite.height)));
    const QSize cellSize(static_cast<int>(sprite.width + 2 * margin), static_cast<int>(sprite.height + 2 * margin));
    renderer.view().setSize({static_cast<double>(cellSize.width()), static_cast<double>(cellSize.height())});
    const Point stand{cellSize.width() / 2.0, margin};
    const Point anchor = pack.anchor();
    // The anchor is a fraction of the sprite size. In that 160 wide cell, an anchor x of 0.5 puts
    // the left edge at 80 - 50 = 30, exactly the margin.
    const Rect spriteFrame(stand.x - anchor.x * sprite.width, stand.y - anchor.y * sprite.height, sprite.width,
                           sprite.height);

    ContactGrid grid(cellSize);
    bool changed = false;
    // Installed after configuring and sizing the view, so that setup doesn't count as a change.
    renderer.view().setDirtyHandler([&](const QRect&) { changed = true; });
    const auto recordIfChanged = [&](std::size_t poseIndex, PetState state) {
        if (!changed) return;
        // Cleared before painting, so a change signalled while painting is kept for the next
        // check.
        changed = false;
        QImage cell = grid.blankCell();
        QPainter painter(&cell);
        renderer.view().paint(painter, cell.rect(), scheduler.now());
        // The painter must let go of the image before it is moved into the grid.
        painter.end();
        printLine(describeCell(grid.count(), poseIndex, scheduler.now(), renderer, state) + describeProps(renderer));
        grid.add(std::move(cell));
    };

    for (std::size_t i = 0; i < poses.size(); ++i) {
        const SheetPose& pose = poses[i];
        const SheetProps props = placeProps(pose, stand, sprite);
        renderer.applyPose(pose.state, pose.repeats, pose.replay, pose.facingRight, props.prop, spriteFrame,
                           props.extraProps, pose.badge, props.bin, pose.plain);
        recordIfChanged(i, pose.state);
        // Multiplied from the index instead of summed, so rounding doesn't build up: a hold of 1.5
        // ends poses at 1.5, 3 and 4.5.
        const double end = static_cast<double>(i + 1) * options.hold;
        // Stepping to one due time after another captures the pictures in between, which a single
        // jump to the end would miss. The next time is asked for again after each step because
        // callbacks may schedule more work.
        for (auto due = scheduler.nextDueTime(); due && *due <= end; due = scheduler.nextDueTime()) {
            scheduler.advanceTo(*due);
            recordIfChanged(i, pose.state);
        }
        // Covers the rest of the hold, so the next pose starts exactly at the boundary.
        scheduler.advanceTo(end);
    }
    return grid;
}

}  // namespace pelto::sheet
