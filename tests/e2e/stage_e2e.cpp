#include <gtest/gtest.h>


#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"
#include "tests/support/http_recorder.hpp"

// The real program on the test stack: one cat in the overlay over the left
// monitor, sitting on the dock (root 1000x40+140+760) at the monitor's middle.
namespace pelto::testing::e2e {
namespace {

// Where the cat is drawn: above the dock, about the left monitor's middle.
const QRect kPetArea(440, 600, 400, 160);
// On the right monitor, far from the cat.
const QPoint kAway(1900, 400);

class Stage : public ::testing::Test {
protected:
    // Starts pelto and waits until its overlay is mapped and painted.
    void start(const std::string& state = "sit", const std::vector<std::string>& options = {}) {
        before = screenshot("before");
        std::vector<std::string> argv{binPath("pelto"), "-packID",       "realistic-cats", "-variantID", "ginger",
                                      "-hasOnboarded",  "YES",           "-debugState",    state};
        argv.insert(argv.end(), options.begin(), options.end());
        pelto = std::make_unique<Process>(argv);
        ASSERT_TRUE(waitUntil([&] { return !overlayId().empty(); }, {}, startupDeadline())) << "no overlay window";
        ASSERT_TRUE(waitUntil([&] { return petPixel(started = screenshot("started")).has_value(); }, {},
                              startupDeadline()))
            << "no cat drawn above the dock";
    }

    // Starts pelto with its usage counts going to a collector of the test's own.
    void startCounting() {
        collector = std::make_unique<HttpRecorder>();
        ::setenv("PELTO_ANALYTICS_URL", collector->url("/collect").c_str(), 1);
        ::setenv("PELTO_ANALYTICS_ID", "pelto-e2e", 1);
        start("sit", {"-telemetryEnabled", "YES"});
        ::unsetenv("PELTO_ANALYTICS_URL");
        ::unsetenv("PELTO_ANALYTICS_ID");
    }

    // Ends pelto, which sends what it counted on its way out; the counts.
    std::map<std::string, int> countsAtEnd() {
        EXPECT_EQ(pelto->signalAndWait(SIGTERM), 0);
        std::map<std::string, int> counts;
        for (const auto& request : collector->requests()) {
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            if (body.is_discarded() || body.value("signal", "") != "pet.usage") continue;
            for (const auto& [name, value] : body["parameters"].items()) {
                counts[name] += std::stoi(value.get<std::string>());
            }
        }
        return counts;
    }

    std::string overlayId() { return overlayWindow(*pelto); }

    // The screen once the pet holds still, sitting where it only breathes: a
    // pixel of a pet that still moves (as it sits down after the start, or
    // answers a click) may be gone by the time the pointer gets there. The
    // window manager, which copies where the overlay takes clicks to its
    // frame, has caught up with the still picture too.
    QImage stillPet() {
        // The pet answers a click and then turns towards the pointer, about
        // 2 s of frames together: a hold longer than any of its frames, seen
        // in two pictures, comes after them. A sitting cat still breathes:
        // its frames differ by up to about 450 pixels, a turn by over 1200.
        const QImage now = stillScreen(kPetArea, "still", std::chrono::milliseconds(1200), 800);
        EXPECT_EQ(run({binPath("pelto-test-xwait"), "--timeout", std::to_string(reactionDeadline().count() / 1000.0),
                       "input-copied", overlayId()}),
                  0)
            << "the window manager never took the overlay's input region";
        return now;
    }

    // A pixel of the cat, which sits on the dock at the left monitor's middle.
    std::optional<QPoint> petPixel(const QImage& after) const {
        return middleOfChange(before, after, kPetArea);
    }

