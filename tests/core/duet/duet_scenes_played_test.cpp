/*
 * Plays duet scenes from start to finish on a simulated floor and checks the state both pets are
 * left in. A test builds its own harness, starts a scene by request or by its trigger, then steps
 * the clock while reading the current scene, the front pet and each pet's cue progress. The shared
 * loop returns its findings as a plain record, so the test that goes through all scenes can name
 * the one that failed.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/support/duet_harness.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::testing {
namespace {

// Both pets paint every pose, the lead brings gifts and wiggles.
DuetOptions stageOptions() {
    DuetOptions options;
    // Both first waits lie far beyond the 400 seconds a scene is watched for, so the duet's own
    // schedule does not slip in a scene.
    options.config.firstCalm = 1e6;
    options.config.firstLively = 1e6;
    options.configs[0].bringsGift = true;
    options.configs[1].bringsGift = true;
    return options;
}

struct Outcome {
    bool started = false;
    bool ended = false;
    double length = 0;
    // Every pet that was cued still had its cue when the scene ended.
    bool keptCues = true;
};

// Starts the scene the way the stage or a trigger would, then plays it out.
Outcome playOut(DuetHarness& h, DuetScene scene) {
    Outcome outcome;
    switch (scene) {
        case DuetScene::follow:
            h.duet.traits[0].clingy = 1;
            // Follow is not requested: a fully clingy lead and a mate that sets off on a walk make
            // the duet start it in the next step.
            inside(h.pets[1]).walk(Journey{1300, Gait::walk, arrival::Rest{}});
            h.step();
            break;
        case DuetScene::joinBreak:
            h.duet.joinBreak(1, 1000, h.now, h.pets[0], h.pets[1], h.worlds());
            break;
        case DuetScene::snuggle:
            // The mate has to be asleep before snuggle is asked for, hence the run in between.
            h.pets[1].sleepNow(h.now);
            h.run(3);
            h.play(scene, 0);
            break;
        default:
            h.play(scene, 0);
            break;
    }
    // A refused scene, or a different one, returns here with ended still false and length 0.
    outcome.started = h.duet.scene() == scene;
    if (!outcome.started) return outcome;
    const double start = h.now;
    std::array<bool, 2> cued{false, false};
    std::array<CueProgress, 2> progress{};
    // The cap lies above the default time-out of 300, so a stuck scene fails the length check
    // instead of hanging the test.
    while (h.duet.scene() && h.now - start < 400) {
        for (int i = 0; i < 2; ++i) {
            // Progress is read before the step. After the loop it therefore still shows the last
            // beat inside the scene, not the cleared state that follows it.
            progress[i] = h.pets[i].cueProgress();
            if (progress[i] != CueProgress::none) cued[i] = true;
        }
        h.step();
    }
    outcome.ended = !h.duet.scene();
    outcome.length = h.now - start;
    for (int i = 0; i < 2; ++i) {
        // A pet that was never cued, such as the sleeper in snuggle, does not count as having lost
        // its cue.
        if (cued[i] && progress[i] == CueProgress::none) outcome.keptCues = false;
    }
    return outcome;
}

TEST(DuetScenesPlayed, EverySceneRunsToItsEndAndHandsBothPetsBackFree) {
    for (const DuetScene scene : allCases<DuetScene>()) {
        DuetHarness h(floorWorld(1400), stageOptions());
        for (BehaviorEngine& pet : h.pets)
            inside(pet).setup.duetPoses = {PetState::lick, PetState::lean, PetState::kiss, PetState::cuddle};
        const Outcome outcome = playOut(h, scene);
        ASSERT_TRUE(outcome.started) << toString(scene);
        EXPECT_TRUE(outcome.ended) << toString(scene);
        // Ending below the time-out shows that the script ran out by itself and was not cut off.
        EXPECT_LT(outcome.length, h.duet.config.timeout) << toString(scene);
        EXPECT_TRUE(outcome.keptCues) << toString(scene);
        EXPECT_EQ(h.duet.played().at(scene), 1) << toString(scene);
        EXPECT_EQ(h.duet.front(), std::nullopt) << toString(scene);
        for (int i = 0; i < 2; ++i) {
            if (scene == DuetScene::snuggle && i == 1) {
                EXPECT_TRUE(h.pets[i].sleepsOnRequest()) << "the snuggled pet sleeps on";
                continue;
            }
            EXPECT_TRUE(h.pets[i].isFree() || h.pets[i].strollGoal()) << toString(scene) << " pet " << i;
            EXPECT_EQ(h.pets[i].cueProgress(), CueProgress::none) << toString(scene) << " pet " << i;
        }
    }
}

TEST(DuetScenesPlayed, LayeredScenesNameTheFrontPetEveryBeat) {
    DuetOptions options = stageOptions();
    options.rng = Rng::scripted({0.5, 0.0});  // the lick's length, then a true coin: the mate licks back
    DuetHarness h(floorWorld(1400), options);
    inside(h.pets[0]).setup.duetPoses = {PetState::lick};
    inside(h.pets[1]).setup.duetPoses = {PetState::lick};
    ASSERT_TRUE(h.play(DuetScene::lick, 0));
    bool mateInFront = false;
    while (h.duet.scene()) {
        // This must stay an ASSERT, because the next line dereferences the value.
        ASSERT_TRUE(h.duet.front());
        mateInFront = mateInFront || *h.duet.front() == 1;
        h.step();
    }
    EXPECT_TRUE(mateInFront);

    ASSERT_TRUE(h.play(DuetScene::greet, 1));
    EXPECT_EQ(h.duet.front(), std::nullopt);
}

TEST(DuetScenesPlayed, ANapEndsInRealSleepWhenTheUserIsAway) {
    DuetHarness h(floorWorld(1400), stageOptions());
    ASSERT_TRUE(h.play(DuetScene::nap, 0));
    ASSERT_TRUE(h.runUntil(
        [&] { return isSlumber(h.pets[0].pose().state) && isSlumber(h.pets[1].pose().state); }, 30));
    // 300 equals the default sleepAfter, so the user counts as away right at the threshold, and
    // one step both ends the scene and turns the nap into sleep.
    h.input.userIdle = 300;
    h.step();
    EXPECT_FALSE(h.duet.scene());
    EXPECT_TRUE(h.pets[0].isAsleep());
    EXPECT_TRUE(h.pets[1].isAsleep());
    EXPECT_EQ(inside(h.pets[0]).dozedAt, 300);
    // They wake at the user's return.
    h.input.userIdle = 1;
    h.step();
    EXPECT_FALSE(h.pets[0].isAsleep());
}

TEST(DuetScenesPlayed, SnuggleEndsWhenTheSleeperWakes) {
    DuetHarness h(floorWorld(1400), stageOptions());
    h.pets[1].sleepNow(h.now);
    h.run(3);
    ASSERT_TRUE(h.play(DuetScene::snuggle, 0));
    h.run(5);
    // The sleeper takes part without a cue, so its waking has to be noticed by the duet itself.
    EXPECT_EQ(h.pets[1].cueProgress(), CueProgress::none);
    h.pets[1].wake(h.now);
    h.step();
    EXPECT_FALSE(h.duet.scene());
    EXPECT_EQ(kindOf(h.pets[0]), ActivityKind::resting);
}

}  // namespace
}  // namespace pelto::testing
