#pragma once

#include <algorithm>
#include <compare>

namespace pelto {

// A closed interval lower...upper of numbers or whole numbers. Tuning values use
// it for durations and counts that are drawn with both ends possible.
template <typename T>
struct ClosedRange {
    T lower{};
    T upper{};

    constexpr bool contains(T value) const { return lower <= value && value <= upper; }
    constexpr T span() const { return upper - lower; }

    friend constexpr bool operator==(const ClosedRange&, const ClosedRange&) = default;
};

// The upper bound when the value lies above the range, the lower bound when below,
// else the value itself: min(upper, max(value, lower)).
template <typename T>
constexpr T clamped(T value, const ClosedRange<T>& range) {
    return std::min(range.upper, std::max(value, range.lower));
}

template <typename T>
constexpr T clamped(T value, T lower, T upper) {
    return std::min(upper, std::max(value, lower));
}

}  // namespace pelto
