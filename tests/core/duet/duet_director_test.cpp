/*
 * Tests the director that makes two pets act scenes together. Scenes start in three ways: from
 * calm and lively slots that open over time, from triggers such as a lifted, petted or strolling
 * pet, and from direct requests. A harness steps the director and both pets in virtual time and
 * notes which scenes start and end, while ScriptedScenes records each script request and can
 * replace or refuse the script. Traits, intervals and scripted random numbers are set so that
 * chance cannot change the outcome, and most times are checked just before and just after the
 * moment that matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "tests/support/duet_harness.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::testing {
namespace {

// The first calm and lively slots open so many seconds in; scenes are scripted.
DuetOptions timetable(ScriptedScenes& scenes, double firstCalm, double firstLively) {
    // The scenes object must outlive the harness that gets these options, since the tests read its
    // requests after the run.
    DuetOptions options;
    options.config.firstCalm = firstCalm;
    options.config.firstLively = firstLively;
    options.scripts = scenes.builder();
    return options;
}

// The calm timetable shut, so only what a test provokes starts.
DuetOptions quietTimetable(ScriptedScenes& scenes) { return timetable(scenes, 1e6, 1e6); }

// Relies on the order of the DuetScene values: everything up to and including snack counts as
// calm, so a value inserted before snack changes what this accepts.
bool isCalmTimetableScene(DuetScene scene) { return scene <= DuetScene::snack; }

TEST(DuetTimetable, StartsNoSceneBeforeFirstCalmThenACalmOne) {
    DuetHarness h(floorWorld(1400));
    // With the default timetable the first calm slot opens about ten seconds in, so 9.9 s is just
    // short of it and the next 0.3 s cover it.
    h.run(9.9);
    EXPECT_TRUE(h.started.empty());
    ASSERT_TRUE(h.runUntil([&] { return !h.started.empty(); }, 0.3));
    EXPECT_TRUE(isCalmTimetableScene(h.started.front())) << toString(h.started.front());
}

TEST(DuetTimetable, LivelyNeedsQuietKeysAndAPresentUser) {
    struct Case {
        const char* what;
        double keyIdle;
        double userIdle;
        bool lively;
    };
    // Ten seconds since the last key still counts as typing, while twenty is quiet. In the last
    // case the keys are quiet too, so only the absent user holds the scene back.
    for (const Case& c : {Case{"quiet keys, present user", 20, 5, true}, Case{"typing", 10, 5, false},
                          Case{"user away", 200, 200, false}}) {
        ScriptedScenes scenes;
        // Lively opens at 5 s and calm at 6 s, so the run to 5.1 s sees the lively slot alone.
        DuetHarness h(floorWorld(1400), timetable(scenes, 6, 5));
        h.input = {c.userIdle, c.keyIdle};
        h.run(5.1);
        EXPECT_EQ(!scenes.requests.empty(), c.lively) << c.what;
        if (c.lively) {
            EXPECT_TRUE(isLively(scenes.requests.front().scene)) << c.what;
        }
        // The calm slot opens a second later either way.
        h.run(1.0);
        ASSERT_FALSE(scenes.requests.empty()) << c.what;
        // When the lively scene was requested, no calm request may follow it as the calm slot
        // opens; otherwise the calm slot is used.
        EXPECT_EQ(isLively(scenes.requests.back().scene), c.lively) << c.what;
    }
}

TEST(DuetTimetable, DrawsTheLeadByInitiative) {
    for (const int favourite : {0, 1}) {
        ScriptedScenes scenes;
        DuetOptions options;
        options.config.firstCalm = 1;
        // Equal ends fix the pause at one second, which leaves room for at least five scenes in
        // the 30 s run.
        options.config.calmInterval = {1, 1};
        // Initiative 1 against 0 settles every draw, and both pets take their turn as favourite so
        // that a fixed lead would fail.
        options.traits[favourite].initiative = 1;
        options.traits[1 - favourite].initiative = 0;
        options.scripts = scenes.builder();
        DuetHarness h(floorWorld(1400), options);
        h.run(30);
        ASSERT_GE(scenes.requests.size(), 5u);
        for (const auto& request : scenes.requests) EXPECT_EQ(request.stage.lead, favourite);
    }
}

TEST(DuetTimetable, RedrawsAfterARefusalAndRetriesTheSlotLater) {
    struct Case {
        bool lively;
        std::size_t candidates;
        double retry;
    };
    for (const Case& c : {Case{false, 11, 15}, Case{true, 6, 30}}) {
        ScriptedScenes scenes;
        // An empty script is a refusal. The request is still recorded, which is how the tries are
        // counted.
        scenes.script = [](DuetScene, const Duet::Stage&) { return std::optional<Duet::Script>(); };
        DuetOptions options;
        options.config.firstCalm = c.lively ? 1e6 : 1;
        options.config.firstLively = c.lively ? 1 : 1e6;
        options.scripts = scenes.builder();
        DuetHarness h(floorWorld(1400), options);
        h.run(1.05);
        // Every candidate was tried once, in the one beat.
        ASSERT_EQ(scenes.requests.size(), c.candidates);
        // As many different scenes as requests means that none was asked for twice.
        std::set<DuetScene> tried;
        for (const auto& request : scenes.requests) tried.insert(request.scene);
        EXPECT_EQ(tried.size(), c.candidates);
        // The slot opened at 1 s, so the calm retry is due at about 16 s: this run stops at 15.85
        // s and the next one at 16.15 s.
        h.run(c.retry - 0.2);
        EXPECT_EQ(scenes.requests.size(), c.candidates);
        h.run(0.3);
        EXPECT_EQ(scenes.requests.size(), 2 * c.candidates);
        EXPECT_TRUE(h.started.empty());
    }
}

TEST(DuetTimetable, StartsNothingWhenAPetIsNearSleepOrBusy) {
    ScriptedScenes scenes;
    DuetOptions options;
    options.config.firstCalm = 1;
    options.scripts = scenes.builder();
    DuetHarness drowsy(floorWorld(1400), options);
    drowsy.input.userIdle = 271;  // sleepAfter 300 less 30
    drowsy.run(5);
    EXPECT_TRUE(scenes.requests.empty());

    // Both harnesses report to the same scenes object, so it must still be empty here for the
    // second check to mean anything.
    DuetHarness busy(floorWorld(1400), options);
    // The nudge lasts ten seconds: the first run ends in the middle of it, the second a second
    // after it.
    inside(busy.pets[1]).nudgesUntil = busy.now + 10;
    busy.run(5);
    EXPECT_TRUE(scenes.requests.empty());
    busy.run(6);
    EXPECT_FALSE(scenes.requests.empty());
}

TEST(DuetTimetable, IsDueAtItsNextSlotButNotWhileASlotWaitsOnThePets) {
    ScriptedScenes scenes;
    DuetHarness h(floorWorld(1400), timetable(scenes, 1, 50));
    const double start = h.now;
    h.input.userIdle = 271;  // too drowsy for a scene
    // Of the two slots, calm at 1 s and lively at 50 s, the earlier one is due next.
    EXPECT_DOUBLE_EQ(h.duet.nextDue(h.now), start + 1);
    h.run(5);
    ASSERT_TRUE(scenes.requests.empty());
    EXPECT_DOUBLE_EQ(h.duet.nextDue(h.now), start + 50) << "the open calm slot waits on the pets, not the clock";

    h.input.userIdle = 0;
    // The calm slot has stayed open, so a scene starts almost at once when the user is back.
    h.run(0.2);
    ASSERT_FALSE(scenes.requests.empty());
    EXPECT_DOUBLE_EQ(h.duet.nextDue(h.now), h.now) << "a scene plays";
}

TEST(DuetTriggers, IntroducesANewcomerLedByThePetAlreadyThere) {
    ScriptedScenes scenes;
    DuetHarness h(floorWorld(1400), quietTimetable(scenes));
    // The argument is the newcomer's index, so pet 0 has to lead.
    h.duet.introduce(1);
    h.step();
    ASSERT_EQ(h.started, std::vector<DuetScene>{DuetScene::intro});
    EXPECT_EQ(scenes.requests.front().stage.lead, 0);
    // Introduced once only.
    h.run(3);
    EXPECT_EQ(h.started.size(), 1u);
}

TEST(DuetTriggers, GaspsAtAPickedUpPetWithoutTheFloorChecks) {
    ScriptedScenes scenes;
    DuetHarness h(floorWorld(1400), quietTimetable(scenes));
    h.pets[1].beginDrag();
    // Lifts the pet far above the floor, where the two no longer share a ledge.
    h.pets[1].drag({700, 400}, h.world);
    h.step();
    ASSERT_EQ(h.started, std::vector<DuetScene>{DuetScene::gasp});
    EXPECT_EQ(scenes.requests.front().stage.lead, 0);
    EXPECT_FALSE(h.pets[1].pose().position.y == h.pets[0].pose().position.y);
}

TEST(DuetTriggers, PetsOnSeparateLedgesOnlyGasp) {
    // The left floor and the Dock top of the desk: no shared ledge.
    ScriptedScenes scenes;
    DuetOptions options = quietTimetable(scenes);
    options.starts = {Point{200, 0}, Point{700, 70}};
    // Full clinginess makes a chance such as envy's certain, so a scene that stays away is due to
    // the ledges and not to a missed draw.
    options.traits[0].clingy = 1;
    options.traits[1].clingy = 1;
    DuetHarness h(deskWorld(), options);
    h.duet.introduce(1);
    // With the introduction, the hearts and the walk below, three different triggers are provoked,
    // and none may even ask for a script.
    inside(h.pets[1]).lovedUntil = h.now + 4;
    h.run(3);
    inside(h.pets[1]).walk(Journey{1100, Gait::walk, arrival::Rest{}});
    h.run(1);
    EXPECT_TRUE(scenes.requests.empty());

    // Lifting the same pet does start a scene, which shows that the director was working all
    // along.
    h.pets[1].beginDrag();
    h.step();
    ASSERT_EQ(h.started, std::vector<DuetScene>{DuetScene::gasp});
}

TEST(DuetTriggers, ComfortsAPetPutDownOnlyWithinEightSeconds) {
    for (const bool busyAfterwards : {false, true}) {
        ScriptedScenes scenes;
        DuetHarness h(floorWorld(1400), quietTimetable(scenes));
        h.pets[1].beginDrag();
        h.pets[1].drag({700, 60}, h.world);
        h.run(2);
        h.pets[1].endDrag({});
        // Nine seconds of hearts keep the pet busy until the eight-second window has closed. The
        // 12 s run goes on past that, so a late comfort would be noticed.
        if (busyAfterwards) inside(h.pets[1]).lovedUntil = h.now + 9;
        h.run(12);
        // Comfort is searched for in the whole list because lifting the pet can already have
        // started a gasp.
        const bool comforted = std::count(h.started.begin(), h.started.end(), DuetScene::comfort) > 0;
        EXPECT_EQ(comforted, !busyAfterwards);
        if (comforted) {
            EXPECT_EQ(scenes.requests.back().stage.lead, 0);
        }
    }
}

TEST(DuetTriggers, EnvyIsConsideredOncePerShowOfHearts) {
    {
        ScriptedScenes scenes;
        DuetOptions options = quietTimetable(scenes);
        options.traits[0].clingy = 1;  // chance 1
        DuetHarness h(floorWorld(1400), options);
        inside(h.pets[1]).lovedUntil = h.now + 6;
        // Envy comes about two seconds into the hearts, not at once: nothing by 1.9 s, the scene
        // by 2.1 s.
        h.run(1.9);
        EXPECT_TRUE(h.started.empty());
        h.run(0.2);
        ASSERT_EQ(h.started, std::vector<DuetScene>{DuetScene::envy});
        EXPECT_EQ(scenes.requests.back().stage.lead, 0);
    }
    {
        // Chance 0.2: the first draw misses; a second draw would hit, but none is made.
        ScriptedScenes scenes;
        DuetOptions options = quietTimetable(scenes);
        options.traits[0].clingy = 0;
        options.rng = Rng::scripted({0.9, 0.0, 0.0, 0.0});
        DuetHarness h(floorWorld(1400), options);
        inside(h.pets[1]).lovedUntil = h.now + 6;
        // Stays within the six seconds of hearts, so it is still the same show for which the draw
        // was missed.
        h.run(5);
        EXPECT_TRUE(h.started.empty());
    }
}

TEST(DuetTriggers, FollowsAPetThatSetsOffOnAStroll) {
    ScriptedScenes scenes;
    DuetOptions options = quietTimetable(scenes);
    options.traits[0].clingy = 1;
    // Zeros fall below any positive chance, so the draws succeed.
    options.rng = Rng::scripted({0.0, 0.0});
    DuetHarness h(floorWorld(1400), options);
    inside(h.pets[1]).walk(Journey{1200, Gait::walk, arrival::Rest{}});
    h.step();
    ASSERT_EQ(h.started, std::vector<DuetScene>{DuetScene::follow});
    EXPECT_EQ(scenes.requests.back().stage.lead, 0);
    // The scene is handed the stroller's goal, so that the follower can head for the same place.
    EXPECT_EQ(scenes.requests.back().spot, 1200);

    // Within the cooldown a new stroll is not followed.
    h.run(5);
    inside(h.pets[1]).walk(Journey{200, Gait::walk, arrival::Rest{}});
    h.run(1);
    EXPECT_EQ(h.started.size(), 1u);
}

TEST(DuetTriggers, SnuggleJoinsAPetAsleepOnRequestOnceTheCalmSlotIsOpen) {
    ScriptedScenes scenes;
    DuetOptions options;
    // Moves the lively slot out of reach, leaving the calm one, which by default opens at about
    // ten seconds.
    options.config.firstLively = 1e6;
    options.scripts = scenes.builder();
    DuetHarness h(floorWorld(1400), options);
    h.pets[1].sleepNow(h.now);
    // The sleeping pet alone starts nothing; the scene has to wait for the slot.
    h.run(9.8);
    EXPECT_TRUE(h.started.empty());
    h.run(0.4);
    ASSERT_EQ(h.started, std::vector<DuetScene>{DuetScene::snuggle});
    EXPECT_EQ(scenes.requests.back().stage.lead, 0);
}

TEST(DuetTriggers, APetThatPerchesDrawsTheOtherUpToPerchTogether) {
    ScriptedScenes scenes;
    DuetOptions options = quietTimetable(scenes);
    options.traits[0].clingy = 1;
    options.rng = Rng::scripted({0.0});
    // A ledge 100 above the floor, from x 400 to 1000, on which the second pet is placed by hand.
    const Surface top{100, {400, 1000}, 0};
    DuetHarness h(floorWorld(1400, top), options);
    BehaviorEngine& percher = h.pets[1];
    // Position, platform flag, activity and pose are set together, because the engine did not
    // climb there itself and they have to agree. The long pose keeps the pet in place for the
    // whole run.
    inside(percher).pose.position = {700, 100};
    inside(percher).isOnPlatform = true;
    inside(percher).activity = activity::Posing{h.now + 1000};
    inside(percher).pose.state = PetState::sit;
    ASSERT_TRUE(h.runUntil([&] { return !h.started.empty(); }, 20));
    EXPECT_EQ(h.started.front(), DuetScene::perchTogether);
    EXPECT_EQ(scenes.requests.back().stage.lead, 0);
    // The other pet is already up when the scene starts: the climb comes before the scene and is
    // not part of it.
    EXPECT_TRUE(h.pets[0].isOnPlatform());
}

TEST(DuetScenes, AnOpeningWalkBeyondStrollReachIsRun) {
    struct Case {
        double target;
        std::optional<double> speed;
        Gait gait;
    };
    // From x 200, a target of 1300 is 1100 away and is run, while 600 is only 400 away and is
    // walked. A cue with its own speed is walked even over the long way.
    for (const Case& c : {Case{1300, std::nullopt, Gait::run}, Case{600, std::nullopt, Gait::walk},
                          Case{1300, 60.0, Gait::walk}}) {
        ScriptedScenes scenes;
        scenes.script = [&](DuetScene, const Duet::Stage&) {
            Cue walk = cue(PetState::sit, 1, c.target);
            walk.speed = c.speed;
            return std::optional<Duet::Script>(Duet::Script{{walk, std::nullopt, false}});
        };
        DuetHarness h(floorWorld(1400), quietTimetable(scenes));
        inside(h.pets[0]).pose.position.x = 200;
        ASSERT_TRUE(h.play(DuetScene::greet, 0));
        // Read without a step in between, because play already sets the lead walking.
        const auto* walking = std::get_if<activity::Walking>(&inside(h.pets[0]).activity);
        ASSERT_TRUE(walking) << c.target;
        EXPECT_EQ(walking->journey.gait, c.gait) << c.target;
    }
}

// One beat held by the lead's two-second sit, then an open-ended beat that
// passes at once, then the last beat.
Duet::Script heldScript() {
    return {
        {cue(PetState::sit, 2), cue(PetState::idle, std::numeric_limits<double>::infinity()), false},
        {cue(PetState::groom, std::numeric_limits<double>::infinity()), std::nullopt, false},
        {cue(PetState::paw, 1), cue(PetState::paw, 1), false},
    };
}

TEST(DuetScenes, ABeatHoldsUntilItsFiniteCuesFinish) {
    ScriptedScenes scenes;
    scenes.script = [](DuetScene, const Duet::Stage&) { return std::optional<Duet::Script>(heldScript()); };
    DuetHarness h(floorWorld(1400), quietTimetable(scenes));
    ASSERT_TRUE(h.play(DuetScene::greet, 0));
    // The mate's endless idle does not hold the beat; only the lead's two seconds count.
    h.run(1.9);
    EXPECT_EQ(h.pets[0].pose().state, PetState::sit);
    h.run(0.2);
    // The groom beat is open-ended: it passes on the next beat.
    h.step();
    h.step();
    EXPECT_EQ(h.pets[0].pose().state, PetState::paw);
    EXPECT_EQ(h.pets[1].pose().state, PetState::paw);
    // The last beat lasts one second, and the scene ends with it.
    ASSERT_TRUE(h.runUntil([&] { return !h.duet.scene(); }, 1.2));
    EXPECT_EQ(h.duet.played().at(DuetScene::greet), 1);
    EXPECT_EQ(h.ended, std::vector<DuetScene>{DuetScene::greet});
    // Both are handed back.
    EXPECT_EQ(kindOf(h.pets[0]), ActivityKind::resting);
    EXPECT_EQ(kindOf(h.pets[1]), ActivityKind::resting);
}

TEST(DuetScenes, EndsAtTheTimeoutAndWhenACueIsLost) {
    ScriptedScenes scenes;
    scenes.script = [](DuetScene, const Duet::Stage&) {
        // Cues of 1000 s cannot finish in this test, so a scene ends here only by the timeout at
        // about 300 s or by an interruption.
        return std::optional<Duet::Script>(Duet::Script{{cue(PetState::sit, 1000), cue(PetState::sit, 1000), false}});
    };
    DuetHarness h(floorWorld(1400), quietTimetable(scenes));
    ASSERT_TRUE(h.play(DuetScene::greet, 0));
    h.run(299.9);
    EXPECT_TRUE(h.duet.scene());
    h.run(0.2);
    EXPECT_FALSE(h.duet.scene());
    EXPECT_EQ(kindOf(h.pets[0]), ActivityKind::resting);

    // The lead is now pet 1, which makes the clicked pet 0 the mate.
    ASSERT_TRUE(h.play(DuetScene::greet, 1));
    h.run(1);
    // The reaction to the click replaces the cue, and the director notices on its next step.
    h.pets[0].click(h.now);
    h.step();
    EXPECT_FALSE(h.duet.scene());
    // The lead, still cued, was handed back; the clicked mate reacts on.
    EXPECT_EQ(kindOf(h.pets[1]), ActivityKind::resting);
    EXPECT_EQ(kindOf(h.pets[0]), ActivityKind::reacting);
    // Scenes that were cut short count as played too.
    EXPECT_EQ(h.duet.played().at(DuetScene::greet), 2);
}

TEST(DuetScenes, TheEndMovesTheTimetable) {
    // Pauses are divided by the tempo: 25 s calm and 40 s lively become 12.5 s and 20 s.
    struct Case {
        bool lively;
        double pause;
    };
    for (const Case& c : {Case{false, 12.5}, Case{true, 20}}) {
        ScriptedScenes scenes;
        DuetOptions options;
        options.config.firstCalm = c.lively ? 1e6 : 1;
        options.config.firstLively = c.lively ? 1 : 1e6;
        // Equal ends leave nothing to draw, so the pause is exactly the interval divided by the
        // tempo.
        options.config.calmInterval = {25, 25};
        options.config.livelyInterval = {40, 40};
        options.config.tempo = 2;
        options.scripts = scenes.builder();
        DuetHarness h(floorWorld(1400), options);
        // Quiet keys, without which the lively case would not start.
        h.input.keyIdle = 100;
        ASSERT_TRUE(h.runUntil([&] { return !h.ended.empty(); }, 5));
        EXPECT_EQ(isLively(h.ended.front()), c.lively);
        EXPECT_EQ(h.duet.played().at(h.ended.front()), 1);
        // Counted from the end of the scene: the next request must be missing 0.1 s before the
        // pause is over and present 0.1 s after it.
        h.run(c.pause - 0.1);
        EXPECT_EQ(scenes.requests.size(), 1u) << c.lively;
        h.run(0.2);
        EXPECT_EQ(scenes.requests.size(), 2u) << c.lively;
    }
}

TEST(DuetRequests, PlayEndsTheRunningSceneEvenWhenTheNewOneIsRefused) {
    ScriptedScenes scenes;
    scenes.script = [](DuetScene scene, const Duet::Stage&) -> std::optional<Duet::Script> {
        if (scene == DuetScene::lick) return std::nullopt;
        return Duet::Script{{cue(PetState::sit, 100), std::nullopt, false}};
    };
    DuetHarness h(floorWorld(1400), quietTimetable(scenes));
    // Switching interaction off stops scenes from starting by themselves, but a direct play still
    // works.
    h.duet.config.isEnabled = false;
    ASSERT_TRUE(h.play(DuetScene::greet, 0));
    h.run(2);
    EXPECT_EQ(h.duet.scene(), DuetScene::greet);  // plays on while interaction is off
    // The running scene is ended before the new script is asked for, so a refusal leaves no scene
    // at all, and the pets are handed back.
    EXPECT_FALSE(h.play(DuetScene::lick, 1));
    EXPECT_FALSE(h.duet.scene());
    EXPECT_EQ(h.duet.played().at(DuetScene::greet), 1);
    EXPECT_EQ(kindOf(h.pets[0]), ActivityKind::resting);

    // Cancel without a scene changes nothing.
    const auto played = h.duet.played();
    h.duet.cancel(h.now, h.pets[0], h.pets[1]);
    EXPECT_EQ(h.duet.played(), played);

    // With interaction off nothing else starts, not even a newcomer's intro.
    h.duet.introduce(1);
    h.run(20);
    EXPECT_FALSE(h.duet.scene());
}

TEST(DuetRequests, JoinBreakSendsTheOtherPetToTheAsker) {
    ScriptedScenes scenes;
    DuetHarness h(floorWorld(1400), quietTimetable(scenes));
    // Pet 1 asks and stays at x 900, so pet 0 leads the scene and is sent to that spot.
    h.duet.joinBreak(1, 900, h.now, h.pets[0], h.pets[1], h.worlds());
    ASSERT_EQ(h.duet.scene(), DuetScene::joinBreak);
    EXPECT_EQ(scenes.requests.back().stage.lead, 0);
    EXPECT_EQ(scenes.requests.back().spot, 900);

    // Clears the running scene first, or the last check would find that one instead of a new one.
    h.duet.cancel(h.now, h.pets[0], h.pets[1]);
    h.duet.config.isEnabled = false;
    h.duet.joinBreak(1, 900, h.now, h.pets[0], h.pets[1], h.worlds());
    EXPECT_FALSE(h.duet.scene());
}

}  // namespace
}  // namespace pelto::testing
