#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/duet/duet.hpp"

namespace pelto {
namespace {

using enum PetState;
using Stride = Cue::Stride;
constexpr double kForever = std::numeric_limits<double>::infinity();

// Two pets of half width 30 (stage span 60) on a wide floor, the lead left of
// the mate; both paint every optional clip and two-pet pose.
struct Fixture {
    Duet::Stage stage{0, 300, 600, 60, {0, 1200}};
    Duet::Actor lead = roomyActor();
    Duet::Actor mate = roomyActor();
    std::optional<double> spot;
    DuetConfig config;

    static Duet::Actor roomyActor() {
        Duet::Actor actor;
        actor.bodyHalfWidth = 30;
        actor.durations = PoseDurations{0.8, 1.1, 1.6, 1.3, 1.2, 0.7, 0.9};
        actor.config.bringsGift = true;
        actor.duetPoses = {PetState::lick, PetState::lean, PetState::kiss, PetState::cuddle};
        return actor;
    }

    std::optional<Duet::Script> write(DuetScene scene, Rng rng = Rng(7)) const {
        return Duet::makeBeats(scene, stage, lead, mate, spot, config, rng);
    }
    Duet::Script staged(DuetScene scene, Rng rng = Rng(7)) const {
        auto beats = write(scene, std::move(rng));
        EXPECT_TRUE(beats.has_value()) << toString(scene);
        return beats.value_or(Duet::Script{});
    }
};

Cue cue(PetState state, double duration, std::optional<double> target = std::nullopt,
        std::optional<double> facing = std::nullopt, Stride stride = Stride::walk) {
    Cue c;
    c.state = state;
    c.duration = duration;
    c.target = target;
    c.stride = stride;
    c.facing = facing;
    return c;
}

Cue withHearts(Cue c) {
    c.hearts = true;
    return c;
}

TEST(LeadSpot, SitsBesideTheMateOnTheLeadsSideElseTheOtherSideInsideTheRange) {
    struct Case {
        double leadX, mateX, lower, upper, expected;
    };
    for (const Case& c : {
             Case{100, 500, 0, 1000, 440},    // lead left: left of the mate
             Case{900, 500, 0, 1000, 560},    // lead right: right of the mate
             Case{500, 500, 0, 1000, 440},    // level: the left side
             Case{100, 500, 450, 1000, 560},  // no room on the left: the right side at the same gap
             Case{100, 500, 450, 540, 540},   // no room either side: the range's end
             Case{100, 500, 440, 1000, 440},  // the range end itself is inside
         }) {
        const Duet::Stage stage{0, c.leadX, c.mateX, 60, {c.lower, c.upper}};
        EXPECT_DOUBLE_EQ(Duet::leadSpot(1.0, stage), c.expected) << c.leadX << " " << c.lower << ".." << c.upper;
    }
}

TEST(PartBeat, StepsBackOnTheLeadsSideOnlyWhenTheRangeLeavesRoom) {
    const Duet::Stage roomy{0, 300, 500, 60, {0, 1000}};
    auto parting = Duet::partBeat(520, roomy);
    ASSERT_TRUE(parting);
    EXPECT_EQ(parting->lead, cue(idle, 0.3, 554, 500));
    EXPECT_EQ(parting->mate, std::nullopt);
    EXPECT_EQ(Duet::partBeat(480, roomy)->lead->target, 446);

    // 0.8 spans are 48 points: a range end 50 points beyond the mate still parts, 40 does not.
    EXPECT_EQ(Duet::partBeat(520, Duet::Stage{0, 300, 500, 60, {0, 550}})->lead->target, 550);
    EXPECT_FALSE(Duet::partBeat(520, Duet::Stage{0, 300, 500, 60, {0, 540}}));
}

TEST(SceneScripts, GreetWalksToNoseGapRubsWithHeartsAndLingers) {
    Fixture f;
    const auto beats = f.staged(DuetScene::greet, Rng::scripted({0.5}));
    const double p = 600 - 0.8 * 60;
    ASSERT_EQ(beats.size(), 3u);
    EXPECT_EQ(beats[0], (Duet::Beat{cue(idle, 0.3, p, 600), cue(idle, kForever, {}, p), false}));
    EXPECT_EQ(beats[1], (Duet::Beat{withHearts(cue(rub, 2.8, {}, 600)), cue(rub, 2.8, {}, p), false}));
    EXPECT_EQ(beats[2], (Duet::Beat{cue(sit, 4.5, {}, 600), cue(sit, 4.5, {}, p), false}));
}

// Every refusal the staging checks name, each beside a fixture that does stage.
TEST(SceneScripts, RefuseWhatTheirStagingChecksForbid) {
    struct Case {
        const char* why;
        DuetScene scene;
        void (*spoil)(Fixture&);
    };
    const Case cases[] = {
        {"yawn without the lead's yawn clip", DuetScene::yawn, [](Fixture& f) { f.lead.durations.yawn = 0; }},
        {"yawn without the mate's yawn clip", DuetScene::yawn, [](Fixture& f) { f.mate.durations.yawn = 0; }},
        {"lick when only the mate licks", DuetScene::lick, [](Fixture& f) { f.lead.duetPoses.erase(lick); }},
        {"gift by a lead that brings none", DuetScene::gift, [](Fixture& f) { f.lead.config.bringsGift = false; }},
        {"keepAway by a lead that brings none", DuetScene::keepAway,
         [](Fixture& f) { f.lead.config.bringsGift = false; }},
        {"peekaboo without a peek clip", DuetScene::peekaboo, [](Fixture& f) { f.lead.durations.peek = 0; }},
        {"peekaboo with no room toward the mate", DuetScene::peekaboo,
         [](Fixture& f) { f.stage = {0, 600, 600, 60, {590, 620}}; }},
        {"pounce without a wiggle", DuetScene::pounce, [](Fixture& f) { f.lead.config.wiggleDuration = 0; }},
        {"pounce whose crouch leaves the range", DuetScene::pounce,
         [](Fixture& f) { f.stage = {0, 560, 600, 60, {540, 700}}; }},
        {"follow without a spot", DuetScene::follow, [](Fixture& f) { f.spot.reset(); }},
        {"joinBreak without a spot", DuetScene::joinBreak, [](Fixture& f) { f.spot.reset(); }},
        // 1.5 tail gaps are 103.5 points; 100 points of run either way is too short.
        {"chase on a short range", DuetScene::chase, [](Fixture& f) { f.stage = {0, 560, 600, 60, {500, 700}}; }},
        {"tag with both sides blocked", DuetScene::tag, [](Fixture& f) { f.stage = {0, 560, 600, 60, {500, 700}}; }},
        {"perchTogether on a short ledge", DuetScene::perchTogether,
         [](Fixture& f) { f.stage = {0, 580, 600, 60, {570, 630}}; }},
        {"snack with the bowl too near the mate", DuetScene::snack,
         [](Fixture& f) { f.stage = {0, 560, 600, 60, {570, 620}}; }},
        {"keepAway without room to run", DuetScene::keepAway,
         [](Fixture& f) { f.stage = {0, 600, 620, 60, {520, 700}}; }},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.spot = 900;
        EXPECT_TRUE(f.write(c.scene)) << "control for: " << c.why;
        c.spoil(f);
        EXPECT_FALSE(f.write(c.scene)) << c.why;
    }
}

TEST(SceneScripts, EverySceneStagesOnARoomyFloorWithCuesInsideTheRange) {
    for (const DuetScene scene : allCases<DuetScene>()) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            Fixture f;
            f.spot = 900;
            const auto beats = f.staged(scene, Rng(seed));
            ASSERT_FALSE(beats.empty()) << toString(scene);
            for (const auto& b : beats) {
                EXPECT_TRUE(b.lead || b.mate) << toString(scene);
                for (const auto& c : {b.lead, b.mate}) {
                    if (!c) continue;
                    EXPECT_GE(c->duration, 0) << toString(scene);
                    if (c->target) {
                        EXPECT_TRUE(f.stage.range.contains(*c->target)) << toString(scene) << " " << *c->target;
                    }
                }
                if (!isLayered(scene)) {
                    EXPECT_FALSE(b.mateInFront) << toString(scene);
                }
            }
        }
    }
}

