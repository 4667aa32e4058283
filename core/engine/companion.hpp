#pragma once

#include <optional>

#include "core/base/geometry.hpp"

namespace pelto {

// What one pet knows of the other: the snapshot the stage hands each engine in
// its beat input, taken from the other engine's `asCompanion()`.
struct Companion {
    Point position{};
    double bodyHalfWidth = 0;
    // Where it lies, or is about to lie, to sleep or settle.
    std::optional<double> bedX{};
    // Neither moving nor dragged.
    bool isStill = true;
    // In a pose that should not be disturbed.
    bool isSettled = false;
    // Busy at the Trash.
    bool isRummaging = false;

    friend bool operator==(const Companion&, const Companion&) = default;
};

}  // namespace pelto
