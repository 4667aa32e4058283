#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "core/base/geometry.hpp"
#include "core/engine/behavior_engine.hpp"
#include "tests/support/engine_harness.hpp"

namespace pelto::testing {

// Situations a test starts from, reached the way the stage reaches them: the
// engine's public operations and its beats, never by writing its state. Each
// moves the harness's clock on by the beats it takes and fails, saying where it
// stuck, when the situation is not reached.
//
//     ASSERT_TRUE(onLedge(h, {300, 100}));
//     ASSERT_TRUE(jumpingDown(h, 700));

// Dropped at `at` and landed on the window edge there, standing and idle.
::testing::AssertionResult onLedge(EngineHarness& h, Point at);

// Told to sleep where it is, lain down and asleep; it sleeps on until woken.
::testing::AssertionResult asleep(EngineHarness& h);

// Gone to bed by itself once the user stayed away, and asleep; the harness's
// input keeps the user away, and setting `input.userIdle` back to 0 wakes it.
::testing::AssertionResult dozedOff(EngineHarness& h);

// Called to `x` on the floor from the window edge it stands on: in the air on
// its jump down, with the run to `x` to follow the landing.
::testing::AssertionResult jumpingDown(EngineHarness& h, double x);

// The pointer came to rest on its level at `cursorX` and the pet, certain to
// chase it for once, wiggled and pounced: in the air on a level jump to
// `cursorX` less its pounce reach. The pointer is far away again after it.
::testing::AssertionResult pouncing(EngineHarness& h, double cursorX);

// Sent up to the first window top within reach and on its way up the side.
::testing::AssertionResult climbingUp(EngineHarness& h);

// Sent up to the first window top within reach and in the air on the jump up.
::testing::AssertionResult jumpingUp(EngineHarness& h);

// Dropped from `at` and still falling.
::testing::AssertionResult falling(EngineHarness& h, Point at);

// Given food: the bowl is down and the pet is on its way to it, or already eats
// when `eating`.
::testing::AssertionResult fed(EngineHarness& h, std::optional<BehaviorEngine::BowlPlacement> bowl = std::nullopt,
                               bool eating = false);

// Called to `x` on its floor and running there.
::testing::AssertionResult runningTo(EngineHarness& h, double x);

}  // namespace pelto::testing