TEST(SceneScripts, TagRunsToTheOtherSideWhenItsOwnSideIsBlocked) {
    Fixture f;
    // The lead stands left of the mate, so it would run left; the range ends
    // just left of the mate.
    f.stage = {0, 560, 600, 60, {540, 1200}};
    const auto beats = f.staged(DuetScene::tag);
    ASSERT_EQ(beats.size(), 7u);
    const double g = 0.72 * 60;
    EXPECT_DOUBLE_EQ(*beats[0].lead->target, 600 + g);
    EXPECT_GT(*beats[2].lead->target, 600);
    EXPECT_EQ(beats[2].lead->stride, Stride::run);
    EXPECT_DOUBLE_EQ(*beats[2].lead->speed, 150);

    f.stage = {0, 560, 600, 60, {0, 1200}};
    EXPECT_DOUBLE_EQ(*f.staged(DuetScene::tag)[0].lead->target, 600 - g);
}

TEST(SceneScripts, PounceEndsByTheMatesTemper) {
    Fixture f;
    f.mate.traits.whenPounced = Sociability::Temper::roll;
    auto beats = f.staged(DuetScene::pounce);
    const double p = 600 - 0.72 * 60;
    // approach, stalk to the crouch, leap, surprise, swat, belly up with hearts, parting.
    ASSERT_EQ(beats.size(), 7u);
    EXPECT_EQ(beats[1].lead->stride, Stride::stalk);
    EXPECT_DOUBLE_EQ(*beats[1].lead->target, p - 1.6 * 30);
    EXPECT_EQ(beats[2].lead->stride, Stride::leap);
    EXPECT_EQ(beats[3].mate->state, startle);
    EXPECT_EQ(beats[5].mate, withHearts(cue(bellyUp, 1.6, {}, p)));
    EXPECT_LT(*beats[6].lead->target, 600);
    for (const auto& b : beats) EXPECT_FALSE(b.mateInFront);

    f.mate.traits.whenPounced = Sociability::Temper::shrug;
    beats = f.staged(DuetScene::pounce);
    ASSERT_EQ(beats.size(), 6u);
    EXPECT_EQ(beats[5].mate, cue(PetState::groom, 4, {}, p));

    f.mate.traits.whenPounced = Sociability::Temper::chase;
    f.mate.state = PetState::groom;
    f.mate.durations.startle = 0;
    beats = f.staged(DuetScene::pounce);
    ASSERT_EQ(beats.size(), 6u);
    EXPECT_EQ(beats[0].mate, cue(PetState::groom, kForever));
    EXPECT_EQ(beats[3].mate->state, react);
    EXPECT_EQ(beats[4].mate->stride, Stride::run);
    EXPECT_DOUBLE_EQ(*beats[4].mate->target, *beats[4].lead->target + 1.15 * 60);
    EXPECT_EQ(beats[5].lead, cue(lie, 3.5));
}