    QImage before;
    QImage started;  // the first picture with the cat drawn
    std::unique_ptr<HttpRecorder> collector;
    std::unique_ptr<Process> pelto;
};

void moveTo(QPoint point) { run({"xdotool", "mousemove", std::to_string(point.x()), std::to_string(point.y())}); }

TEST_F(Stage, OverlayFloatsOnEveryDesktopWithoutFocusOverTheWholeMonitor) {
    start();
    const std::string id = overlayId();
    // The window manager puts the states it took on, at its own pace.
    std::string props;
    EXPECT_TRUE(waitUntil([&] {
        props = capture("xprop -id " + id);
        return props.find("_NET_WM_STATE_ABOVE") != std::string::npos &&
               props.find("_NET_WM_DESKTOP(CARDINAL)") != std::string::npos;
    }, [&] { return props; })) << "the window manager's states on the overlay";
    EXPECT_NE(props.find("_NET_WM_STATE_ABOVE"), std::string::npos) << props;
    EXPECT_NE(props.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << props;
    EXPECT_NE(props.find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos) << props;
    EXPECT_NE(props.find("_NET_WM_DESKTOP(CARDINAL) = 4294967295"), std::string::npos) << props;
    EXPECT_NE(props.find("Client accepts input or input focus: False"), std::string::npos) << props;
    const std::string geometry = capture("xwininfo -id " + id);
    EXPECT_NE(geometry.find("Absolute upper-left X:  0"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Absolute upper-left Y:  0"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Width: 1280"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Height: 800"), std::string::npos) << geometry;
    EXPECT_TRUE(petPixel(screenshot("after")).has_value()) << "no cat above the dock";
}

TEST_F(Stage, GoesOutWhileTheScreenSaverIsActiveAndComesBack) {
    Process saver({binPath("pelto-test-screensaver")});
    ASSERT_TRUE(saver.awaitReady());
    start();
    const auto mapped = [&] {
        return capture("xwininfo -id " + overlayId()).find("IsViewable") != std::string::npos;
    };
    const std::string id = overlayId();
    saver.writeLine("active");
    EXPECT_TRUE(waitUntil([&] {
        return capture("xwininfo -id " + id).find("IsUnMapped") != std::string::npos;
    })) << "the overlay stays while the session is locked";
    saver.writeLine("inactive");
    EXPECT_TRUE(waitUntil(mapped)) << "the overlay does not come back";
}

// The X server routes every click by the overlay's input region, the pet's
// opaque pixels as painted: a click placed the moment the pointer arrives goes
// to the pet on its pixels and to the window beneath anywhere else, also after
// the pointer rested on the pet. Each way is a run of its own, so that the two
// go side by side.
struct ClickWay {
    const char* name;
    bool restOnThePet;
};

class StageClicks : public Stage, public ::testing::WithParamInterface<ClickWay> {};

TEST_P(StageClicks, EveryClickOnThePetIsItsAndEveryClickBesideItGoesBeneath) {
    Process xev({"xev", "-geometry", "600x300+340+500", "-event", "button"});
    ASSERT_TRUE(waitUntil([] { return !capture("xdotool search --name 'Event Tester'").empty(); }, {},
                          startupDeadline()))
        << "xev's window";
    const std::string xevWindow = capture("xdotool search --name 'Event Tester' | head -1");
    run({"xdotool", "windowactivate", "--sync", xevWindow.substr(0, xevWindow.find('\n'))});
    startCounting();
    const std::string active = capture("xdotool getactivewindow");

    const ClickWay row = GetParam();
    constexpr int kClicks = 10;
    int onThePet = 0;
    for (int i = 0; i < kClicks; ++i) {
        const auto restOn = [&](QPoint point) {
            if (!row.restOnThePet) return;
            moveTo(point);
            // A pointer resting on the pet for a second is what this row
            // tests: the pet's pixels take it, and nothing around them.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        };
        if (const auto resting = petPixel(screenshot("clicks"))) restOn(*resting);
        const QImage now = stillPet();
        const auto pixel = petPixel(now);
        ASSERT_TRUE(pixel.has_value()) << "no cat";
        // Pixels of the pet 10 px apart, in turn, so that no two clicks
        // make a double click.
        QPoint on = *pixel + QPoint(i % 2 == 0 ? -5 : 5, 0);
        if (!deepInChange(before, now, on)) on = *pixel;
        int left = on.x();
        for (int x = on.x(); x > on.x() - 200; --x) {
            for (int y = on.y() - 20; y <= on.y() + 20; ++y) {
                if (difference(before.pixel(x, y), now.pixel(x, y)) > 60) left = std::min(left, x);
            }
        }
        const QPoint beside(left - 40, on.y());

        const auto clickAt = [](QPoint point) {
            run({"xdotool", "mousemove", std::to_string(point.x()), std::to_string(point.y()), "click", "1"});
        };
        clickAt(on);
        ++onThePet;
        restOn(on);
        clickAt(beside);
        // xev hears the click beside the pet next, not the one on it. A
        // click on the pet that went beneath is read past, so that it
        // fails only its own round.
        auto heard = nextPress(xev);
        if (heard && *heard == on) {
            ADD_FAILURE() << "click " << i << ": the click on the pet at (" << on.x() << ", " << on.y()
                          << ") reached xev";
            heard = nextPress(xev);
        }
        ASSERT_TRUE(heard.has_value()) << "click " << i << " beside the pet at (" << beside.x() << ", "
                                       << beside.y() << ") did not reach xev";
        EXPECT_EQ(*heard, beside) << "click " << i << ": xev heard a click nobody made";
        // A pet faces a pointer near it, and one that lingers it comes to
        // rub against: away on the other monitor, the pointer leaves the
        // pet as the next picture shows it.
        moveTo(kAway);
    }
    EXPECT_EQ(capture("xdotool getactivewindow"), active) << "a click on the pet took the focus";
    auto counts = countsAtEnd();
    std::string all;
    for (const auto& [name, value] : counts) all += name + "=" + std::to_string(value) + " ";
    EXPECT_EQ(counts["click"], onThePet) << "every click on the pet is one of its clicks: " << all;
}

INSTANTIATE_TEST_SUITE_P(Ways, StageClicks,
                         ::testing::Values(ClickWay{"at_once", false}, ClickWay{"resting", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stage, AClickOnThePetPlaysItsSound) {
    start();
    const auto pixel = petPixel(stillPet());
    ASSERT_TRUE(pixel.has_value());
    auto sinks = listenToSounds();
    run({"xdotool", "mousemove", std::to_string(pixel->x()), std::to_string(pixel->y()), "click", "1"});
    EXPECT_TRUE(sinks->waitForLine("'new' on sink-input").has_value()) << "no sound reached the null sink";
}

TEST_F(Stage, AHoldOnThePetPutsItToSleep) {
    start();
    const QImage sitting = stillPet();
    const auto pixel = petPixel(sitting);
    ASSERT_TRUE(pixel.has_value());
    moveTo(*pixel);
    // Held until the pet answers: it lies down while the button is still down.
    run({"xdotool", "mousedown", "1"});
    // Lying down, the cat is lower: rows above its sleeping body clear.
    int changed = 0;
    EXPECT_TRUE(waitUntil([&] { return (changed = changedPixels(sitting, screenshot("asleep"), kPetArea)) > 200; },
                          [&] { return std::to_string(changed) + " pixels changed"; }))
        << "the pet asleep after a long press";
    run({"xdotool", "mouseup", "1"});
}

TEST_F(Stage, ADoubleClickOnThePetIsAClickThenATrick) {
    startCounting();
    const QImage sitting = stillPet();
    const auto pixel = petPixel(sitting);
    ASSERT_TRUE(pixel.has_value());
    auto sinks = listenToSounds();
    moveTo(*pixel);
    run({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(sinks->waitForLine("'new' on sink-input").has_value()) << "no sound reached the null sink";
    const QRect area(pixel->x() - 80, pixel->y() - 80, 160, 100);
    int changed = 0;
    EXPECT_TRUE(waitUntil([&] { return (changed = changedPixels(sitting, screenshot("trick"), area)) > 200; },
                          [&] { return std::to_string(changed) + " pixels changed"; }))
        << "the pet looks the same after a double click";
    auto counts = countsAtEnd();
    ASSERT_FALSE(counts.empty()) << "no usage came on the way out";
    EXPECT_EQ(counts["click"], 1);
    EXPECT_EQ(counts["trick"], 1);
}

TEST_F(Stage, RubbingThePointerOverThePetShowsHearts) {
    startCounting();
    const QImage sitting = stillPet();
    const auto pixel = petPixel(sitting);
    ASSERT_TRUE(pixel.has_value());
    // Above the sitting cat's ears, where the hearts rise.
    int top = pixel->y();
    for (int y = pixel->y(); y > pixel->y() - 120; --y)
        for (int x = pixel->x() - 40; x <= pixel->x() + 40; ++x)
            if (difference(before.pixel(x, y), sitting.pixel(x, y)) > 60) top = std::min(top, y);
    const QRect above(pixel->x() - 60, top - 90, 120, 87);
    ASSERT_LT(changedPixels(before, sitting, above), 10) << "something shows above the cat already";

    // Back and forth over the pet with the button up, as a hand strokes; the
    // stage samples the pointer at its beats, which a loaded machine may
    // space out, so the rubbing goes on until the hearts show.
    moveTo(QPoint(pixel->x() - 12, pixel->y()));
    bool hearts = false;
    const auto end = std::chrono::steady_clock::now() + reactionDeadline();
    while (!hearts && std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 8; ++i) {
            run({"xdotool", "mousemove_relative", "--", i % 2 == 0 ? "24" : "-24", "0"});
            // A stroke's pace is what is tested: the stage tells a stroke
            // from a passing pointer by its to and fro across the beats.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        hearts = changedPixels(sitting, screenshot("hearts"), above) > 50;
    }
    EXPECT_TRUE(hearts) << "no hearts above the stroked pet";
    auto counts = countsAtEnd();
    ASSERT_FALSE(counts.empty()) << "no usage came on the way out";
    EXPECT_GE(counts["pet"], 1);
    EXPECT_EQ(counts["click"], 0) << "a stroke needs no click";
}

TEST_F(Stage, ACarriedPetTakesTheOverlayOntoTheNextMonitor) {
    start();
    const auto pixel = petPixel(stillPet());
    ASSERT_TRUE(pixel.has_value());
    run({"xdotool", "mousemove", std::to_string(pixel->x()), std::to_string(pixel->y())});
    run({"xdotool", "mousedown", "1"});
    // Relative moves, as a hand makes them; the pet follows each in turn.
    for (int i = 0; i < 40; ++i) run({"xdotool", "mousemove_relative", "--", "20", "-5"});
    const std::string id = overlayId();
    EXPECT_TRUE(waitUntil([&] {
        return capture("xwininfo -id " + id).find("Absolute upper-left X:  1280") != std::string::npos;
    }, [&] { return capture("xwininfo -id " + id); })) << "the overlay on the right monitor";
    run({"xdotool", "mouseup", "1"});
}

class StageNoCompositor : public Stage {};

TEST_F(StageNoCompositor, ShowsTheDesktopAndThePetNotBlack) {
    ASSERT_TRUE(capture("xprop -root | grep _NET_WM_CM_S0").empty()) << "run under --no-compositor";
    start();
    const QImage after = screenshot("after");
    EXPECT_TRUE(petPixel(after).has_value()) << "no cat";
    // Far from the pet the screen is what it was.
    int changed = 0;
    for (int y = 0; y < 600; y += 10) {
        for (int x = 0; x < 1280; x += 10) changed += difference(before.pixel(x, y), after.pixel(x, y)) > 30;
    }
    EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace pelto::testing::e2e
