#include <gtest/gtest.h>

#include <cmath>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/choice/cat_grid_model.hpp"
#include "app/choice/pose_cycle.hpp"
#include "app/choice/preview_poses.hpp"
#include "tests/app/choice/choice_packs.hpp"
#include "tests/support/image_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::choice {
namespace {

std::vector<std::size_t> frameCounts(const std::vector<SpriteAnimation>& poses) {
    std::vector<std::size_t> counts;
    for (const auto& clip : poses) counts.push_back(clip.frames.size());
    return counts;
}

SpriteAnimation clip(std::size_t frames, double fps, int baseline = 0) {
    SpriteAnimation animation;
    animation.frames = ClipFrames(std::vector<Image>(frames, std::make_shared<const Bitmap>(4, 4)));
    animation.fps = fps;
    animation.baseline = baseline;
    return animation;
}

// Unix seconds at which the previews' clock reads `seconds`.
double unixAt(double seconds) { return seconds + 978307200.0; }

TEST(PreviewPoses, SixSlotsDropWhatCannotBeRead) {
    pelto::testing::TempDir dir;
    const Pack pack = testing::writeChoicePack(dir.path(), "p");
    // sit 2 frames, its alternate 3, groom 4, yawn 5.
    EXPECT_EQ(frameCounts(previewPoses(pack, "v1")), (std::vector<std::size_t>{2, 4, 2, 5, 3}));

    testing::writeBytes(dir / "p" / "v1" / "groom.png", {1, 2, 3});
    testing::writeBytes(dir / "p" / "v1" / "yawn.png", {1, 2, 3});
    EXPECT_EQ(frameCounts(previewPoses(pack, "v1")), (std::vector<std::size_t>{2, 2, 3}));
    EXPECT_TRUE(previewPoses(pack, "no-such-variant").empty());
}

TEST(PreviewPoses, GridReadsEachChoiceOnceAndRemembersFailures) {
    pelto::testing::TempDir dir;
    const Pack pack = testing::writeChoicePack(dir.path(), "p", Species::cat, 2);
    ManualClock clock;
    CatGridModel grid(clock);
    grid.setChoices(CatChoice::choices(Species::cat, {pack}));
    EXPECT_EQ(grid.poses("p/v1").size(), 5u);

    // Once read, a choice keeps its poses, and a failed read stays empty.
    std::filesystem::remove_all(dir / "p" / "v2");
    EXPECT_TRUE(grid.poses("p/v2").empty());
    EXPECT_TRUE(grid.hasReadPoses("p/v2"));
    testing::writeChoicePack(dir.path(), "p", Species::cat, 2);
    EXPECT_TRUE(grid.poses("p/v2").empty());
    std::filesystem::remove_all(dir / "p" / "v1");
    EXPECT_EQ(grid.poses("p/v1").size(), 5u);
    EXPECT_FALSE(grid.hasReadPoses("p/v3"));
    EXPECT_TRUE(grid.poses("p/v3").empty());
    EXPECT_FALSE(grid.hasReadPoses("p/v3"));
}

TEST(PoseCycle, ClipsPlayInTurnAndTheCycleRepeats) {
    // 4 frames at 4 fps (1 s), then 2 frames at 2 fps (1 s): a 2 s cycle.
    const std::vector<SpriteAnimation> poses{clip(4, 4), clip(2, 2)};
    struct Case {
        double seconds;
        PoseFrame expected;
    };
    const Case cases[] = {
        {0, {0, 0}},     {0.99, {0, 3}}, {1.0, {1, 0}}, {1.6, {1, 1}},
        {2.0, {0, 0}},   {4.3, {0, 1}},  {-0.4, {1, 1}},  // before the epoch the cycle still runs forward
    };
    for (const Case& c : cases) EXPECT_EQ(poseFrame(poses, c.seconds, false), c.expected) << c.seconds;

    EXPECT_EQ(poseFrame(poses, 1.6, true), (PoseFrame{0, 0})) << "reduced motion holds the first frame";
    EXPECT_EQ(poseFrame({}, 1.6, false), std::nullopt);
    // Just short of a clip's end, rounding would name a frame past the last one.
    const double end = std::nextafter(5 / 3.0, 0);
    ASSERT_GE(std::floor(end * 3), 5);
    EXPECT_EQ(poseFrame({clip(5, 3)}, end, false), (PoseFrame{0, 4}));
}

TEST(PoseCycle, NeighbouringCardsRunTwoPointSixSecondsApartOnOneTick) {
    pelto::testing::TempDir dir;
    const Pack pack = testing::writeChoicePack(dir.path(), "p");
    ManualClock clock(unixAt(1000));
    ManualScheduler scheduler;
    CatGridModel grid(clock);
    grid.setChoices(CatChoice::choices(Species::cat, {pack}));
    const auto& poses = grid.poses("p/v1");

    PoseCycle first;
    PoseCycle second;
    for (PoseCycle* cycle : {&first, &second}) {
        cycle->setGrid(&grid);
        cycle->setChoiceID("p/v1");
    }
    second.setOffset(2.6);
    EXPECT_TRUE(grid.isTicking());
    ASSERT_EQ(scheduler.pending().size(), 1u) << "one tick serves the whole grid";
    EXPECT_DOUBLE_EQ(scheduler.pending().front().interval, 1.0 / 12);

    for (int step = 0; step < 30; ++step) {
        clock.advance(1.0 / 12);
        scheduler.advance(1.0 / 12);
        const double now = previewSeconds(clock.wallSeconds());
        EXPECT_EQ(first.shownFrame(), poseFrame(poses, now, false));
        EXPECT_EQ(second.shownFrame(), poseFrame(poses, now + 2.6, false));
    }

    first.setReducesMotion(true);
    second.setReducesMotion(true);
    EXPECT_EQ(first.shownFrame(), (PoseFrame{0, 0}));
    EXPECT_FALSE(grid.isTicking()) << "still previews need no tick";
}

}  // namespace
}  // namespace pelto::choice
