/*
 * Runs the controller's commands and settings on one or two pets and checks the engines, the panel
 * and the published state afterwards. Commands that involve both pets depend on where they stand:
 * left and right decide spots, bowls and toy sides, and the second pet counts as the right one
 * when they are level. The habit tests change the local hour, the keyboard idle time or the boot
 * clock and then call refreshWorld(), since that is where the controller reads them. Expected
 * numbers are worked out from sprite widths where they depend on them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/base/log.hpp"
#include "app/stage/overlay_panel.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/app/stage/stage_fixture.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/pack_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace pelto::stage {
namespace {

using testing::StageFixture;

TEST(Operations, AvailableCommandsFollowTheKindAndTheClips) {
    pelto::testing::TempDir dir;
    pelto::testing::PackFixture plain(dir / "plain");  // a cat with five clips
    plain.write();
    struct Case {
        PetCharacter character;
        bool gift, hunt, groom;
    };
    // The kind and the clips both count. The plain cat may bring a gift but lacks the clips to
    // hunt or groom, while the dog can groom but neither gifts nor hunts.
    const Case cases[] = {
        {testing::character("realistic-cats", "ginger"), true, true, true},
        {testing::character("realistic-dogs", testing::bundledPack("realistic-dogs").manifest().variants[0].id),
         false, false, true},
        {PetCharacter{Pack::load(plain.folder, false), "tabby", std::nullopt}, true, false, false},
    };
    for (const Case& c : cases) {
        StageFixture stage;
        auto controller = stage.make({c.character});
        const auto commands = controller->availableCommands();
        const auto has = [&](Command command) {
            return std::find(commands.begin(), commands.end(), command) != commands.end();
        };
        SCOPED_TRACE(c.character.pack.id());
        EXPECT_EQ(has(Command::gift), c.gift);
        EXPECT_EQ(has(Command::hunt), c.hunt);
        // Knock is offered in the same cases as hunt, so it is checked against the same flag.
        EXPECT_EQ(has(Command::knock), c.hunt);
        EXPECT_EQ(has(Command::groom), c.groom);
        EXPECT_TRUE(has(Command::sit) && has(Command::walk) && has(Command::greet));
        EXPECT_TRUE(std::is_sorted(commands.begin(), commands.end()));
    }
}

TEST(Operations, SleepTogglesAndBeggingNeedsAShowingStage) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    Pet& pet = *probe(*controller).pets().front();
    controller->run(PetCommand::toggleSleep);
    EXPECT_TRUE(pet.engine.isAsleep());
    controller->run(PetCommand::toggleSleep);
    EXPECT_FALSE(pet.engine.isDozing());

    // The pause has to outlast the test, so that what ends it is the call to show the pet and not
    // the time running out.
    controller->pause(3600);
    EXPECT_TRUE(stage.published.back().isPaused);
    EXPECT_FALSE(controller->beg());
    controller->setHiddenByUser(false);  // showing ends the pause
    EXPECT_FALSE(stage.published.back().isPaused);
    EXPECT_TRUE(probe(*controller).isBeatPending());
    controller->setHiddenByUser(true);
    EXPECT_FALSE(controller->panel().isOrderedFront());
    // Resuming brings the panel back even though the user had hidden it.
    probe(*controller).resume();
    EXPECT_TRUE(controller->panel().isOrderedFront());
}

TEST(Operations, TuningRescalesAndResensesOnlyWhenTheSizeChanges) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    Pet& pet = *probe(*controller).pets().front();
    const double scale = pet.scale();
    const double walkSpeed = pet.engine.setup().config.walkSpeed;

    controller->setTuning(PetTuning{});  // equal: nothing
    EXPECT_EQ(pet.engine.setup().config.walkSpeed, walkSpeed);

    platform::DesktopWindow window;
    window.record = WindowRecord{0, 4242, 1.0, Rect{300, 200, 400, 300}};
    // The window is put on the desktop without telling the controller. It turns up in windows()
    // once the controller senses the desktop again, so it shows whether a tuning change did that.
    stage.desktop().windowList = {window};
    controller->setTuning(PetTuning{0, 2.0, 1.0});  // speed only
    EXPECT_DOUBLE_EQ(pet.engine.setup().config.walkSpeed, 2 * walkSpeed);
    EXPECT_EQ(pet.scale(), scale);
    EXPECT_TRUE(probe(*controller).windows().empty()) << "no re-sense for a speed change";

    // A new size step changes the sprite and so the world around it, which is why the desktop is
    // sensed again here.
    controller->setTuning(PetTuning{2, 2.0, 1.0});
    EXPECT_GT(pet.scale(), scale);
    EXPECT_EQ(probe(*controller).windows().size(), 1u);

    LogCapture log;
    // A value that is not a number or is zero rejects the whole tuning: the valid speed of 1.0 in
    // the second call is not taken either. Each refusal writes one log line.
    controller->setTuning(PetTuning{2, std::nan(""), 1.0});
    controller->setTuning(PetTuning{2, 1.0, 0.0});
    EXPECT_EQ(controller->tuning(), (PetTuning{2, 2.0, 1.0}));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Operations, ALockedPetStaysLockedAfterARescale) {
    StageFixture stage;
    auto controller = stage.make();
    controller->applyDebugState("idle");
    // Tuning changes the engine's config, so the lock has to be in force again afterwards. A
    // toyWeight above zero would let the pet play by itself.
    controller->setTuning(PetTuning{1, 1.0, 1.0});
    EXPECT_EQ(probe(*controller).pets().front()->engine.setup().config.toyWeight, 0);
}

TEST(Operations, SpotsAndTheFriendsStart) {
    StageFixture stage;
    auto controller = stage.make();
    // A pet alone gets the point itself, and the spacing factor plays no part.
    EXPECT_EQ(probe(*controller).spots(400, 1.2), std::vector<double>{400});
    const World wide(Surface{0, {0, 1440}, std::nullopt}, std::nullopt, Rect{0, 0, 1440, 900});
    // The friend lands 420 points or a third of the width away, whichever is less, towards the
    // middle and at the top: 30 + 420 = 450 in the wide world. A third of 900 is 300, so 890 leads
    // left to 590.
    EXPECT_EQ(PetControllerProbe::companionSpot(wide, 30), (Point{450, 900}));
    const World narrow(Surface{0, {0, 900}, std::nullopt}, std::nullopt, Rect{0, 0, 900, 900});
    EXPECT_EQ(PetControllerProbe::companionSpot(narrow, 0), (Point{300, 900}));
    EXPECT_EQ(PetControllerProbe::companionSpot(narrow, 890), (Point{590, 900}));
}

TEST(Operations, TwoPetsTakeSpotsAroundAPointInTheirOrder) {
    pelto::testing::TempDir dir;
    pelto::testing::PackFixture wide(dir / "wide");
    wide.manifest["render"]["defaultScale"] = 10.0;  // 8-pixel frames, 80 points wide
    wide.write();
    const PetCharacter cat{Pack::load(wide.folder, false), "tabby", std::nullopt};
    StageFixture stage;
    auto controller = stage.make({cat, cat});
    Pet& first = *probe(*controller).pets()[0];
    Pet& second = *probe(*controller).pets()[1];
    ASSERT_EQ(first.spriteSize().width, 80);
    inside(first.engine).pose.position.x = 100;
    inside(second.engine).pose.position.x = 50;
    // The spots lie 80 * 1.2 = 96 points apart, so 48 to each side of 400. They are listed by pet
    // and not from left to right: the first pet stands on the right and gets 448.
    EXPECT_EQ(probe(*controller).spots(400, 1.2), (std::vector<double>{448, 352}));
    inside(second.engine).pose.position.x = 100;  // level with the first: it counts as on the right
    EXPECT_EQ(probe(*controller).spots(400, 1.2), (std::vector<double>{352, 448}));
}

using TwoPets = testing::StillPairTest;

TEST_F(TwoPets, FeedingSharesTheBowlsOnlyOnOneFloor) {
    // A window whose top is a ledge over the dock, from x 300 to 700 at y 600.
    platform::DesktopWindow window;
    window.record = WindowRecord{0, 4242, 1.0, Rect{300, 200, 400, 300}};
    stage.desktop().windowList = {window};
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    struct Case {
        const char* name;
        double x0, x1;
        bool secondOnLedge;
        bool shared;
    };
    const Case cases[] = {
        {"side by side on the dock", 500, 700, false, true},
        {"the other way round", 700, 500, false, true},
        {"dock and floor", 500, 100, false, false},
        {"one on a ledge above the other", 500, 600, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::standAt(pet(0), c.x0);
        testing::standAt(pet(1), c.x1);
        if (c.secondOnLedge) {
            // The height alone is not enough; the engine also has to know that it stands on a
            // platform. The assertion below makes sure the ledge was really sensed there.
            inside(pet(1).engine).pose.position.y = 600;
            inside(pet(1).engine).isOnPlatform = true;
            ASSERT_TRUE(pet(1).world.platformAt(pet(1).engine.pose().position));
        }
        // What each would do fed alone, for the cases without shared bowls.
        std::vector<BehaviorEngine> alone{pet(0).engine, pet(1).engine};
        for (std::size_t i = 0; i < 2; ++i) alone[i].feed(stage.clock.mediaSeconds(), pet(i).world);
        controller->run(PetCommand::feed);
        const double mid = (c.x0 + c.x1) / 2;
        // The bowls stand 0.62 of the average half width to each side of the middle. Two sprites
        // 96 points wide at 500 and 700 give m = 29.76, so bowls at 570.24 and 629.76.
        const double m = 0.62 * (pet(0).spriteSize().width / 2 + pet(1).spriteSize().width / 2) / 2;
        for (std::size_t i = 0; i < 2; ++i) {
            const BehaviorEngine& engine = pet(i).engine;
            SCOPED_TRACE(i);
            ASSERT_TRUE(engine.pose().prop.has_value());
            ASSERT_EQ(engine.pose().prop->kind, Prop::Kind::bowl);
            const double bowl = engine.pose().prop->position.x;
            const double x = i == 0 ? c.x0 : c.x1;
            if (!c.shared) {
                EXPECT_EQ(engine.pose().prop, alone[i].pose().prop) << "its own bowl";
                continue;
            }
            // The left pet's bowl is the left one, and it eats from that bowl's left.
            const bool left = x < mid;
            EXPECT_DOUBLE_EQ(bowl, left ? mid - m : mid + m);
            ASSERT_TRUE(testing::walkGoal(engine).has_value());
            // The right pet eats from the far side of its bowl, so the two face each other with
            // both bowls between them.
            EXPECT_EQ(*testing::walkGoal(engine) < bowl, left);
        }
    }
}

TEST_F(TwoPets, SpeakingAndTricksReachEveryPetAtOnceAndShowHiddenOnes) {
    const struct {
        PetCommand command;
        PetState state;
    } cases[] = {{PetCommand::speakToAll, PetState::react}, {PetCommand::trickForAll, PetState::trick}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        // Hidden again for each command, since the one before has already shown the pets.
        controller->setHiddenByUser(true);
        controller->run(c.command);
        EXPECT_TRUE(controller->isShowing());
        for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(pet(i).engine.pose().state, c.state) << "pet " << i;
    }
}

TEST_F(TwoPets, ChasingAToyTheyTakeTheSidesTheyStandOn) {
    struct Case {
        double x0, x1;
        double side0, side1;
    };
    // Level pets: the second counts as the one on the right.
    const Case cases[] = {{400, 800, -1, 1}, {800, 400, 1, -1}, {600, 600, -1, 1}};
    for (const PetCommand game : {PetCommand::playFetchOrLaser, PetCommand::playWithFeather}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "pets at " << c.x0 << " and " << c.x1);
            testing::standAt(pet(0), c.x0);
            testing::standAt(pet(1), c.x1);
            controller->run(game);
            EXPECT_EQ(inside(pet(0).engine).laserSide, c.side0);
            EXPECT_EQ(inside(pet(1).engine).laserSide, c.side1);
            EXPECT_EQ(inside(pet(0).engine).cursorToy, game == PetCommand::playWithFeather ? Prop::Kind::feather : Prop::Kind::laser);
        }
    }
    controller->removeCompanion();
    // The last case left side -1 in this engine, so the command has to clear it and not merely
    // leave it alone.
    controller->run(PetCommand::playFetchOrLaser);
    EXPECT_EQ(inside(pet(0).engine).laserSide, std::nullopt) << "a pet alone chooses its own side";
}

TEST_F(TwoPets, ADogFetchesTheBallFromThePointerBesideACatChasingTheDot) {
    // Replaces the pair from the setup; pet 0 is now the dog.
    start({testing::character("realistic-dogs", testing::bundledPack("realistic-dogs").manifest().variants[0].id),
           testing::character("realistic-cats", "ginger")});
    testing::standAt(pet(0), 400);
    testing::standAt(pet(1), 800);
    stage.desktop().pointer = Point{650, 300};
    controller->run(PetCommand::playFetchOrLaser);
    const BehaviorEngine& dog = pet(0).engine;
    ASSERT_TRUE(dog.pose().prop.has_value());
    EXPECT_EQ(dog.pose().prop->kind, Prop::Kind::ball);
    // The ball starts where the pointer is, and a dog needs no side because it fetches the ball
    // instead of circling a dot.
    EXPECT_EQ(dog.pose().prop->position, (Point{650, 300}));
    EXPECT_EQ(inside(dog).laserSide, std::nullopt);
    EXPECT_EQ(inside(pet(1).engine).laserSide, 1.0);
}

TEST(Operations, JumpCrossesTheNearestGapOnlyWhereThereIsOne) {
    for (bool withDock : {false, true}) {
        StageFixture stage;
        if (!withDock) stage.desktop().docks.clear();
        auto controller = stage.make();
        controller->applyDebugState("jump");
        controller->refresh();
        Pet& pet = *probe(*controller).pets().front();
        // The dock splits the ground into three surfaces, which leaves gaps to jump; without it
        // there is one unbroken floor and the command does nothing.
        ASSERT_EQ(pet.world.ground.size(), withDock ? 3u : 1u);
        stage.advance(2.6);
        EXPECT_EQ(pet.engine.isMoving(), withDock) << (withDock ? "three ground surfaces" : "one ground surface");
    }
}

TEST(Habits, NapsFollowTheHour) {
    struct Case {
        int hour, minute;
        double napWeight;
    };
    // The pairs sit on the edges of two spans that include their start and not their end: 11:00 to
    // 15:00 with 2.5, and 22:00 to 5:00 with 1.5. The second runs over midnight, so a plain
    // start-to-end comparison would miss it.
    const Case cases[] = {{14, 59, 2.5}, {15, 0, 0}, {4, 59, 1.5}, {5, 0, 0}, {22, 0, 1.5}, {11, 0, 2.5}};
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    for (const Case& c : cases) {
        stage.clock.setLocalTime(2026, 12, 17, c.hour, c.minute);
        probe(*controller).refreshWorld(stage.clock.mediaSeconds());
        EXPECT_EQ(probe(*controller).pets().front()->engine.setup().config.napWeight, c.napWeight)
            << c.hour << ":" << c.minute;
    }
}

TEST(Habits, BreaksAreFedOnlyWhileRemindingAndARefusedOneIsRetried) {
    StageFixture stage;
    auto controller = stage.make();
    controller->setRemindsBreaks(false);
    controller->refresh();
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    EXPECT_FALSE(probe(*controller).breakTimer().workingSince().has_value());

    controller->setRemindsBreaks(true);
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    ASSERT_TRUE(probe(*controller).breakTimer().workingSince().has_value());
    Pet& pet = *probe(*controller).pets().front();
    // Fifty minutes of work go by while the pet is carried: it cannot ask.
    pet.engine.beginDrag();
    for (int minute = 1; minute <= 51; ++minute) {
        // Work time is measured on the boot clock, which is moved here while the media clock
        // stands still.
        stage.bootSeconds += 60;
        probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    }
    EXPECT_TRUE(stage.interactions.empty());
    pet.engine.endDrag(Velocity{});
    stage.advance(3);  // landed
    // One more second is enough: the refused reminder stayed due and did not start another fifty
    // minutes.
    stage.bootSeconds += 1;
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    EXPECT_EQ(stage.interactions, std::vector<Interaction>{Interaction::breakReminder});
}

TEST(Habits, FortyFiveSecondsOfTypingMakeThePetWatchAndAPauseStartsAgain) {
    StageFixture stage;
    auto controller = stage.make();
    controller->refresh();
    Pet& pet = *probe(*controller).pets().front();
    // Half a second since the last key counts as typing, and the refresh notes when it began.
    stage.desktop().keyIdle = 0.5;
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    // 44 s is still too short and one more second reaches 45, so the limit itself is enough to
    // make the pet watch.
    stage.clock.advance(44);
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    EXPECT_EQ(inside(pet.engine).watchesUntil, 0);
    stage.clock.advance(1);
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    EXPECT_GT(inside(pet.engine).watchesUntil, stage.clock.mediaSeconds());

    // Eight seconds without a key clears the start time, so the next 45 s are counted from new
    // typing.
    stage.desktop().keyIdle = 8;  // a pause
    probe(*controller).refreshWorld(stage.clock.mediaSeconds());
    EXPECT_FALSE(probe(*controller).typing().typingSince().has_value());
}

}  // namespace
}  // namespace pelto::stage
