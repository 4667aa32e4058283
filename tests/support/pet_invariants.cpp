#include "tests/support/engine_probe.hpp"
#include "tests/support/pet_invariants.hpp"

#include <algorithm>
#include <type_traits>

namespace pelto::testing {

std::optional<double> deadline(const BehaviorEngine& pet) {
    return std::visit(
        [&](const auto& a) -> std::optional<double> {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, activity::Acting>) {
                return a.until + pet.setup().config.cueLinger;
            } else if constexpr (requires { a.until; }) {
                return a.until;
            } else {
                return std::nullopt;
            }
        },
        inside(pet).activity);
}

std::vector<std::string> PetInvariants::check(const BehaviorEngine& pet, const World& world, double now) {
    std::vector<std::string> faults;
    const Point at = pet.pose().position;
    if (!at.isFinite()) return {"position is not finite"};
    const Rect& b = world.bounds;
    // Jumps arc above their higher end, and a pursuit hop lifts the pet.
    const double headroom = pet.isAirborne() || kindOf(pet) == ActivityKind::pursuing
                                ? pet.setup().config.jumpArc + 3 * pet.setup().bodyHalfWidth
                                : 0.5;
    // A pet in the air finishes the move it began in the world it left, so a
    // floor that rises under it (the Dock hid) leaves it below the new bottom
    // until it lands and is lifted onto the floor; never below where it left from.
    if (!pet.isAirborne()) {
        takeoffBottom_.reset();
    } else if (!takeoffBottom_) {
        takeoffBottom_ = b.minY();
    }
    const double bottom = takeoffBottom_ ? std::min(b.minY(), *takeoffBottom_) : b.minY();
    if (at.x < b.minX() - 0.5 || at.x > b.maxX() + 0.5 || at.y < bottom - 0.5 || at.y > b.maxY() + headroom) {
        faults.push_back("outside the bounds");
    }
    if (const auto until = deadline(pet); until && *until < now) faults.push_back("outlived its deadline");
    if (const auto* walking = std::get_if<activity::Walking>(&inside(pet).activity)) {
        if (!walkingJourney_ || *walkingJourney_ != walking->journey) {
            walkingJourney_ = walking->journey;
            walkingSince_ = now;
        } else if (now - *walkingSince_ > 120) {
            faults.push_back("stuck on one walk");
            walkingSince_ = now;
        }
    } else {
        walkingJourney_.reset();
    }
    for (const Prop& prop : pet.pose().extraProps) {
        if (!prop.position.isFinite()) faults.push_back("a prop is not finite");
    }
    if (pet.pose().prop && !pet.pose().prop->position.isFinite()) faults.push_back("the main prop is not finite");
    for (const Flight& flight : inside(pet).propFlights) {
        if (flight.bone && *flight.bone >= pet.pose().extraProps.size()) {
            faults.push_back("a flight names a missing bone");
        }
    }
    return faults;
}

}  // namespace pelto::testing
