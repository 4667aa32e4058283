/*
 * Builds small pets from packs generated in a temporary folder and checks what the pack's contents
 * decide about them: petting pose, pose durations, behaviours, grip and drawn rectangle. PetPack
 * keeps an editable manifest, and its pet() writes the manifest out, loads it again and wraps a
 * new Pet around the result. A clip or manifest value must therefore be set before the pet that
 * should show it is made. Some tests read the outcome from engine.setup(), while the geometry
 * tests set the pose directly through inside().
 */
#include "app/stage/pet.hpp"

#include <gtest/gtest.h>

#include "app/base/manual_scheduler.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::stage {
namespace {

using pelto::testing::clipJson;
using pelto::testing::PackFixture;
using pelto::testing::RgbaImage;
using pelto::testing::TempDir;

// Ignores both arguments, so changing the pet's size or position never changes the ground: one
// floor at height 0 from x 0 to 1000.
World floorWorld(Size, Point) {
    return World(Surface{0, {0, 1000}, std::nullopt}, std::nullopt, Rect{0, 0, 1000, 800});
}

// A pack whose frames are 8 x 8 pixels with the top two rows clear.
class PetPack {
public:
    // dir is declared before fixture because fixture's folder is derived from it here, and members
    // are built in declaration order.
    explicit PetPack(const std::string& species = "cat") : fixture(dir / "pack") {
        fixture.manifest["species"] = species;
        fixture.painter = [](const std::string&, int, int width, int height) {
            RgbaImage image(width, height, {0, 0, 0, 0});
            // Filling starts at row 2, so an 8 pixel frame has 6 opaque rows; the climb height and
            // grab offset expected below rest on that 6.
            image.fill(0, 2, width, height - 2, {200, 120, 60, 255});
            return image;
        };
    }
    // Adding a state the manifest already has, such as react, replaces its clip.
    void add(const std::string& state, nlohmann::json clip) { fixture.manifest["states"][state] = std::move(clip); }
    void add(const std::string& state) { add(state, clipJson("{variant}/" + state + ".png", 8, 8, 2)); }
    Pack load() {
        fixture.write();
        return Pack::load(fixture.folder, false);
    }
    // The start point, the clock at 100 and the random seed are all fixed, so pets from the same
    // pack begin alike. Without a box argument the pet gets an empty callback, which the toy test
    // relies on.
    std::unique_ptr<Pet> pet(Pet::BoxPicture box = nullptr) {
        return std::make_unique<Pet>(PetCharacter{load(), "tabby", std::nullopt}, PetTuning{}, floorWorld,
                                     [](const World&) { return Point{500, 0}; }, [] { return 100.0; }, Rng(1), std::move(box));
    }

