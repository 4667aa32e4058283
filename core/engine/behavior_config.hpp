#pragma once

#include <optional>

#include "core/base/closed_range.hpp"
#include "core/base/geometry.hpp"
#include "core/packs/manifest.hpp"

namespace pelto {

// The tuning table of one pet's engine. Units: s seconds, pt screen points,
// bhw multiples of the pet's body half width, pair multiples of both pets' half
// widths together; chances run from 0 to 1, weights are relative shares in the
// choice of the next action. A duration or weight of 0 that the engine tests
// before use switches its behaviour off.
struct BehaviorConfig {
    double sleepAfter = 300;                              // s
    ClosedRange<double> actionInterval{5, 15};            // s
    ClosedRange<double> sitDuration{20, 60};              // s
    ClosedRange<double> groomDuration{6, 14};             // s
    double walkSpeed = 60;                                // pt/s
    double runSpeed = 150;                                // pt/s
    double stalkSpeed = 25;                               // pt/s
    double stalkChance = 0.25;
    double stalkReach = 240;                              // pt
    double crossChance = 0.1;
    double walkWeight = 4;
    double sitWeight = 3;
    double groomWeight = 2;
    double idleWeight = 0.25;
    double climbWeight = 1.5;
    double peekWeight = 0.6;
    double zoomWeight = 0.5;
    ClosedRange<int> zoomLaps{2, 3};
    double zoomDistance = 320;                            // pt
    double cursorRadius = 150;                            // pt
    double chaseChance = 0.2;
    double chaseTimeout = 4;                              // s
    double wiggleDuration = 1;                            // s
    double teaseDistance = 160;                           // pt
    double teaseDuration = 3;                             // s
    double lingerDelay = 3;                               // s
    double begDuration = 5;                               // s
    double rubDuration = 3;                               // s
    double rubReach = 0.85;                               // bhw
    double bellyChance = 0.5;
    double eatDuration = 3;                               // s
    double bowlDistance = 140;                            // pt
    double eatingReach = 0.92;                            // bhw
    bool greetsOnReturn = true;
    bool bringsGift = false;
    double giftDuration = 5;                              // s
    Point mouthReach{0.8, 0.45};                          // bhw
    double yarnDuration = 8;                              // s
    double yarnHeight = 0.85;                             // bhw
    double yarnBounce = 0.45;                             // bhw
    double petDuration = 2;                               // s
    double kneadDuration = 3;                             // s
    double kneadAfterPetting = 4;                         // s
    ClosedRange<double> throwDistance{220, 420};          // pt
    double ballFlightDuration = 0.9;                      // s
    double laserDuration = 10;                            // s
    double laserReach = 14;                               // pt
    double swatReach = 0.85;                              // bhw
    double maxFlingSpeed = 1600;                          // pt/s
    double breakNudgeDuration = 15;                       // s
    double watchLinger = 15;                              // s
    double jumpArc = 40;                                  // pt
    double gravity = 2400;                                // pt/s²
    double jumpReach = 3;                                 // bhw
    double climbSpeed = 120;                              // pt/s
    double rummageWeight = 1.5;
    double rummageCooldown = 1800;                        // s
    double sniffDuration = 3;                             // s
    double rummagePause = 0.5;                            // s
    double rummageDuration = 2.4;                         // s
    ClosedRange<int> boneCount{2, 3};
    double boneFlightDuration = 0.8;                      // s
    double trashTipDuration = 8;                          // s
    double boneArc = 1.1;                                 // bhw
    double binMouth = 0.7;                                // bhw
    double personalSpace = 0.85;                          // pair
    double snuggleGap = 0.53;                             // pair
    double cueLinger = 45;                                // s
    double huntWeight = 0.3;
    ClosedRange<int> huntRounds{2, 3};
    double huntChance = 0.5;
    double pounceDistance = 1.6;                          // bhw
    double batDuration = 1.4;                             // s
    double flickDistance = 3;                             // bhw
    double flickDuration = 0.45;                          // s
    double toyLinger = 90;                                // s
    double pounceReach = 0.6;                             // bhw
    double toyWeight = 0.4;
    double playDistance = 3;                              // bhw
    double playReach = 1.15;                              // bhw
    double flutterSpeed = 2;                              // bhw/s
    double flutterReach = 5.5;                            // bhw
    double hopDistance = 1.7;                             // bhw
    double boxSeat = 0.2;                                 // bhw
    double spookWeight = 0.3;
    double knockWeight = 0.8;
    double knockDuration = 2;                             // s
    double gloatDuration = 2.5;                           // s
    // Zero by default: a pet naps only when the stage raises it by the hour.
    double napWeight = 0;
    ClosedRange<double> napDuration{40, 90};              // s
    double ambushChance = 0.35;
    double ambushCooldown = 90;                           // s
    double ambushReach = 5;                               // bhw
    double ambushDelay = 1.2;                             // s
    double reachDelay = 0.8;                              // s
    double pawDelay = 0.6;                                // s
    double pawDuration = 1.8;                             // s
    double wallWeight = 0.7;
    double tapDuration = 3;                               // s
    double pawReach = 1.1;                                // bhw
    double tickleDuration = 2.5;                          // s
    double landingPause = 0.6;                            // s
    double composureDuration = 3;                         // s
    double rideSpeed = 900;                               // pt/s

    // Sets the gaits from the user's speed times the pack's, and the rests and
    // sits from the user's activity times the pack's, always from the same
    // bases, so calling it again replaces the pace instead of compounding it.
    // Throws std::invalid_argument, changing nothing, when a factor is not a
    // finite positive number: a zero or NaN factor would stall or poison every
    // movement of the pet.
    void setPace(const std::optional<Manifest::Personality>& personality, double speed, double activity);
    // Sets the sleep delay, the eight weights a pack may tune and the chase,
    // stalk and belly chances from the pack, each falling back to its default.
    void setHabits(const std::optional<Manifest::Personality>& personality);

    // Zeroes all fourteen action weights, so a resting pet only rests again;
    // chances, durations and flags stay, so it still answers the user.
    void disableRandomActions();

    // Numbers compare as floating point, so a NaN field makes tables unequal.
    friend bool operator==(const BehaviorConfig&, const BehaviorConfig&) = default;
};

// Lengths in seconds of the pack's clips that time the matching poses. For yawn,
// startle and peek, 0 means the pack does not paint that pose at all.
struct PoseDurations {
    PoseDurations(double react, double stretch, double lie, double trick, double yawn, double startle,
                  double peek)
        : react(react), stretch(stretch), lie(lie), trick(trick), yawn(yawn), startle(startle), peek(peek) {}

    double react;
    double stretch;
    double lie;
    double trick;
    double yawn;
    double startle;
    double peek;

    friend bool operator==(const PoseDurations&, const PoseDurations&) = default;
};

}  // namespace pelto
