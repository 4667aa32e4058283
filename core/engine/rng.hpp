#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/base/closed_range.hpp"

namespace pelto {

// The one random source of the core: xoshiro256** seeded through splitmix64, with
// draw functions of our own so a seed gives the same behaviour with every
// standard library. It is a plain value: a copy continues the same sequence, and
// two copies diverge only when they are driven differently.
//
// Every draw below consumes exactly one output, except a weighted pick whose
// weights add up to nothing, which consumes none.
//
// A scripted generator replays given fractions u in [0, 1] before it continues
// with its seeded sequence, so a test can force a choice: unit() gives u (just
// below 1 when u is 1), a closed range gives lower + (upper - lower) u, and whole
// numbers, indices and weighted picks select the slot that u falls into.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0);
    static Rng scripted(std::vector<double> fractions, std::uint64_t seed = 0);

    // The raw 64-bit output.
    std::uint64_t next();

    // Uniform in [0, 1).
    double unit();
    // Uniform in [0, upper); 0 when upper is 0.
    double below(double upper) { return unit() * upper; }
    // Uniform in lower...upper, both ends reachable.
    double inRange(const ClosedRange<double>& range);
    // Uniform over the whole numbers lower...upper, both ends reachable.
    std::int64_t inRange(const ClosedRange<std::int64_t>& range);
    std::int64_t inRange(const ClosedRange<int>& range) {
        return inRange(ClosedRange<std::int64_t>{range.lower, range.upper});
    }
    // True with probability `probability`: a unit draw below it. Chance 0 never
    // fires, chance 1 always does.
    bool chance(double probability) { return unit() < probability; }
    // Uniform over 0...count-1; count must be at least 1.
    std::size_t index(std::size_t count);
    // Draws r in [0, total) and walks the weights subtracting each; the first
    // entry after which r < 0 wins. Non-positive weights never win. None, and
    // no draw, when the weights add up to nothing.
    std::optional<std::size_t> weighted(std::span<const double> weights);

    // Scripted fractions not yet replayed.
    std::size_t scriptRemaining() const { return script_.size() - scriptPosition_; }

    friend bool operator==(const Rng&, const Rng&) = default;

private:
    // A fraction in [0, 1) or, when closed, in [0, 1].
    double fraction(bool closed);

    std::array<std::uint64_t, 4> state_{};
    std::vector<double> script_;
    std::size_t scriptPosition_ = 0;
};

}  // namespace pelto
