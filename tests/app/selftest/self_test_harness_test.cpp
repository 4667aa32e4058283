/*
 * Tests the self-test's waiting, its reporting and its choice of test pixels against a stage in
 * virtual time. A wait is a coroutine: keep() stores its result, and the fixture's wait() starts
 * it and moves the clock until a result arrives. The fixture notes what was known before the clock
 * moved, which tells an immediate answer from one that had to sleep.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "app/selftest/self_test_harness.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/engine_probe.hpp"

namespace pelto::selftest {
namespace {

using stage::testing::StageFixture;

template <class T>
ScriptTask<> keep(ScriptTask<T> task, std::optional<T>& result) {
    // The task is a by-value parameter and so lives in this coroutine's frame for the whole wait.
    // The result is a reference and has to outlive the coroutine; wait() declares it before the
    // task for that reason.
    result = co_await task;
}

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = stage.make();
        controller->applyDebugState("idle");
        controller->refresh();
        harness.emplace(*controller, timers, [this](const std::string& line) { lines.push_back(line); });
    }

    // Runs a wait until it has given its result, or for at most a minute of
    // virtual time.
    std::optional<bool> wait(double timeout, std::function<bool()> condition) {
        std::optional<bool> result;
        ScriptTask<> task = keep(harness->waitUntil(timeout, std::move(condition)), result);
        task.start();
        startedAt = stage.clock.mediaSeconds();
        // Taken before the clock moves: a value means that the wait finished without sleeping,
        // nullopt that it is suspended.
        immediate = result;
        for (int step = 0; step < 60 * 20 && !result; ++step) stage.advance(0.05);
        endedAt = stage.clock.mediaSeconds();
        return result;
    }

    StageFixture stage;
    std::unique_ptr<stage::PetController> controller;
    QObject timers;
    std::vector<std::string> lines;
    // Optional because it needs the controller, which exists only from SetUp on. Declared after
    // controller and timers, it is destroyed before them.
    std::optional<Harness> harness;
    std::optional<bool> immediate;
    double startedAt = 0;
    double endedAt = 0;
};

TEST_F(HarnessTest, AConditionThatHoldsReturnsAtOnceAndATimeoutOfZeroAsksTwice) {
    int asked = 0;
    EXPECT_EQ(wait(5, [&] { return ++asked > 0; }), true);
    EXPECT_EQ(immediate, true) << "slept although the condition held";
    // One look finds the condition true, and a final look gives the returned answer. A condition
    // with side effects therefore runs twice even when it holds at once.
    EXPECT_EQ(asked, 2);

    asked = 0;
    EXPECT_EQ(wait(0, [&] { return ++asked > 5; }), false);
    EXPECT_EQ(immediate, false) << "slept with no time to wait";
    EXPECT_EQ(asked, 2);

    // The final look decides, even after the deadline.
    asked = 0;
    // False at the first look and true at the second, so a result of true can come only from the
    // final look.
    EXPECT_EQ(wait(0, [&] { return ++asked == 2; }), true);
}

TEST_F(HarnessTest, AWaitPollsUntilTheConditionHoldsOrTheMediaClockPassesTheDeadline) {
    const double start = stage.clock.mediaSeconds();
    EXPECT_EQ(wait(3, [&] { return stage.clock.mediaSeconds() >= start + 0.5; }), true);
    EXPECT_EQ(immediate, std::nullopt);
    // Found at the first poll past the moment, one interval at most later.
    EXPECT_GE(endedAt - start, 0.5);
    // One interval is the polling delay; the second leaves room for the 0.05-second steps in which
    // wait() moves the clock.
    EXPECT_LT(endedAt - start, 0.5 + 2 * Harness::kPollInterval);

    EXPECT_EQ(wait(0.3, [] { return false; }), false);
    EXPECT_GE(endedAt - startedAt, 0.3);
    EXPECT_LT(endedAt - startedAt, 0.3 + 2 * Harness::kPollInterval);
}

TEST_F(HarnessTest, OneFailingCheckFailsTheRunForGood) {
    harness->check(true, "pet tampil");
    EXPECT_TRUE(harness->passed());
    harness->check(false, "pet tampil");
    harness->check(true, "pet berdiri di lantai (y = 40.0)");
    harness->info("lantai: y 0 x 0\u2026140");
    EXPECT_FALSE(harness->passed());
    // Passing checks after the failure are still reported as ok, although passed() stays false.
    // The three labels are padded to six characters, so the messages line up.
    EXPECT_EQ(lines, (std::vector<std::string>{"self-test: ok    pet tampil", "self-test: GAGAL pet tampil",
                                               "self-test: ok    pet berdiri di lantai (y = 40.0)",
                                               "self-test: info  lantai: y 0 x 0\u2026140"}));
}

// The opaque test pixel must take a click and the transparent one let it
// through whatever frame shows, also for a locked alternate pose, whose clip
// differs from the state's main clip, and when the pet faces left.
TEST(HarnessTestPixel, HitsThePetInEveryFrameOfTheClipOnScreen) {
    for (const int pose : {0, 1, 2}) {
        for (const bool facingRight : {true, false}) {
            SCOPED_TRACE("pose " + std::to_string(pose) + (facingRight ? " facing right" : " facing left"));
            StageFixture stage;
            auto controller = stage.make();
            controller->applyDebugState("idle");
            controller->lockPose(pose);
            controller->skipTransitions();
            controller->refresh();
            stage::Pet& pet = *probe(*controller).pets().front();
            // Sets the direction inside the engine, so the render below has to follow before
            // pixels are chosen from what is on screen.
            inside(pet.engine).pose.facingRight = facingRight;
            probe(*controller).render(false);
            QObject timers;
            const Harness harness(*controller, timers, [](const std::string&) {});

            const auto opaque = harness.findTestPixel(true);
            const auto transparent = harness.findTestPixel(false);
            ASSERT_TRUE(opaque && transparent);
            // The pixel lies within the sprite's rectangle, so a click there misses because of the
            // mask and not because it falls outside the pet.
            EXPECT_TRUE(pet.spriteRect().contains(*transparent));
            const SpriteAnimation* clip = pet.renderer().showing();
            ASSERT_NE(clip, nullptr);
            // An alternate shows frames of its own.
            EXPECT_EQ(clip->masks == pet.animations()[PetState::idle].masks, pose == 0);
            for (std::size_t frame = 0; frame < clip->masks.size(); ++frame) {
                EXPECT_EQ(controller->petUnder(*opaque), &pet) << "frame " << pet.renderer().frameIndex();
                EXPECT_EQ(controller->petUnder(*transparent), nullptr) << "frame " << pet.renderer().frameIndex();
                // Moves on by one frame's duration, for example 0.1 seconds at 10 fps, so the same
                // two pixels are tried against the clip's successive frames.
                stage.advance(1 / clip->fps);
            }
            EXPECT_EQ(pet.engine.pose().facingRight, facingRight);
        }
    }
}

}  // namespace
}  // namespace pelto::selftest