TEST(SceneScripts, SnuggleNeverCuesTheSleepingMate) {
    Fixture f;
    auto beats = f.staged(DuetScene::snuggle, Rng::scripted({0.0, 0.2}));
    ASSERT_EQ(beats.size(), 5u);  // knead, yawn, lie, cuddle, stretch
    for (const auto& b : beats) EXPECT_EQ(b.mate, std::nullopt);
    EXPECT_EQ(beats[0].lead->state, knead);
    EXPECT_EQ(beats[3].lead, cue(cuddle, 150, {}, 600));

    f.lead.config.kneadDuration = 0;
    f.lead.durations.yawn = 0;
    beats = f.staged(DuetScene::snuggle);
    ASSERT_EQ(beats.size(), 4u);
    EXPECT_EQ(beats[0].lead, cue(sit, 1, 600 - 0.53 * 60, 600));
}

TEST(SceneScripts, NapWakesTheMateWithASwatOnlyForAPlayfulOrClingyLead) {
    Fixture f;
    f.lead.traits.playful = 0.6;
    f.lead.traits.clingy = 0.2;
    auto beats = f.staged(DuetScene::nap);
    // knead, yawn, lie, sleep, yawn, swat, mate yawns, mate stretches, parting
    ASSERT_EQ(beats.size(), 9u);
    EXPECT_EQ(beats[5].lead->state, swat);
    EXPECT_DOUBLE_EQ(*beats[5].lead->target, 600 - 0.72 * 60);
    EXPECT_EQ(beats[7].mate->state, stretch);

    f.lead.traits.playful = 0.5;
    f.lead.traits.clingy = 0.5;
    beats = f.staged(DuetScene::nap);
    ASSERT_EQ(beats.size(), 7u);  // knead, yawn, lie, sleep, both stretch, both yawn, parting
    const double p = 600 - 0.53 * 60;
    EXPECT_EQ(beats[4].lead, cue(stretch, 1.1, {}, p - 60));
    EXPECT_EQ(beats[4].mate, cue(stretch, 1.1, {}, 1200 - (p - 60)));
}

