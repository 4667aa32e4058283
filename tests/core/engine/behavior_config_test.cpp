#include "core/engine/behavior_config.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace pelto {
namespace {

// Every default, written out in declaration order.
BehaviorConfig writtenDefaults() {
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
    changed.sleepAfter = NAN;
    EXPECT_NE(changed, changed);
}

TEST(BehaviorConfig, DisablingRandomActionsZeroesTheFourteenWeightsAlone) {
    BehaviorConfig config;
    config.napWeight = 2;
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

}  // namespace
}  // namespace pelto
