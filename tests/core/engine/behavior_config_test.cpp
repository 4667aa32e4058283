/*
 * Checks the engine's tuning values and the ways they are changed: switching random actions off,
 * scaling the pace, and taking over a pack's habits. The expected result is mostly a fresh default
 * config with just the intended fields altered, compared as a whole, so a change to an unrelated
 * field fails too. Pace and habits are both worked out from the defaults, which makes repeated
 * calls replace one another.
 */
#include "core/engine/behavior_config.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace pelto {
namespace {

// Every default, written out in declaration order.
BehaviorConfig writtenDefaults() {
    // Designated initialisers must follow the declaration order or the code does not compile. A
    // field left out here silently takes its default, so the comparison below would pass without
    // checking it: add each new field by hand.
    return BehaviorConfig{
        .sleepAfter = 300,
        .actionInterval = {5, 15},
        .sitDuration = {20, 60},
        .groomDuration = {6, 14},
        .walkSpeed = 60,
        .runSpeed = 150,
        .stalkSpeed = 25,
        .stalkChance = 0.25,
        .stalkReach = 240,
        .crossChance = 0.1,
        .walkWeight = 4,
        .sitWeight = 3,
        .groomWeight = 2,
        .idleWeight = 0.25,
        .climbWeight = 1.5,
        .peekWeight = 0.6,
        .zoomWeight = 0.5,
        .zoomLaps = {2, 3},
        .zoomDistance = 320,
        .cursorRadius = 150,
        .chaseChance = 0.2,
        .chaseTimeout = 4,
        .wiggleDuration = 1,
        .teaseDistance = 160,
        .teaseDuration = 3,
        .lingerDelay = 3,
        .begDuration = 5,
        .rubDuration = 3,
        .rubReach = 0.85,
        .bellyChance = 0.5,
        .eatDuration = 3,
        .bowlDistance = 140,
        .eatingReach = 0.92,
        .greetsOnReturn = true,
        .bringsGift = false,
        .giftDuration = 5,
        .mouthReach = {0.8, 0.45},
        .yarnDuration = 8,
        .yarnHeight = 0.85,
        .yarnBounce = 0.45,
        .petDuration = 2,
        .kneadDuration = 3,
        .kneadAfterPetting = 4,
        .throwDistance = {220, 420},
        .ballFlightDuration = 0.9,
        .laserDuration = 10,
        .laserReach = 14,
        .swatReach = 0.85,
        .maxFlingSpeed = 1600,
        .breakNudgeDuration = 15,
        .watchLinger = 15,
        .jumpArc = 40,
        .gravity = 2400,
        .jumpReach = 3,
        .climbSpeed = 120,
        .rummageWeight = 1.5,
        .rummageCooldown = 1800,
        .sniffDuration = 3,
        .rummagePause = 0.5,
        .rummageDuration = 2.4,
        .boneCount = {2, 3},
        .boneFlightDuration = 0.8,
        .trashTipDuration = 8,
        .boneArc = 1.1,
        .binMouth = 0.7,
        .personalSpace = 0.85,
        .snuggleGap = 0.53,
        .cueLinger = 45,
        .huntWeight = 0.3,
        .huntRounds = {2, 3},
        .huntChance = 0.5,
        .pounceDistance = 1.6,
        .batDuration = 1.4,
        .flickDistance = 3,
        .flickDuration = 0.45,
        .toyLinger = 90,
        .pounceReach = 0.6,
        .toyWeight = 0.4,
        .playDistance = 3,
        .playReach = 1.15,
        .flutterSpeed = 2,
        .flutterReach = 5.5,
        .hopDistance = 1.7,
        .boxSeat = 0.2,
        .spookWeight = 0.3,
        .knockWeight = 0.8,
        .knockDuration = 2,
        .gloatDuration = 2.5,
        .napWeight = 0,
        .napDuration = {40, 90},
        .ambushChance = 0.35,
        .ambushCooldown = 90,
        .ambushReach = 5,
        .ambushDelay = 1.2,
        .reachDelay = 0.8,
        .pawDelay = 0.6,
        .pawDuration = 1.8,
        .wallWeight = 0.7,
        .tapDuration = 3,
        .pawReach = 1.1,
        .tickleDuration = 2.5,
        .landingPause = 0.6,
        .composureDuration = 3,
        .rideSpeed = 900,
    };
}

TEST(BehaviorConfig, DefaultsMatchTheTuningTable) {
    EXPECT_EQ(BehaviorConfig(), writtenDefaults());
    EXPECT_EQ(BehaviorConfig().napWeight, 0);
}

// Takes one sample each of a plain number, a member of a point, the end of a range and a flag. The
// config is reset between them, so each inequality rests on a single field.
TEST(BehaviorConfig, EqualityCoversEveryKindOfField) {
    BehaviorConfig changed;
    changed.rideSpeed = 901;
    EXPECT_NE(changed, BehaviorConfig());
    changed = BehaviorConfig();
    changed.mouthReach.y = 0.5;
    EXPECT_NE(changed, BehaviorConfig());
    changed = BehaviorConfig();
    changed.huntRounds.upper = 4;
    EXPECT_NE(changed, BehaviorConfig());
    changed = BehaviorConfig();
    changed.greetsOnReturn = false;
    EXPECT_NE(changed, BehaviorConfig());
    changed = BehaviorConfig();
    // NaN is unequal to itself, so a config holding one does not even equal itself. Whole-config
    // comparisons like those below need fields free of NaN.
    changed.sleepAfter = NAN;
    EXPECT_NE(changed, changed);
}

TEST(BehaviorConfig, DisablingRandomActionsZeroesTheFourteenWeightsAlone) {
    BehaviorConfig config;
    // The nap weight is 0 by default, so it has to be raised first or its zeroing would not show.
    config.napWeight = 2;
    // A value other than the default shows that the call leaves this field alone and does not
    // reset it to 0.2.
    config.chaseChance = 0.7;
    config.disableRandomActions();

    BehaviorConfig expected;
    expected.chaseChance = 0.7;
    expected.walkWeight = expected.sitWeight = expected.groomWeight = expected.idleWeight = 0;
    expected.climbWeight = expected.zoomWeight = expected.peekWeight = expected.rummageWeight = 0;
    expected.huntWeight = expected.knockWeight = expected.spookWeight = expected.napWeight = 0;
    expected.toyWeight = expected.wallWeight = 0;
    EXPECT_EQ(config, expected);
}

// An empty argument leaves the value unset, which differs from passing 0: an unset speed counts as
// factor 1, a zero speed is refused.
Manifest::Personality personality(std::optional<double> speed, std::optional<double> activity) {
    Manifest::Personality p;
    p.speed = speed;
    p.activity = activity;
    return p;
}

TEST(BehaviorConfig, TuningWithNoPersonalityAtUnitFactorsKeepsTheDefaults) {
    BehaviorConfig config;
    config.setHabits(std::nullopt);
    config.setPace(std::nullopt, 1, 1);
    EXPECT_EQ(config, BehaviorConfig());

    // The same for a personality without any values.
    config.setHabits(Manifest::Personality());
    config.setPace(Manifest::Personality(), 1, 1);
    EXPECT_EQ(config, BehaviorConfig());
}

TEST(BehaviorConfig, PaceMultipliesTheUsersFactorsByThePacks) {
    BehaviorConfig config;
    // The speed factor is 2.0 * 1.5 = 3, which takes walking from 60 to 180. The activity factor
    // is 0.5, and the waits are divided by it, so {5, 15} becomes {10, 30}: a less active pet
    // rests longer.
    config.setPace(personality(1.5, std::nullopt), 2.0, 0.5);
    BehaviorConfig expected;
    expected.walkSpeed = 180;
    expected.runSpeed = 450;
    expected.stalkSpeed = 75;
    expected.climbSpeed = 360;
    expected.actionInterval = {10, 30};
    expected.sitDuration = {40, 120};
    EXPECT_EQ(config, expected);

    // Activity touches only the rests and the sits.
    config = BehaviorConfig();
    // Here activity is 4 * 0.5 = 2, which halves the waits from {5, 15} to {2.5, 7.5}. Grooming
    // and naps keep their lengths.
    config.setPace(personality(std::nullopt, 0.5), 1, 4);
    EXPECT_EQ(config.actionInterval, (ClosedRange<double>{2.5, 7.5}));
    EXPECT_EQ(config.sitDuration, (ClosedRange<double>{10, 30}));
    EXPECT_EQ(config.groomDuration, (ClosedRange<double>{6, 14}));
    EXPECT_EQ(config.napDuration, (ClosedRange<double>{40, 90}));
}

TEST(BehaviorConfig, PaceReplacesInsteadOfCompounding) {
    BehaviorConfig config;
    // Each call scales the default of 60, not the current speed. Two calls with 2.0 therefore give
    // 120 and not 240, and 0.5 afterwards gives 30 and not 60.
    config.setPace(std::nullopt, 2.0, 1);
    config.setPace(std::nullopt, 2.0, 1);
    EXPECT_EQ(config.walkSpeed, 120);
    config.setPace(std::nullopt, 0.5, 1);
    EXPECT_EQ(config.walkSpeed, 30);
}

TEST(BehaviorConfig, PaceRefusesFactorsThatAreNotFinitePositiveNumbers) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::optional<Manifest::Personality> personality;
        double speed;
        double activity;
    };
    // The factors are judged one by one as well as by their product. In "two negatives", -2 * -1
    // would give a harmless-looking 2. In the last two cases each factor is valid, but 1e310
    // overflows a double to infinity and 1e-600 underflows to zero.
    const std::vector<Case> cases = {
        {"zero speed", std::nullopt, 0, 1},
        {"negative activity", std::nullopt, 1, -1},
        {"NaN speed", std::nullopt, nan, 1},
        {"infinite activity", std::nullopt, 1, inf},
        {"zero pack speed", personality(0, std::nullopt), 1, 1},
        {"NaN pack activity", personality(std::nullopt, nan), 1, 1},
        {"two negatives", personality(-2, std::nullopt), -1, 1},
        {"a product too large", personality(1e300, std::nullopt), 1e10, 1},
        {"a product too small", personality(std::nullopt, 1e-300), 1, 1e-300},
    };
    for (const Case& c : cases) {
        BehaviorConfig config;
        // Starting away from the defaults lets the comparison catch both a half-written config and
        // one that was reset before the throw.
        config.setPace(std::nullopt, 1.5, 1.5);
        const BehaviorConfig before = config;
        // Both factors must be checked before any field is written: with a good speed and a bad
        // activity, the speeds would otherwise already have changed.
        EXPECT_THROW(config.setPace(c.personality, c.speed, c.activity), std::invalid_argument) << c.name;
        EXPECT_EQ(config, before) << c.name;
    }
}

