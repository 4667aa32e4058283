#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/base/clock.hpp"
#include "app/platform/overlay_window.hpp"
#include "app/platform/sound_output.hpp"
#include "app/stage/pet_controller.hpp"
#include "tests/app/stage/pet_controller_probe.hpp"
#include "tests/e2e/support/x_test_support.hpp"
#include "tests/support/engine_probe.hpp"
#include "tests/support/temp_dir.hpp"

// The two-pet stage on the test stack: the left monitor (1280x800, primary)
// has the dock along its bottom (root 1000x40+140+760).
namespace pelto::testing::e2e {
namespace {

stage::PetCharacter character(const std::string& packID, const std::string& variant) {
    const auto folder = std::filesystem::path(PELTO_TEST_PACKS_SHARE) / "Packs" / packID;
    return stage::PetCharacter{Pack::load(folder, false), variant, std::nullopt};
}

QImage screenshot(const std::string& name) {
    const std::filesystem::path folder = PELTO_STAGE_CHANGES_ARTIFACTS;
    std::filesystem::create_directories(folder);
    const std::string file = (folder / (name + ".png")).string();
    QImage picture = grabRootWindow();
    picture.save(QString::fromStdString(file), "PNG", 80);
    return picture;
}

// Pixels that differ clearly between two shots inside a root rectangle.
int changedPixels(const QImage& a, const QImage& b, const QRect& area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            changed += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60;
        }
    }
    return changed;
}

std::string describe(const stage::Pet& pet) {
    const BehaviorEngine& engine = pet.engine;
    return pet.character().pack.id() + " " + std::string(toString(engine.pose().state)) + " at " +
           std::to_string(engine.pose().position.x) + "," + std::to_string(engine.pose().position.y) +
           (engine.isFree() ? " free" : " busy") + (engine.isOnPlatform() ? " on a ledge" : " on the ground");
}

// The system's time on a calendar held at nine in the morning. The stage naps
// its pets around midday and at night, and a pet asleep holds for minutes what
// a case waits for (a friend's introduction waits until both are free).
class MorningClock final : public Clock {
public:
    double mediaSeconds() const override { return systemClock().mediaSeconds(); }
    double wallSeconds() const override { return systemClock().wallSeconds(); }
    LocalCalendar localCalendar() const override {
        LocalCalendar calendar = systemClock().localCalendar();
        calendar.hour = 9;
        return calendar;
    }
};

class StageChanges : public ::testing::Test {
protected:
    void SetUp() override {
        platform = openTestPlatform();
        ASSERT_TRUE(platform);
        overlay = platform::openOverlayWindowSystem();
        ASSERT_TRUE(overlay);
        sound = platform::makeSystemSoundOutput();
    }

    void start(std::vector<stage::PetCharacter> characters, const std::optional<std::string>& debugState) {
        empty = screenshot("empty");
        const auto screens = platform->desktop().screens();
        ASSERT_FALSE(screens.empty());
        stage::StageServices services{*platform, *overlay, *sound, clock, settings, std::random_device{}(),
                                      std::nullopt, [](const std::string&) { return false; }};
        controller = std::make_unique<stage::PetController>(characters, stage::PetTuning{}, screens.front(), services);
        QObject::connect(controller.get(), &stage::PetController::duetChanged,
                         [this](std::optional<DuetScene> scene) { scenes.push_back(scene); });
        if (debugState) controller->applyDebugState(*debugState);
        controller->refresh();
    }

    // Waits until the pet shows on screen; that picture.
    QImage shown(const stage::Pet& pet, const std::string& name) {
        QImage shot;
        int changed = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                shot = screenshot(name);
                return (changed = changedPixels(empty, shot, rootRect(pet).intersected(QRect(0, 0, 1280, 800)))) > 200;
            },
            [&] { return describe(pet) + ", " + std::to_string(changed) + " pixels drawn"; }, startupDeadline()))
            << pet.character().pack.id() << " drawn";
        return shot;
    }

    // The root rectangle of a pet's sprite on the left monitor (y down).
    QRect rootRect(const stage::Pet& pet) const {
        const Rect r = pet.spriteRect();
        return QRect(static_cast<int>(r.minX()), static_cast<int>(800 - r.maxY()), static_cast<int>(r.width()),
                     static_cast<int>(r.height()));
    }

    MorningClock clock;
    TempDir settingsDir;
    SettingsStore settings{settingsDir / "settings.json"};
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<platform::OverlayWindowSystem> overlay;
    std::unique_ptr<platform::SoundOutput> sound;
    std::unique_ptr<stage::PetController> controller;
    std::vector<std::optional<DuetScene>> scenes;
    QImage empty;  // the desktop before the stage came
};

