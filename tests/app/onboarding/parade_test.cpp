#include "app/onboarding/parade.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/onboarding/welcome_step.hpp"
#include "tests/app/onboarding/onboarding_fixture.hpp"

namespace pelto::onboarding {
namespace {

using pelto::testing::writeWalkingPack;

class ParadeTest : public ::testing::Test {
protected:
    Pack pack(const std::string& id, int variants = 1, int frameWidth = 8) {
        return writeWalkingPack(dir.path(), id, Species::cat, variants, false, frameWidth);
    }
    // The walk's frame count tells which pack a walker came from.
    static std::vector<std::size_t> frameCounts(const std::vector<Parade::Walker>& walkers) {
        std::vector<std::size_t> counts;
        for (const auto& walker : walkers) counts.push_back(walker.animation.frames.size());
        return counts;
    }
    static std::vector<double> scales(const std::vector<Parade::Walker>& walkers) {
        std::vector<double> values;
        for (const auto& walker : walkers) values.push_back(walker.scale);
        return values;
    }

    pelto::testing::TempDir dir;
};

TEST_F(ParadeTest, ThePreferredCatsWalkInTheirOwnOrderOnlyWhenAllThreeAreThere) {
    // Told apart by their frame widths, and so by their scales.
    const Pack plain = pack("realistic-cats", 1, 10);
    const Pack siamese = pack("realistic-cats-siamese", 1, 30);
    const Pack tuxedo = pack("realistic-cats-tuxedo", 1, 50);
    const Pack other = pack("other", 1, 75);
    EXPECT_EQ(scales(Parade::makeWalkers({other, plain, siamese, tuxedo})), (std::vector<double>{5, 3, 15}));
    // Without the siamese, the first three of the list walk instead of the two found.
    EXPECT_EQ(scales(Parade::makeWalkers({other, tuxedo, plain})), (std::vector<double>{2, 3, 15}));
    EXPECT_EQ(scales(Parade::makeWalkers({plain, other})), (std::vector<double>{15, 2}));
    EXPECT_TRUE(Parade::makeWalkers({}).empty());
}

TEST_F(ParadeTest, APackThatCannotWalkIsLeftOutAndNotReplaced) {
    const Pack broken = pack("broken", 1, 30);
    std::filesystem::remove(broken.folder() / "v1" / "walk.png");
    const Pack first = pack("first", 1, 10);
    const Pack third = pack("third", 1, 50);
    const Pack fourth = pack("fourth", 1, 75);
    const auto walkers = Parade::makeWalkers({first, broken, third, fourth});
    EXPECT_EQ(scales(walkers), (std::vector<double>{15, 3}));
    EXPECT_EQ(frameCounts(walkers), (std::vector<std::size_t>{3, 3}));  // the walk itself
    EXPECT_TRUE(walkers[0].isSmooth);
}

TEST_F(ParadeTest, WalkersAreSpacedEvenlyAndReEnterOutOfSightAtTheLeft) {
    constexpr double width = 774;  // W = 924
    struct Case {
        double walked;
        int index;
        int count;
        double x;
    };
    for (const Case& c : {Case{0, 0, 3, -150}, Case{0, 1, 3, 308 - 150}, Case{0, 2, 3, 616 - 150},
                          Case{0, 1, 2, 462 - 150}, Case{0, 0, 0, -150}, Case{100, 0, 1, -50},
                          Case{924, 0, 1, -150}, Case{925, 0, 1, -149}, Case{923, 2, 3, 615 - 150}}) {
        EXPECT_DOUBLE_EQ(Parade::walkerX(c.walked, c.index, c.count, width), c.x)
            << c.walked << " " << c.index << "/" << c.count;
    }
    EXPECT_EQ(Parade::walked(10, false), 460);
    EXPECT_EQ(Parade::walked(10, true), 0);  // reduced motion: they stand
}

TEST_F(ParadeTest, TheWelcomeChoosesItsWalkersOnceItIsOnScreen) {
    std::vector<Pack> packs{pack("a"), pack("b")};
    int nexts = 0;
    WelcomeStep welcome(packs, [&] { ++nexts; });
    EXPECT_TRUE(welcome.walkers().empty());  // only the floor line until it appears
    welcome.appear();
    ASSERT_EQ(welcome.walkers().size(), 2u);
    // Later packs do not change who walks.
    packs.push_back(pack("c"));
    welcome.appear();
    EXPECT_EQ(welcome.walkers().size(), 2u);
    EXPECT_EQ(welcome.walkerList().size(), 2);
    // Two walkers stand W / 2 apart; with reduced motion they stand still.
    EXPECT_DOUBLE_EQ(welcome.walkerX(1000, 1, 774, true), 462 - 150);
    EXPECT_TRUE(welcome.pressReturn());
    EXPECT_EQ(nexts, 1);
}

}  // namespace
}  // namespace pelto::onboarding
