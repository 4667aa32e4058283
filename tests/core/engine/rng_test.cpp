/*
 * Pins down the random generator the pet's behaviour draws from: equal seeds give equal sequences,
 * a copy carries the state on independently, and each kind of draw uses up a known number of
 * outputs. Scripted generators feed chosen fractions, including exactly 0 and 1, to reach edges a
 * seeded run would hardly ever hit.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/engine/rng.hpp"

namespace pelto {
namespace {

std::vector<double> drawUnits(Rng& rng, int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(rng.unit());
    return out;
}

TEST(RngSeeding, SameSeedSameDrawsAndKnownFirstOutput) {
    Rng a(42), b(42), c(43);
    EXPECT_EQ(drawUnits(a, 100), drawUnits(b, 100));
    EXPECT_NE(drawUnits(a, 10), drawUnits(c, 10));
    // Pins the sequence so that a change of generator shows up as a failure:
    // recorded traces of pet behaviour depend on it.
    Rng zero(0);
    EXPECT_EQ(zero.next(), 0x99EC5F36CB75F2B4ULL);
}

TEST(RngCopies, DivergeOnlyWhenDrivenDifferently) {
    Rng original(7);
    original.unit();
    Rng copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.unit(), original.unit());
    copy.unit();
    EXPECT_NE(copy, original);
    EXPECT_NE(copy.unit(), original.unit());
}

TEST(RngDraws, EachDrawConsumesExactlyOneOutput) {
    const std::array<double, 3> weights{1, 2, 3};
    // Never drawn from, so it still holds the starting state the all-zero weights are compared
    // with at the end: with nothing to pick, weighted returns no index and uses up no output.
    Rng reference(9);
    for (int draw = 0; draw < 6; ++draw) {
        Rng rng(9);
        switch (draw) {
            case 0: rng.unit(); break;
            case 1: rng.inRange(ClosedRange<double>{1, 2}); break;
            case 2: rng.inRange(ClosedRange<int>{1, 6}); break;
            case 3: rng.chance(0.5); break;
            case 4: rng.index(5); break;
            case 5: rng.weighted(weights); break;
        }
        Rng once(9);
        once.next();
        // Equality compares generator state, so a draw that took two outputs, or none, would fail
        // here. Such a change would shift every later draw of a seeded run.
        EXPECT_EQ(rng, once) << "draw " << draw;
    }
    Rng none(9);
    const std::array<double, 2> zeros{0, 0};
    EXPECT_EQ(none.weighted(zeros), std::nullopt);
    EXPECT_EQ(none, reference);
}

TEST(RngDraws, ClosedRangesReachBothEnds) {
    Rng rng(1);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const auto v = rng.inRange(ClosedRange<int>{3, 5});
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        sawLow |= v == 3;
        sawHigh |= v == 5;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    auto ends = Rng::scripted({0.0, 1.0, 1.0});
    EXPECT_EQ(ends.inRange(ClosedRange<double>{2.5, 4.0}), 2.5);
    EXPECT_EQ(ends.inRange(ClosedRange<double>{2.5, 4.0}), 4.0);
    // A fraction of exactly 1 must give the top value; scaling by the three values alone would
    // give 1 + 3 = 4, outside the range.
    EXPECT_EQ(ends.inRange(ClosedRange<int>{1, 3}), 3);
    // The widest range must neither overflow nor leave its bounds.
    constexpr ClosedRange<std::int64_t> widest{INT64_MIN, INT64_MAX};
    auto extremes = Rng::scripted({0.0, 1.0, 0.5});
    EXPECT_EQ(extremes.inRange(widest), INT64_MIN);
    EXPECT_GT(extremes.inRange(widest), INT64_MAX - 4096);  // within a double's precision of the top
    // Half of the full 64-bit span above the minimum is 0.
    EXPECT_EQ(extremes.inRange(widest), 0);
}

TEST(RngDraws, ChanceZeroNeverAndOneAlwaysFires) {
    Rng rng(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_FALSE(rng.chance(0));
        ASSERT_TRUE(rng.chance(1));
    }
    // These fractions sit right on the limits: a draw of 0 must not fire a chance of 0, and a draw
    // of 1 must still fire a chance of 1.
    auto edge = Rng::scripted({0.0, 1.0});
    EXPECT_FALSE(edge.chance(0));
    EXPECT_TRUE(edge.chance(1));
}

TEST(RngDraws, WeightedPickWalksTheListInOrder) {
    const std::array<double, 4> weights{1, 0, 2, 1};  // total 4
    struct Case { double fraction; std::size_t expected; };
    // The fraction is scaled by the total: 0.24 gives 0.96, inside the first weight, while 0.25
    // gives exactly 1, which passes it, skips the zero weight and lands on index 2. A fraction of
    // 1 gives 4, the total itself, and must still pick the last entry.
    for (const Case c : {Case{0.0, 0}, Case{0.24, 0}, Case{0.25, 2}, Case{0.74, 2}, Case{0.75, 3}, Case{1.0, 3}}) {
        auto rng = Rng::scripted({c.fraction});
        EXPECT_EQ(rng.weighted(weights), c.expected) << c.fraction;
    }
}

TEST(RngScript, ReplaysThenContinuesWithTheSeed) {
    auto rng = Rng::scripted({0.5, 0.2}, 11);
    EXPECT_EQ(rng.unit(), 0.5);
    EXPECT_EQ(rng.index(10), 2u);
    EXPECT_EQ(rng.scriptRemaining(), 0u);
    Rng seeded(11);
    // The scripted draws leave the seeded sequence untouched, so the first draw after the script
    // equals the first of a fresh generator with seed 11.
    EXPECT_EQ(rng.unit(), seeded.unit());
}

}  // namespace
}  // namespace pelto