    TempDir dir;
    PackFixture fixture;
};

TEST(Pet, PettingStateComesFromThePacksOwnClipElseTheSpecies) {
    ManualScheduler scheduler;
    EXPECT_EQ(PetPack("cat").pet()->engine.setup().pettingState, PetState::lie);
    EXPECT_EQ(PetPack("dog").pet()->engine.setup().pettingState, PetState::sit);
    PetPack petted("dog");
    petted.add("petted");
    EXPECT_EQ(petted.pet()->engine.setup().pettingState, PetState::petted);
}

TEST(Pet, PoseDurationsMeasureTheClipsTheEngineWaitsFor) {
    ManualScheduler scheduler;
    PetPack looping;  // the minimal react clip loops
    const PoseDurations loops = looping.pet()->engine.setup().durations;
    EXPECT_DOUBLE_EQ(loops.react, 1.0);
    EXPECT_DOUBLE_EQ(loops.stretch, 1.0);  // resolves to the looping idle clip
    EXPECT_DOUBLE_EQ(loops.lie, 2.0);
    EXPECT_DOUBLE_EQ(loops.yawn, 0);  // no clip of its own, whatever the fallback
    EXPECT_DOUBLE_EQ(loops.startle, 0);
    EXPECT_DOUBLE_EQ(loops.peek, 0);

    PetPack timed;
    // A clip that ends is timed by its frames: 12 at 8 per second give 1.5 seconds, and the 3 at 6
    // per second below give 0.5.
    timed.add("react", clipJson("{variant}/react.png", 8, 8, 12, false, 8, false));
    timed.add("yawn", clipJson("{variant}/yawn.png", 8, 8, 3, false, 6, false));
    const PoseDurations own = timed.pet()->engine.setup().durations;
    EXPECT_DOUBLE_EQ(own.react, 1.5);
    EXPECT_DOUBLE_EQ(own.yawn, 0.5);
}

TEST(Pet, ClipsAndKindSwitchBehaviours) {
    ManualScheduler scheduler;
    const auto box = [](const std::string&) { return true; };
    PetPack plain;
    auto cat = plain.pet(box);
    EXPECT_FALSE(cat->engine.setup().climbHeight.has_value());
    EXPECT_TRUE(cat->engine.setup().config.bringsGift);
    EXPECT_DOUBLE_EQ(cat->engine.setup().config.toyWeight, 0.4);
    EXPECT_DOUBLE_EQ(cat->engine.setup().config.kneadDuration, 0);
    EXPECT_TRUE(cat->engine.setup().duetPoses.empty());
    // Same pack and species as the cat above, with only the box callback left out, so the drop
    // from 0.4 to 0 can come from nothing else.
    EXPECT_DOUBLE_EQ(plain.pet()->engine.setup().config.toyWeight, 0) << "no box picture, no toys";

    PetPack rich;
    // Of these four clips only lick may end up among the duet poses; the set comparison below
    // would also fail on an extra one.
    for (const char* state : {"climb", "knead", "standwash", "lick"}) rich.add(state);
    auto climber = rich.pet();
    ASSERT_TRUE(climber->engine.setup().climbHeight.has_value());
    // The climb height follows the opaque part of the frame, not its full 8 rows: 8 - 2 = 6, times
    // the scale.
    EXPECT_DOUBLE_EQ(*climber->engine.setup().climbHeight, 6 * climber->scale());
    EXPECT_DOUBLE_EQ(climber->engine.setup().config.kneadDuration, 3);
    EXPECT_DOUBLE_EQ(climber->engine.setup().config.composureDuration, 3);
    EXPECT_EQ(climber->engine.setup().duetPoses, (std::set<PetState>{PetState::lick}));

    PetPack dogPack("dog");
    // The dog gets the same box callback as the cat, which shows that the species alone rules out
    // toys.
    auto dog = dogPack.pet(box);
    EXPECT_FALSE(dog->engine.setup().config.bringsGift);
    EXPECT_DOUBLE_EQ(dog->engine.setup().config.toyWeight, 0);
    EXPECT_FALSE(dog->playsWithToys());
}

TEST(Pet, AFailedReloadKeepsTheOldCharacter) {
    ManualScheduler scheduler;
    PetPack pack;
    auto pet = pack.pet();
    // Taken by value before the reload, so the later comparison is against the old settings and
    // not against the live ones.
    const BehaviorConfig config = pet->engine.setup().config;
    PetCharacter broken = pet->character();
    broken.variant = "missing";
    // The tuning travels with the missing variant, so a reload that applied one before failing on
    // the other would show in the scale checked below.
    EXPECT_THROW(pet->reloadCharacter(broken, PetTuning{1, 2.0, 2.0}, false), PackError);
    EXPECT_EQ(pet->character().variant, "tabby");
    EXPECT_EQ(pet->engine.setup().config, config);
    EXPECT_DOUBLE_EQ(pet->scale(), 1.0);
}

TEST(Pet, GrabOffsetMirrorsWithTheFacing) {
    ManualScheduler scheduler;
    PetPack pack;
    EXPECT_FALSE(pack.pet()->grabOffset().has_value()) << "no held clip of its own";
    pack.add("held");
    auto pet = pack.pet();
    // Opaque part: rows 2..7 (6 rows); grip row 2 + 6 / 8 = 2, column 0.
    ASSERT_TRUE(pet->grabOffset().has_value());
    // Works out to {2, 6} at scale 1, for a pet facing right.
    EXPECT_EQ(*pet->grabOffset(), (Point{(0 + 6 - 4) * 1.0, (8 - 2) * 1.0}));
    // Turning round mirrors the offset about the middle of the frame, so 2 becomes -2 across while
    // the height stays 6.
    inside(pet->engine).pose.facingRight = false;
    EXPECT_EQ(*pet->grabOffset(), (Point{-2.0, 6.0}));
}

TEST(Pet, SpriteRectStandsTheAnchorOnThePosition) {
    ManualScheduler scheduler;
    PetPack pack;
    // The anchor is a fraction of the 8 x 8 frame, here 4 across and 2 up, so the rectangle starts
    // at 100.4 - 4 = 96.4 and 50 - 2 = 48.
    pack.fixture.manifest["render"]["anchor"] = {0.5, 0.25};
    auto pet = pack.pet();
    inside(pet->engine).pose.position = Point{100.4, 50};
    EXPECT_EQ(pet->spriteRect(), (Rect{96, 48, 8, 8}));  // 96.4 and 48 rounded
}

}  // namespace
}  // namespace pelto::stage
