/*
 * Produces the random sequence and shapes it into numbers, indices and weighted picks. The shaped
 * draws go through fraction, which replays the script first and then advances the state with next;
 * calling next directly bypasses the script. Each draw moves shared state, so the order of calls
 * decides the values.
 */
#include "core/engine/rng.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pelto {

namespace {

// Advances x in place, so repeated calls give different words and even seed 0 yields a state that
// is not all zero, which xoshiro needs.
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr double kLargestBelowOne = 0x1.fffffffffffffp-1;

}  // namespace

Rng::Rng(std::uint64_t seed) {
    for (auto& word : state_) word = splitmix64(seed);
}

Rng Rng::scripted(std::vector<double> fractions, std::uint64_t seed) {
    Rng rng(seed);
    for (double& f : fractions) f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
    rng.script_ = std::move(fractions);
    return rng;
}

std::uint64_t Rng::next() {
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    // Taken before state_[1] changes below.
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
}

double Rng::fraction(bool closed) {
    if (scriptPosition_ < script_.size()) {
        const double f = script_[scriptPosition_++];
        return closed ? f : std::min(f, kLargestBelowOne);
    }
    const auto bits = static_cast<double>(next() >> 11);  // 53 random bits
    // The closed divisor lets the largest draw reach exactly 1; the open form stops at 1 - 2^-53.
    return closed ? bits / 9007199254740991.0   // / (2^53 - 1)
                  : bits * 0x1.0p-53;
}

double Rng::unit() { return fraction(false); }

double Rng::inRange(const ClosedRange<double>& range) {
    const double f = fraction(true);
    // Avoids rounding that could miss upper.
    if (f >= 1.0) return range.upper;
    return range.lower + (range.upper - range.lower) * f;
}

std::int64_t Rng::inRange(const ClosedRange<std::int64_t>& range) {
    if (range.upper <= range.lower) {
        // Spends a draw so later values stay aligned.
        fraction(false);
        return range.lower;
    }
    // Unsigned arithmetic keeps the width exact even for the widest ranges, where
    // upper - lower would overflow a signed subtraction.
    const std::uint64_t width = static_cast<std::uint64_t>(range.upper) - static_cast<std::uint64_t>(range.lower);
    // For 1...6 the width is 5; a fraction of 0.5 gives slot 3, hence 4.
    const double slot = std::floor(fraction(false) * (static_cast<double>(width) + 1.0));
    // For huge widths the double rounds, so the slot is capped before a cast that could overflow.
    const std::uint64_t offset = slot >= static_cast<double>(width) ? width : static_cast<std::uint64_t>(slot);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(range.lower) + offset);
}

std::size_t Rng::index(std::size_t count) {
    const double f = fraction(false);
    if (count <= 1) return 0;
    const auto slot = static_cast<std::size_t>(std::floor(f * static_cast<double>(count)));
    return std::min(slot, count - 1);
}

std::optional<std::size_t> Rng::weighted(std::span<const double> weights) {
    double total = 0;
    std::optional<std::size_t> lastPositive;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0) {
            total += weights[i];
            lastPositive = i;
        }
    }
    if (!(total > 0)) return std::nullopt;
    // With weights 1, 0, 3 and a unit draw of 0.5, r goes 2, 1, -2 and index 2 wins.
    double r = below(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0)) continue;
        r -= weights[i];
        if (r < 0) return i;
    }
    return lastPositive;  // rounding left r at exactly 0 after the last weight
}

}  // namespace pelto
