/*
 * Ties the holding box to the pets: it tells the box where to stand, feeds it the platform's
 * pointer and drag events, and sends the first pet over when something is deposited. Events flow
 * from the platform into the box, and the box's deposit signal comes back to the controller. The
 * box's place derives from the first pet's world, so without pets there is no placement and a
 * deposit draws no visit.
 */
#include <QPointer>

#include <cmath>

#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

// The first pet visits the box this many of its widths beside it.
constexpr double kVisitDistance = 0.9;

}  // namespace

void PetController::hookUpShelf() {
    const QPointer<PetController> self(this);
    // Worked out anew at each call, so the answer follows the current world; it is empty once the
    // controller is gone.
    shelf_->home = [self] { return self ? self->shelfPlacement() : std::nullopt; };
    connect(shelf_.get(), &holding_box::ShelfController::deposited, this, &PetController::visitShelf);

    // The box's connections end with the box, and the token ends them earlier.
    const QPointer<holding_box::ShelfController> box(shelf_.get());
    const auto handOver = [box](platform::MouseEvent::Kind kind) {
        return [box, kind](Point position) {
            if (box) box->handleMonitorEvent(platform::MouseEvent{kind, position});
        };
    };
    platform::PlatformEvents& events = services_.platform.events();
    std::vector<QMetaObject::Connection> connections{
        connect(&events, &platform::PlatformEvents::mouseReleased, shelf_.get(),
                handOver(platform::MouseEvent::Kind::leftUp)),
        connect(&events, &platform::PlatformEvents::dragMotion, shelf_.get(),
                handOver(platform::MouseEvent::Kind::leftDragged)),
        connect(&events, &platform::PlatformEvents::dragStarted, shelf_.get(),
                [box, &desktop = services_.platform.desktop()](long, const std::vector<std::string>&) {
                    if (box) box->handleDragStarted(desktop.pointerPosition());
                }),
    };
    // The monitor itself runs only while the pets show (applyVisibility).
    shelf_->monitor.emplace(std::move(connections));
}

std::optional<holding_box::ShelfController::Placement> PetController::shelfPlacement() const {
    if (pets_.empty()) return std::nullopt;
    const Pet& first = *pets_.front();
    // The ground at the right edge of the pet's bounds; the box goes to the right end of that
    // stretch.
    const Surface ground = first.world.groundAt(first.world.bounds.maxX());
    return holding_box::ShelfController::Placement{Point{ground.xRange.upper, ground.y}, screen_.frame,
                                                   first.spriteSize().height,
                                                   first.character().pack.manifest().style};
}

void PetController::visitShelf(double x) {
    if (pets_.empty()) return;
    Pet& first = *pets_.front();
    const double time = now();
    if (!isShowing() || first.engine.isDozing() || first.engine.isDragged()) return;
    const double width = first.spriteSize().width;
    const double petX = first.engine.pose().position.x;
    const double target = petX < x ? x - kVisitDistance * width : x + kVisitDistance * width;
    // With a width of 100 and x at 1000, a pet at 500 gets the target 910 and is called over,
    // while one at 950 is only 40 away and reacts on the spot. A pet on a platform is called over
    // even when near, because this distance ignores height.
    if (std::fabs(petX - target) <= width && !first.engine.isOnPlatform()) {
        first.engine.click(time);
    } else {
        first.engine.comeHere(target, time, first.world);
    }
    beatNow();
}

void PetController::repositionShelf() {
    // A box that follows a file drag stays beside the pointer.
    if (shelf_->isPanelVisible() && !shelf_->watcher().isDragging()) shelf_->reposition(false);
}

}  // namespace pelto::stage
