/*
 * Checks badge animation as plain functions: each expectation passes a tick or an elapsed time
 * straight in, so no clock, view or earlier call plays a part. The snore letters are sampled tick
 * by tick through one cycle, while the other badges are sampled at chosen seconds.
 */
#include <gtest/gtest.h>

#include "app/rendering/badge_motion.hpp"

namespace pelto {
namespace {

TEST(SnoreLetters, ShowOneAfterAnotherAndVanishTogether) {
    // Per tick 0..17 for the three letters: 0 hidden, 5 half, 9 full.
    const char* expected[] = {
        "005999999999995000",
        "000005999999995000",
        "000000005999995000",
    };
    for (int letter = 0; letter < SnoreLetters::kLetters; ++letter) {
        for (int tick = 0; tick < SnoreLetters::kCycle; ++tick) {
            const char digit = expected[letter][tick];
            const double opacity = digit == '0' ? 0 : digit == '5' ? 0.5 : 1;
            EXPECT_EQ(SnoreLetters::opacity(letter, tick), opacity) << "letter " << letter << " tick " << tick;
        }
    }
}

TEST(SnoreLetters, ClimbFromTheirStartToNearlyHalfThePictureHeight) {
    EXPECT_DOUBLE_EQ(SnoreLetters::climb(0, 2, 20), 0);
    // Letter 0 appears at tick 2 and is last seen at tick 14, so tick 8 is 6 of 12 ticks along a
    // climb of 9 and gives 4.5. Letter 2 starts at tick 8 yet also reaches 9 at tick 14.
    EXPECT_DOUBLE_EQ(SnoreLetters::climb(0, 8, 20), 6.0 / 12 * 9);
    EXPECT_DOUBLE_EQ(SnoreLetters::climb(2, 14, 20), 9);
    EXPECT_DOUBLE_EQ(SnoreLetters::climb(2, 15, 20), 0);
    EXPECT_DOUBLE_EQ(SnoreLetters::startX(1, 10, true), 11.5);
    EXPECT_DOUBLE_EQ(SnoreLetters::startX(1, 10, false), -11.5);
    EXPECT_DOUBLE_EQ(SnoreLetters::startY(2, 10), 20);
}

TEST(BadgeMotion, BobsAndRisesAsFunctionsOfTime) {
    struct Case {
        Badge badge;
        double elapsed;
        double rise;
        double opacity;
    };
    // The cup peaks at 0.6 s and is back down at 1.2 s; hearts and notes start over after 0.9 s,
    // so 1.125 s reads like 0.225 s.
    const Case cases[] = {
        {Badge::cup, 0, 0, 1},       {Badge::cup, 0.3, 2.5, 1},   {Badge::cup, 0.6, 5, 1},
        {Badge::trashTip, 0.9, 2.5, 1}, {Badge::trashTip, 1.2, 0, 1}, {Badge::cup, 1.5, 2.5, 1},
        {Badge::hearts, 0, 0, 1},    {Badge::hearts, 0.45, 10, 0.5}, {Badge::notes, 0.9 + 0.225, 5, 0.75},
        {Badge::zzz, 0.7, 0, 1},
    };
    for (const Case& c : cases) {
        const BadgeMotion motion = badgeMotion(c.badge, c.elapsed, 20);
        EXPECT_NEAR(motion.rise, c.rise, 1e-9) << toString(c.badge) << " at " << c.elapsed;
        EXPECT_NEAR(motion.opacity, c.opacity, 1e-9) << toString(c.badge) << " at " << c.elapsed;
    }
}

}  // namespace
}  // namespace pelto
