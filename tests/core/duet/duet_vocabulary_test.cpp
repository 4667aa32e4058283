/*
 * Pins the names, groupings and default numbers that the duet is built on, without running any
 * scene. Names go to text and back, the kind predicates are compared with full lists, and a pack's
 * optional social values are turned into complete traits.
 */
#include <gtest/gtest.h>

#include "core/duet/duet_config.hpp"
#include "core/duet/duet_scene.hpp"
#include "core/duet/sociability.hpp"

namespace pelto {
namespace {

TEST(DuetScene, NamesParseExactlyAndSortIntoKinds) {
    const auto scenes = allCases<DuetScene>();
    ASSERT_EQ(scenes.size(), 25u);
    for (const DuetScene scene : scenes) EXPECT_EQ(parseDuetScene(toString(scene)), scene);
    EXPECT_EQ(parseDuetScene("perchTogether"), DuetScene::perchTogether);
    // Parsing is case-sensitive, and an unknown name gives an empty result instead of a fallback.
    EXPECT_EQ(parseDuetScene("Greet"), std::nullopt);
    EXPECT_EQ(parseEnum<Sociability::Temper>("roll"), Sociability::Temper::roll);
    EXPECT_EQ(parseEnum<Sociability::Temper>("Roll"), std::nullopt);

    // The vectors are compared in order, so the lists below must follow the order of allCases.
    // Pounce stands in both, as the two kinds do not exclude each other.
    std::vector<DuetScene> lively, layered;
    for (const DuetScene scene : scenes) {
        if (isLively(scene)) lively.push_back(scene);
        if (isLayered(scene)) layered.push_back(scene);
    }
    EXPECT_EQ(lively, (std::vector<DuetScene>{DuetScene::chat, DuetScene::chase, DuetScene::tag, DuetScene::pounce,
                                              DuetScene::peekaboo, DuetScene::keepAway}));
    EXPECT_EQ(layered, (std::vector<DuetScene>{DuetScene::sitTogether, DuetScene::nap, DuetScene::lick,
                                               DuetScene::gift, DuetScene::pounce, DuetScene::envy,
                                               DuetScene::comfort, DuetScene::snuggle}));
}

TEST(DuetConfig, DefaultsAreTheTunedTable) {
    const DuetConfig config;
    EXPECT_EQ(config.calmInterval, (ClosedRange<double>{25, 55}));
    EXPECT_EQ(config.livelyInterval, (ClosedRange<double>{300, 540}));
    EXPECT_EQ(config.napLength, (ClosedRange<double>{40, 75}));
    EXPECT_EQ(config.snuggleLength, (ClosedRange<double>{150, 240}));
    EXPECT_DOUBLE_EQ(config.firstCalm, 10);
    EXPECT_DOUBLE_EQ(config.firstLively, 90);
    EXPECT_DOUBLE_EQ(config.timeout, 300);
    EXPECT_DOUBLE_EQ(config.strollReach, 450);
    EXPECT_DOUBLE_EQ(config.kissGap, 0.34);
    EXPECT_DOUBLE_EQ(config.tailGap, 1.15);
    EXPECT_DOUBLE_EQ(config.lap, 460);
    DuetConfig faster;
    faster.tempo = 1.5;
    EXPECT_NE(faster, config);
    // The values stand in the order initiative, playful, clingy, temper.
    EXPECT_EQ(Sociability{}, (Sociability{0.5, 0.5, 0.5, Sociability::Temper::chase}));
}

}  // namespace
}  // namespace pelto

namespace pelto {
namespace {

TEST(Sociability, TakesThePacksSocialTraitsFillingGapsWithDefaults) {
    EXPECT_EQ(Sociability(std::nullopt), Sociability());

    Manifest::Personality::Social social;
    social.clingy = 0.9;
    EXPECT_EQ(Sociability(social), (Sociability{0.5, 0.5, 0.9, Sociability::Temper::chase}));

    // Clearing drops the clingy value of 0.9 set above, so the cases below expect the default 0.5
    // again.
    social = {};
    // Zero is a value the pack gave, not a gap, and must not be replaced by 0.5.
    social.initiative = 0;
    social.playful = 1;
    for (const auto& [text, temper] : std::initializer_list<std::pair<const char*, Sociability::Temper>>{
             {"shrug", Sociability::Temper::shrug},
             {"roll", Sociability::Temper::roll},
             {"chase", Sociability::Temper::chase},
             {"Roll", Sociability::Temper::chase},
             {"bite", Sociability::Temper::chase}}) {
        // Text that matches no temper exactly, like "Roll" or "bite", ends as the default chase
        // and raises no error.
        social.whenPounced = text;
        EXPECT_EQ(Sociability(social), (Sociability{0, 1, 0.5, temper})) << text;
    }
}

}  // namespace
}  // namespace pelto