TEST_F(StageChanges, AFriendDropsFromTheTopAndIsIntroduced) {
    // A pointer near a cat would keep it busy watching.
    run({"xdotool", "mousemove", "--sync", "1270", "10"});
    start({character("realistic-cats", "ginger")}, std::nullopt);
    shown(*probe(*controller).pets().front(), "friend-before");
    controller->addCompanion(character("realistic-cats-tuxedo", "classic"));
    ASSERT_EQ(probe(*controller).pets().size(), 2u);
    const stage::Pet& friendPet = *probe(*controller).pets()[1];
    EXPECT_NEAR(friendPet.engine.pose().position.y, friendPet.world.bounds.maxY(), 5) << "it starts at the top";
    ASSERT_TRUE(waitUntil([&] { return !friendPet.engine.isMoving() && friendPet.engine.pose().position.y < 100; },
                          [&] { return describe(friendPet); }))
        << "the friend landed";

    // The introduction waits until both cats are free, and the first may be
    // in the middle of a hunt of several rounds, or of a sit of up to a minute,
    // when its friend lands: the bound is that minute and a start's on top.
    EXPECT_TRUE(waitUntil([&] { return std::find(scenes.begin(), scenes.end(), DuetScene::intro) != scenes.end(); },
                          [&] { return describe(*probe(*controller).pets()[0]) + "; " + describe(friendPet); },
                          2 * startupDeadline()))
        << "the introduction";
    const QImage shot = screenshot("friend-added");
    // Both cats show on the left monitor's lower part.
    for (const auto& pet : probe(*controller).pets()) {
        const QRect area = rootRect(*pet).intersected(QRect(0, 0, 1280, 800));
        int opaque = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) opaque += qGray(shot.pixel(x, y)) != qGray(shot.pixel(2, 400));
        EXPECT_GT(opaque, 200) << pet->character().pack.id() << " is not on screen";
    }
}

TEST_F(StageChanges, ANewMainCharacterKeepsThePetsPlace) {
    start({character("realistic-cats", "ginger")}, "sit");
    const stage::Pet& pet = *probe(*controller).pets().front();
    const QImage ginger = shown(pet, "character-before");
    const Point before = pet.engine.pose().position;
    const QRect area = rootRect(pet);

    controller->setCharacter(character("realistic-cats-siamese", "seal"), 0);
    QImage siamese;
    int changed = 0;
    EXPECT_TRUE(waitUntil([&] { return (changed = changedPixels(ginger, siamese = screenshot("character-after"), area)) > 300; },
                          [&] { return std::to_string(changed) + " pixels changed"; }))
        << "the new character drawn where the old one sat";
    EXPECT_EQ(pet.character().pack.id(), "realistic-cats-siamese");
    EXPECT_EQ(pet.engine.pose().position, before);
    EXPECT_EQ(changedPixels(ginger, siamese, QRect(0, 0, 1280, 500)), 0) << "something moved far from the pet";
}