TEST(SceneScripts, CoinsAreDrawnOnlyWhenThePoseExists) {
    Fixture f;
    f.lead.duetPoses = {lick};
    f.mate.duetPoses = {};
    // lick: one draw for the lead's lick length, no coin for a mate without the pose.
    Rng rng = Rng::scripted({0.5, 0.5, 0.5});
    auto beats = Duet::makeBeats(DuetScene::lick, f.stage, f.lead, f.mate, {}, f.config, rng);
    ASSERT_TRUE(beats);
    EXPECT_EQ(rng.scriptRemaining(), 2u);
    EXPECT_EQ(beats->size(), 5u);  // three beats, the last lie, parting

    // With the pose the coin is drawn after the lick length; true licks back.
    f.mate.duetPoses = {lick};
    rng = Rng::scripted({0.5, 0.0, 0.5});
    beats = Duet::makeBeats(DuetScene::lick, f.stage, f.lead, f.mate, {}, f.config, rng);
    EXPECT_EQ(rng.scriptRemaining(), 0u);
    ASSERT_EQ(beats->size(), 8u);
    EXPECT_TRUE((*beats)[4].mateInFront);
    EXPECT_EQ((*beats)[4].mate, cue(lick, 5, {}, 600 - 0.66 * 60));

    // sitTogether: neither kiss nor lean sits at the seat gap, no coin, long linger.
    f.lead.duetPoses = {};
    rng = Rng::scripted({1.0});
    beats = Duet::makeBeats(DuetScene::sitTogether, f.stage, f.lead, f.mate, {}, f.config, rng);
    ASSERT_EQ(beats->size(), 3u);
    EXPECT_DOUBLE_EQ(*(*beats)[0].lead->target, 600 - 0.58 * 60);
    EXPECT_DOUBLE_EQ((*beats)[1].lead->duration, 25);
}

TEST(SceneScripts, SitTogetherKissesThenTheMateLeans) {
    Fixture f;
    const auto beats = f.staged(DuetScene::sitTogether, Rng::scripted({0.0, 0.0, 1.0, 0.0}));
    const double p = 600 - 0.34 * 60;
    ASSERT_EQ(beats.size(), 5u);  // walk, kiss, lean, linger, parting
    EXPECT_EQ(beats[1], (Duet::Beat{cue(kiss, 4, {}, 600), withHearts(cue(sit, kForever, {}, p)), false}));
    EXPECT_EQ(beats[2], (Duet::Beat{withHearts(cue(sit, kForever, {}, 600)), cue(lean, 8, {}, p), true}));
    EXPECT_DOUBLE_EQ(beats[3].lead->duration, 2);
}

TEST(SceneScripts, ShortVariantsDropTheirOptionalBeats) {
    Fixture f;
    // Close together and no wiggle: chase starts with the run at once.
    f.lead.config.wiggleDuration = 0;
    f.stage.leadX = 560;
    auto beats = f.staged(DuetScene::chase);
    ASSERT_EQ(beats.size(), 3u);
    EXPECT_EQ(beats[0].lead->stride, Stride::run);
    // Far apart: an approach, then the wiggle.
    f.lead.config.wiggleDuration = 1;
    f.stage.leadX = 100;
    beats = f.staged(DuetScene::chase);
    ASSERT_EQ(beats.size(), 5u);
    EXPECT_EQ(beats[1].lead, cue(wiggle, 1.3, {}, 600));

    // Peekaboo's mate without a startle clip stands idle.
    f.mate.durations.startle = 0;
    beats = f.staged(DuetScene::peekaboo);
    EXPECT_EQ(beats[2].mate, cue(idle, 0.6, {}, 100));

    // Gasp surprises only the lead, by its startle clip or its react clip.
    f.lead.durations.startle = 0;
    beats = f.staged(DuetScene::gasp);
    ASSERT_EQ(beats.size(), 2u);
    EXPECT_EQ(beats[0], (Duet::Beat{cue(react, 0.8, {}, 600), std::nullopt, false}));
}

TEST(SceneScripts, EnvySulksByTheLeadsClinginess) {
    Fixture f;
    f.lead.traits.clingy = 0.3;
    EXPECT_EQ(f.staged(DuetScene::envy)[1].lead, cue(sit, 6, {}, 600));
    f.lead.traits.clingy = 0.4;
    EXPECT_EQ(f.staged(DuetScene::envy)[1].lead, cue(bellyUp, 6, {}, 600));
}

TEST(SceneScripts, FollowAndJoinBreakStopShortOfTheirSpotOnTheLeadsSide) {
    Fixture f;
    f.spot = 900;
    f.mate.config.walkSpeed = 45;
    auto beats = f.staged(DuetScene::follow, Rng::scripted({0.5}));
    ASSERT_EQ(beats.size(), 1u);
    Cue expected = cue(sit, 6, 900 - 0.95 * 60, 900);
    expected.speed = 45;
    EXPECT_EQ(beats[0].lead, expected);

    f.spot = 100;
    beats = f.staged(DuetScene::joinBreak);
    expected = cue(sit, 15, 100 + 0.8 * 60, 100, Stride::run);
    EXPECT_EQ(beats[0].lead, expected);
}

}  // namespace
}  // namespace pelto
