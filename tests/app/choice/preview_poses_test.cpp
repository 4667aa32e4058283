#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include <QSignalSpy>

#include "app/base/clock.hpp"
#include "app/base/manual_scheduler.hpp"
#include "app/choice/cat_grid_model.hpp"
#include "app/choice/pose_cycle.hpp"
#include "app/choice/preview_poses.hpp"
#include "tests/app/choice/choice_packs.hpp"
#include "tests/app/shell/event_wait.hpp"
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

TEST(PreviewPoses, FramesAreReducedTowardsTheCardAndBoundInBytes) {
    pelto::testing::TempDir dir;
    const Pack pack = testing::writeChoicePack(dir.path(), "p");
    // Frames are 8 x 8; a card 4 pixels high halves them, 3 high still halves.
    for (const int height : {4, 3}) {
        const auto poses = previewPoses(pack, "v1", height);
        ASSERT_EQ(frameCounts(poses), (std::vector<std::size_t>{2, 4, 2, 5, 3}));
        for (const auto& clip : poses) {
            EXPECT_EQ(clip.frames.front()->width(), 4);
            EXPECT_EQ(clip.frames.front()->height(), 4);
        }
    }
    EXPECT_EQ(previewPoses(pack, "v1", 100).front().frames.front()->height(), 8) << "frames are never enlarged";

    // Halved frames cost 64 bytes each: sit 128, groom 256, yawn 320. A slot
    // shown again costs nothing; the first file past the bound ends the list.
    struct Case {
        std::size_t bound;
        std::vector<std::size_t> counts;
    };
    const Case cases[] = {{384, {2, 4, 2}}, {200, {2}}, {100, {}}, {2000, {2, 4, 2, 5, 3}}};
    for (const Case& c : cases) EXPECT_EQ(frameCounts(previewPoses(pack, "v1", 4, c.bound)), c.counts) << c.bound;

    const std::atomic<bool> cancelled{true};
    EXPECT_TRUE(previewPoses(pack, "v1", 4, kCardPreviewBytes, &cancelled).empty());
}

// Reads arrive through the event loop from the grid's own threads.
CatGridModel::Poses readPoses(CatGridModel& grid, const QString& id) {
    grid.poses(id);
    EXPECT_TRUE(pelto::testing::runEventsUntil([&] { return grid.hasReadPoses(id); })) << id.toStdString();
    return grid.poses(id);
}

TEST(PreviewPoses, GridReadsEachChoiceOnceOffTheCallersThreadAndRemembersFailures) {
    pelto::testing::TempDir dir;
    const Pack pack = testing::writeChoicePack(dir.path(), "p", Species::cat, 2);
    ManualClock clock;
    CatGridModel grid(clock);
    grid.setChoices(CatChoice::choices(Species::cat, {pack}));
    QSignalSpy read(&grid, &CatGridModel::posesRead);
    EXPECT_EQ(grid.poses("p/v1"), nullptr) << "nothing is decoded while the caller waits";
    EXPECT_EQ(readPoses(grid, "p/v1")->size(), 5u);
    EXPECT_EQ(read.count(), 1);
    EXPECT_EQ(read.front().front().toString(), "p/v1");

    // Once read, a choice keeps its poses, and a failed read stays empty.
    std::filesystem::remove_all(dir / "p" / "v2");
    EXPECT_TRUE(readPoses(grid, "p/v2")->empty());
    testing::writeChoicePack(dir.path(), "p", Species::cat, 2);
    EXPECT_TRUE(grid.poses("p/v2")->empty());
    std::filesystem::remove_all(dir / "p" / "v1");
    EXPECT_EQ(grid.poses("p/v1")->size(), 5u);
    EXPECT_EQ(grid.poses("p/v3"), nullptr);
    pelto::testing::deliverPostedEvents();
    EXPECT_FALSE(grid.hasReadPoses("p/v3"));
}

TEST(PreviewPoses, GridKeepsWithinItsBudgetLettingGoOfTheLeastRecentlyShownFirst) {
    pelto::testing::TempDir dir;
    std::vector<Pack> packs;
    for (const char* id : {"a", "b", "c", "d"}) packs.push_back(testing::writeChoicePack(dir.path(), id));
    // Full-size poses of a choice pack decode 14 frames of 256 bytes.
    constexpr std::size_t kOneChoice = 14 * 256;
    ManualClock clock;
    CatGridModel grid(clock, nullptr, 2 * kOneChoice);
    grid.setChoices(CatChoice::choices(Species::cat, packs));

    readPoses(grid, "a/v1");
    readPoses(grid, "b/v1");
    EXPECT_EQ(grid.previewBytes(), 2 * kOneChoice);
    grid.letGo("a/v1");  // shown again, after b
    readPoses(grid, "c/v1");
    EXPECT_FALSE(grid.hasReadPoses("b/v1"));
    EXPECT_TRUE(grid.hasReadPoses("a/v1"));
    EXPECT_EQ(grid.previewBytes(), 2 * kOneChoice);

    // Poses a card holds stay, past the budget, until it lets go of them.
    auto held = grid.poses("a/v1");
    grid.poses("c/v1");
    readPoses(grid, "d/v1");
    EXPECT_TRUE(grid.hasReadPoses("a/v1"));
    EXPECT_FALSE(grid.hasReadPoses("c/v1"));
    const auto alsoHeld = grid.poses("d/v1");
    readPoses(grid, "b/v1");
    EXPECT_EQ(grid.previewBytes(), 3 * kOneChoice) << "the newest read stays too";
    // A card letting go of its poses makes them the last to leave.
    held.reset();
    grid.letGo("a/v1");
    EXPECT_EQ(grid.previewBytes(), 2 * kOneChoice);
    EXPECT_TRUE(grid.hasReadPoses("a/v1"));
    EXPECT_FALSE(grid.hasReadPoses("b/v1"));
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
    const auto& poses = *readPoses(grid, "p/v1");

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
