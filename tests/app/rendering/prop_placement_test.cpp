/*
 * Pins down the arithmetic that places props, carried toys, badges and the box's mask around a
 * pet, using hand-worked numbers and no window. Y grows upwards: a rectangle's y is its bottom
 * edge. Expected prop centres are whole points, while the mask keeps fractions.
 */
#include <gtest/gtest.h>

#include "app/rendering/prop_placement.hpp"

namespace pelto {
namespace {

namespace place = prop_placement;

TEST(PropPlacement, TheCushionLiftFadesWithDistanceFromItsMiddle) {
    const Size cushion{100, 50};  // full lift 18
    struct Case {
        double distance;
        double lift;
    };
    // The values fit a straight fall from 18 at distance 15 to 0 at 80, then rounded: 70 gives 18
    // * 10 / 65 = 2.77, so 3, and 79 gives 0.28, so 0.
    const Case cases[] = {{0, 18}, {15, 18}, {-15, 18}, {47.5, 9}, {80, 0}, {200, 0}, {79, 0}, {70, 3}};
    for (const Case& c : cases) EXPECT_EQ(place::cushionLift(cushion, 500, 500 + c.distance), c.lift) << c.distance;
    EXPECT_EQ(place::cushionLift({0, 50}, 500, 500), 0);
}

TEST(PropPlacement, PropsStandOnTheirPointExceptTheCentredOnes) {
    EXPECT_EQ(place::propCentre({Prop::Kind::laser, {10.4, 20.5}}, 13.2, 0), (Point{10, 21}));
    EXPECT_EQ(place::propCentre({Prop::Kind::feather, {10, 20}}, 26, 0), (Point{10, 20}));
    EXPECT_EQ(place::propCentre({Prop::Kind::ball, {10, 20}}, 18, 0), (Point{10, 29}));
    // A 40-point PNG mouse sinks by 8 points.
    EXPECT_EQ(place::propCentre({Prop::Kind::mouse, {10, 20}}, 40, 40 * place::loweringShare(Prop::Kind::mouse)),
              (Point{10, 32}));
    // Halves round away from zero: -2.5 becomes -3, and the raised centre 0 + 5 / 2 = 2.5 becomes
    // 3.
    EXPECT_EQ(place::propCentre({Prop::Kind::ball, {-2.5, 0}}, 5, 0), (Point{-3, 3}));
    EXPECT_EQ(place::standingCentre({7.5, 3}, 10), (Point{8, 8}));
}

TEST(PropPlacement, CarriedToysHangFromTheMouthOnEitherSide) {
    const Rect frame{100, 50, 60, 40};
    // The mouth spot is scaled, then measured from the frame's back edge: 100 + 20 * 2 = 140.
    // Facing left mirrors it to 160 - 40 = 120. Half the toy's size comes off the height: 50 + 30
    // - 5 = 75.
    EXPECT_EQ(place::carriedCentre(frame, {20, 15}, 2, true, 10), (Point{140, 75}));
    EXPECT_EQ(place::carriedCentre(frame, {20, 15}, 2, false, 10), (Point{120, 75}));
}

TEST(PropPlacement, BadgesSitOverTheSpriteOrAtTheHead) {
    const Rect frame{100, 50, 60, 40};
    // Anchor 0.25 on a 40-point sprite: its top is 30 points over the frame's bottom.
    EXPECT_EQ(place::badgeCentre(Badge::hearts, frame, 40, 0.25, 10, Point{5, 5}, 2, true), (Point{130, 85}));
    // The head spot replaces the sprite's middle and top: x is 100 + 5 * 2, y is 50 + 12 * 2 + 10
    // / 2 = 79. Hearts ignore it, and without one the zzz falls back to the hearts' place.
    EXPECT_EQ(place::badgeCentre(Badge::zzz, frame, 40, 0.25, 10, Point{5, 12}, 2, true), (Point{110, 79}));
    EXPECT_EQ(place::badgeCentre(Badge::trashTip, frame, 40, 0.25, 10, Point{5, 12}, 2, false), (Point{150, 79}));
    EXPECT_EQ(place::badgeCentre(Badge::zzz, frame, 40, 0.25, 10, std::nullopt, 2, true), (Point{130, 85}));
}

TEST(PropPlacement, TheBoxMasksAPetNearItsMiddle) {
    const Rect box{100, 0, 200, 100};  // middle 200, reach 60
    const Rect sitting{170, 10, 60, 50};
    const auto polygon = place::boxMask(PetState::sit, box, sitting);
    ASSERT_TRUE(polygon);
    const std::vector<Point> expected{{127, 550}, {127, 70}, {201, 54.5}, {274, 71.5}, {274, 550}};
    ASSERT_EQ(polygon->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR((*polygon)[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR((*polygon)[i].y, expected[i].y, 1e-9) << i;
    }

    // An empty polygon and no polygon are different answers, so callers must tell them apart.
    EXPECT_EQ(place::boxMask(PetState::walk, box, sitting), std::vector<Point>{});
    EXPECT_EQ(place::boxMask(PetState::jump, box, sitting), std::nullopt);
    EXPECT_EQ(place::boxMask(PetState::fall, box, sitting), std::nullopt);
    EXPECT_EQ(place::boxMask(PetState::sit, box, sitting.offsetBy(60, 0)), std::nullopt);  // at the reach
    EXPECT_TRUE(place::boxMask(PetState::sit, box, sitting.offsetBy(-59, 0)));
}

}  // namespace
}  // namespace pelto