TEST(BehaviorConfig, HabitsTakeThePacksValuesAndDefaultTheRest) {
    Manifest::Personality habits;
    habits.sleepAfter = 120;
    // A weight of 0 is a real choice that turns walking off, while weights the pack does not name
    // fall back to their defaults.
    habits.weights = {{"walk", 0}, {"rummage", 5}};
    habits.chaseChance = 0;

    BehaviorConfig config;
    config.huntWeight = 9;  // not a pack's to set
    config.setHabits(habits);

    BehaviorConfig expected;
    expected.huntWeight = 9;
    expected.sleepAfter = 120;
    expected.walkWeight = 0;
    expected.rummageWeight = 5;
    expected.chaseChance = 0;
    EXPECT_EQ(config, expected);

    // Without weights, and then without a personality, the twelve return to their defaults.
    habits.weights.reset();
    // Values from the earlier call do not linger: walk goes from 0 back to 4 and rummage from 5 to
    // 1.5, although the config was not reset in between.
    config.setHabits(habits);
    EXPECT_EQ(config.walkWeight, 4);
    EXPECT_EQ(config.rummageWeight, 1.5);
    // Without a personality, sleepAfter and chaseChance return to their defaults too, while the
    // hunt weight of 9 stays because habits do not touch it.
    config.setHabits(std::nullopt);
    BehaviorConfig restored;
    restored.huntWeight = 9;
    EXPECT_EQ(config, restored);
}

}  // namespace
}  // namespace pelto
