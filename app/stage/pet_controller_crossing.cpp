/*
 * Moves the stage from screen to screen as its pets walk or are dragged off the edge, and works
 * out where two pets stand. handleScreenEdges finds a pet past an edge that has a neighbour, and
 * cross shows the stage on that screen and brings the other pets after the leader. follower_ is
 * the state they share: it marks a pet still on its way, whose position outside the new frame must
 * not start a crossing back.
 */
#include <algorithm>

#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"

namespace pelto::stage {
namespace {

// Which edge of the frame a pet at x has passed, if any.
std::optional<Doorway::Side> sideOf(double x, const Rect& frame) {
    // The range is half open: with a frame from 0 to 1920, x 0 is inside and x 1920 has passed the
    // right edge.
    if (x < frame.minX()) return Doorway::Side::left;
    if (x >= frame.maxX()) return Doorway::Side::right;
    return std::nullopt;
}

}  // namespace

void PetController::handleScreenEdges() {
    // While a pet is held, mouseDragged decides about crossings.
    if (press_) return;
    const Rect frame = screen_.frame;
    for (const auto& pet : pets_) {
        const double x = pet->engine.pose().position.x;
        const auto side = sideOf(x, frame);
        if (pet.get() == follower_) {
            if (!side) {
                follower_ = nullptr;
            } else if (!pet->engine.isMoving()) {
                // Walked out behind the leader and stopped: back in.
                const double width = pet->spriteSize().width;
                const double inside = clamped(x, frame.minX() + width, frame.maxX() - width);
                pet->engine.comeHere(inside, now(), pet->world);
            }
            // The follower never leads a crossing, or the stage would jump back for it.
            continue;
        }
        if (!side) continue;
        for (const Neighbor& neighbor : neighbors_) {
            if (neighbor.side != *side) continue;
            cross(*pet, neighbor.screen);
            return;  // one crossing a beat
        }
    }
}

void PetController::cross(Pet& leader, const platform::ScreenInfo& target) {
    const Rect old = screen_.frame;
    const Rect next = target.frame;
    const auto found = doorways(old, {next});
    const std::optional<Doorway::Side> side =
        found.empty() ? std::nullopt : std::optional<Doorway::Side>(found.front().side);

    struct Other {
        Pet* pet;
        std::optional<Point> exit;
    };
    // Exits are found before showOn and refreshWorld, while each pet's world still describes the
    // old screen.
    std::vector<Other> others;
    for (const auto& pet : pets_) {
        const double x = pet->engine.pose().position.x;
        if (pet.get() == &leader || pet->engine.isDragged() || (next.minX() <= x && x < next.maxX())) continue;
        std::optional<Point> exit;
        if (side) {
            const double width = pet->spriteSize().width;
            const double exitX = *side == Doorway::Side::right ? old.maxX() - width : old.minX() + width;
            exit = Point{exitX, pet->world.groundAt(exitX).y};
        }
        others.push_back({pet.get(), exit});
    }

    showOn(target);
    preferredDisplayID_ = target.displayNumber;
    refreshWorld(now());

    const double time = now();
    const double leaderX = leader.engine.pose().position.x;
    for (const Other& other : others) {
        Pet& pet = *other.pet;
        // Centre distance with a tenth to spare: two pets 100 wide stand 110 apart.
        const double half = (leader.spriteSize().width + pet.spriteSize().width) * 0.5 * 1.1;
        if (other.exit) {
            pet.engine.drop(*other.exit);
        } else {
            const Rect bounds = pet.world.bounds;
            // No doorway joins the screens, so the pet falls in from the top beside the leader.
            pet.engine.drop(Point{clamped(leaderX + half, bounds.minX(), bounds.maxX()), bounds.maxY()});
        }
        if (side) {
            // Behind the leader, on the side it came from.
            const double width = pet.spriteSize().width;
            // Leaving to the right with the leader at 2000 and half 110 gives 1890; on a screen
            // starting at 1920, a pet 100 wide is then clamped to 2020.
            const double behind = *side == Doorway::Side::right ? leaderX - half : leaderX + half;
            pet.engine.comeHere(clamped(behind, next.minX() + width, next.maxX() - width), time, pet.world);
        }
        follower_ = &pet;
    }
    repositionShelf();
    publishStatus();
    emit crossed();
}

std::vector<double> PetController::spots(double x, double spread) const {
    if (pets_.size() != 2) return {x};
    const Pet& first = *pets_[0];
    const Pet& second = *pets_[1];
    // The centres end up spread times their touching distance apart: widths 100 and 80 with spread
    // 1.2 give m = 54, so 108 instead of 90.
    const double m = spread * (first.spriteSize().width / 2 + second.spriteSize().width / 2) / 2;
    // Keeping the present left-to-right order spares the pets from passing each other.
    if (second.engine.pose().position.x >= first.engine.pose().position.x) return {x - m, x + m};
    return {x + m, x - m};
}

Point PetController::companionSpot(const World& world, double nearX) {
    const Rect b = world.bounds;
    // A width of 900 shifts by 300, one of 1920 by the full 420.
    const double shift = std::min(420.0, b.width() / 3);
    const double x = nearX < b.midX() ? nearX + shift : nearX - shift;
    return {clamped(x, b.minX(), b.maxX()), b.maxY()};
}

}  // namespace pelto::stage