TEST_F(StageChanges, CarryingOneCatMakesTheOtherGasp) {
    start({character("realistic-cats", "ginger"), character("realistic-cats-tuxedo", "classic")}, std::nullopt);
    const stage::Pet& ginger = *probe(*controller).pets().front();
    const stage::Pet& tuxedo = *probe(*controller).pets()[1];
    // Between scenes, both cats standing still: a reaction has a free cat to play it.
    const auto settled = [&] {
        return !probe(*controller).playing() && !ginger.engine.isMoving() && !tuxedo.engine.isMoving() &&
               tuxedo.engine.isFree();
    };
    const auto gasped = [&] { return std::find(scenes.begin(), scenes.end(), DuetScene::gasp) != scenes.end(); };
    // Until the check holds or two beats have passed: by then the stage has
    // answered whatever came before.
    const auto untilTwoBeats = [&](const std::function<bool()>& check) {
        int beats = 0;
        double last = inside(tuxedo.engine).lastAdvance;
        return waitUntil([&] {
            if (inside(tuxedo.engine).lastAdvance != last) ++beats, last = inside(tuxedo.engine).lastAdvance;
            return check() || beats >= 2;
        });
    };
    // The other cat gasps only when it is free at the beat that sees the
    // pickup: a pointer passing near it, or a stroll it began meanwhile, keeps
    // it busy, and the cat is then put down and picked up again.
    for (int attempt = 0; attempt < 5 && !gasped(); ++attempt) {
        ASSERT_TRUE(waitUntil(settled, [&] { return describe(ginger) + "; " + describe(tuxedo); }, startupDeadline()))
            << "the cats settled";
        // Low in the body, where a standing, walking or sitting cat is opaque.
        const QRect sprite = rootRect(ginger);
        const int x = sprite.center().x(), y = sprite.bottom() - sprite.height() / 3;
        run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)});
        // Pressed and lifted in one go, while this loop, the stage's own, keeps
        // running: a press left alone would be a long press.
        std::vector<std::string> lift{"xdotool", "mousedown", "1"};
        for (int i = 0; i < 15; ++i) lift.insert(lift.end(), {"mousemove_relative", "--", "4", "-12"});
        Process lifting(lift);
        ASSERT_TRUE(waitUntil([&] { return lifting.exitStatus() == 0; })) << "xdotool lifting the cat";
        ASSERT_TRUE(untilTwoBeats([&] { return ginger.engine.isDragged(); })) << "the stage's beats";
        if (ginger.engine.isDragged()) {
            ASSERT_TRUE(untilTwoBeats(gasped)) << "the stage's beats";
        }
        if (!gasped()) run({"xdotool", "mouseup", "1"});
    }
    EXPECT_TRUE(gasped()) << "the other cat's gasp; " << describe(ginger) << "; " << describe(tuxedo);
    screenshot("gasp");
    run({"xdotool", "mouseup", "1"});
}

TEST_F(StageChanges, AFileDragElsewhereBringsTheHoldingBoxBesideThePointer) {
    TestWindow window({"--geometry", "500x400+300+150", "--title", "drag here"});
    start({character("realistic-cats", "ginger")}, "sit");
    shown(*probe(*controller).pets().front(), "box-before");
    holding_box::ShelfController& box = controller->shelf();
    ASSERT_FALSE(box.isPanelVisible());
    auto source = startDrag({"--uri", "file:///tmp/report.pdf"}, 450, 300);
    // A hand's pace is what is tested: the box looks at the pointer at most ten
    // times a second, and follows a drag it sees move on.
    for (int i = 0; i < 12; ++i) {
        run({"xdotool", "mousemove_relative", "--", "10", "6"});
        pumpFor(0.08);
    }
    ASSERT_TRUE(waitUntil([&] { return box.watcher().isDragging(); })) << "the monitor never told the box";
    EXPECT_TRUE(box.isPanelVisible());
    // Global space: y up from the primary monitor's bottom. The box jumped once,
    // 60 points right of where the pointer was when the drag was first seen:
    // somewhere along the drag, which starts 10 points right of the item and
    // goes on 120 more.
    EXPECT_GE(box.boxFrame().minX(), 450 + 60);
    EXPECT_LE(box.boxFrame().minX(), 450 + 10 + 120 + 60 + 1);
    EXPECT_LT(box.boxFrame().minY(), 800 - 300);
    screenshot("box-beside-the-pointer");
    run({"xdotool", "mouseup", "1"});
    EXPECT_TRUE(source->waitForLine("cancelled"));
    EXPECT_TRUE(waitUntil([&] { return !box.isPanelVisible(); })) << "an empty box goes away after the drag";
    EXPECT_FALSE(box.watcher().isDragging());
}

}  // namespace
}  // namespace pelto::testing::e2e
