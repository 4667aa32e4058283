#include <algorithm>

#include "app/base/timers.hpp"
#include "app/holding_box/shelf_controller.hpp"
#include "app/holding_box/shelf_view.hpp"

// Following drags of files and links that start anywhere on screen: the box
// jumps beside the pointer once per drag and goes home (or away) after it.
namespace pelto::holding_box {
namespace {

// The drag pasteboard is looked at no more often than this while the mouse drags.
constexpr double kLookInterval = 0.1;
// After a followed drag ends, the box waits this long for a drop to land.
constexpr double kSettleDelay = 0.6;
// Beside the pointer: this far to its side, the pointer at the box's upper part.
constexpr double kPointerGap = 60;
constexpr double kPointerHeight = 0.75;

}  // namespace

void ShelfController::handleMonitorEvent(const platform::MouseEvent& event) {
    if (event.kind == platform::MouseEvent::Kind::leftUp) {
        if (view_->isDraggingOut()) {
            lookAtDrag(event.position);
        } else if (watcher_.released()) {
            settleTimer_.invalidate();
            settleTimer_ = scheduleOnce(*this, kSettleDelay, [this] { settleAfterDrag(); });
        }
        return;
    }
    const double now = services_.clock.mediaSeconds();
    if (!view_->isDraggingOut() && now - lastLook_ < kLookInterval) return;
    lastLook_ = now;
    lookAtDrag(event.position);
}

void ShelfController::handleDragStarted(Point pointer) {
    lastLook_ = services_.clock.mediaSeconds();
    lookAtDrag(pointer);
}

void ShelfController::lookAtDrag(Point mouse) {
    platform::DragPasteboard& pasteboard = services_.platform.drag();
    if (view_->isDraggingOut()) {
        // The box's own outgoing drag is no drag to follow: its change count
        // is marked as seen so that it is not taken up later either.
        watcher_.dragged(pasteboard.changeCount(), [] { return false; });
        return;
    }
    followDrag(pasteboard.changeCount(), pasteboard, mouse);
}

void ShelfController::followDrag(long changeCount, platform::DragPasteboard& pasteboard, Point mouse) {
    const bool wasFollowing = watcher_.isDragging();
    const bool began =
        watcher_.dragged(changeCount, [&pasteboard] { return platform::offersFilesOrLinks(pasteboard.types()); });
    if (!began) {
        // A new drag of text alone ends a followed drag whose release was
        // missed; the box must not stay out for it.
        if (wasFollowing && !watcher_.isDragging()) refresh();
        return;
    }
    // The last drag's box would otherwise go home in the middle of this one.
    settleTimer_.invalidate();
    const Placement place = placement();
    Rect screen = place.screen;
    for (const platform::ScreenInfo& info : services_.platform.desktop().screens()) {
        if (info.frame.contains(mouse)) {
            screen = info.visibleFrame;
            break;
        }
    }
    view_->layoutBox(place.style, place.spriteHeight);
    const double w = view_->boxSize().width;
    const double h = view_->boxSize().height;
    double x = mouse.x + kPointerGap;
    if (x + w > screen.maxX()) x = mouse.x - kPointerGap - w;
    double y = mouse.y - kPointerHeight * h;
    x = std::max(x, screen.minX());
    x = std::min(x, screen.maxX() - w);
    y = std::max(y, screen.minY());
    y = std::min(y, screen.maxY() - h - ShelfView::kCaptionRoom);
    moveBox(Rect{x, y, w, h}, screen, false);
    captionTimer_.invalidate();
    view_->setCaption("Drop here to keep for later");
    view_->setHover(std::nullopt);
    refresh();
}

void ShelfController::settleAfterDrag() {
    view_->setCaption(std::nullopt);
    view_->setHover(std::nullopt);
    refresh();
    reposition(true);
}

void ShelfController::stopWatching() { monitor.reset(); }

}  // namespace pelto::holding_box
