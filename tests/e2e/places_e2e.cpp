#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/platform/desktop_geometry.hpp"
#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"

// The real program keeping its pets whole and in their place on the test
// stack's two monitors (1280x800 each, side by side, the left one primary, our
// dock at the left one's bottom).
namespace pelto::testing::e2e {
namespace {

constexpr int kSeam = 1280;
constexpr char kRightMonitor[] = "1280/339x800/212+1280+0";

// A pet's pixels: those that differ clearly from the picture without it.
struct Pixels {
    int count = 0;
    int left = 0;   // leftmost changed column, or -1
    int right = 0;  // rightmost changed column, or -1
};

Pixels pixelsOf(const QImage& before, const QImage& after, const QRect& area) {
    Pixels p{0, -1, -1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (difference(before.pixel(x, y), after.pixel(x, y)) <= 60) continue;
            ++p.count;
            if (p.left < 0 || x < p.left) p.left = x;
            p.right = std::max(p.right, x);
        }
    }
    return p;
}

std::filesystem::path settingsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return std::filesystem::path(config ? config : "/tmp") / "pelto" / "settings.json";
}

class Places : public ::testing::Test {
protected:
    // Each test starts from no saved settings: one that saves the right
    // monitor would start the next one's pets there.
    void SetUp() override { std::filesystem::remove(settingsFile()); }

    void TearDown() override {
        if (pelto) pelto->signalAndWait(SIGTERM);
        // Leave the monitors as the stack made them.
        if (capture("xrandr --listmonitors").find("PELTO-RIGHT") == std::string::npos) {
            run({"xrandr", "--setmonitor", "PELTO-RIGHT", kRightMonitor, "none"});
        }
    }

    void start(std::vector<std::string> options) {
        options.insert(options.begin(), binPath("pelto"));
        pelto = std::make_unique<Process>(options);
        ASSERT_TRUE(waitUntil([&] { return !overlayId().empty(); }, {}, startupDeadline())) << "no overlay window";
    }

    std::string overlayId() { return overlayWindow(*pelto); }

    bool overlayAt(int x) {
        const std::string id = overlayId();
        return !id.empty() && capture("xwininfo -id " + id).find("Absolute upper-left X:  " + std::to_string(x) +
                                                                 "\n") != std::string::npos;
    }

    std::unique_ptr<Process> pelto;
};

// The cat walks to and fro from the right end of the left monitor. Whenever
// it comes near the seam a burst of pictures is taken. In every one the cat is
// all there: never much less of it than away from the seam, and no straight
// cut along the seam. An outline changes little from one column of pixels to
// the next, so the columns either side of the seam hold about as much of the
// cat; a cut, or the two sides drawn at different steps, leaves one of them
// with far less. (The first column of a round head holds some ten pixels.)
// Only now and then does a stroll lead to the other monitor; the seed is one
// whose strolls soon do.
TEST_F(Places, AWalkingPetCrossingTheSeamIsDrawnWhole) {
    const QImage before = screenshot("seam-before");
    start({"-packID", "realistic-cats", "-variantID", "ginger", "-hasOnboarded", "YES", "-debugState", "walk",
           "-debugStartX", "0.96", "-debugSeed", "3"});
    // The floor of both monitors, and the air above it where the cat jumps.
    const QRect band(0, 600, 2 * kSeam, 200);
    const QRect lastLeft(kSeam - 1, 600, 1, 200), firstRight(kSeam, 600, 1, 200);
    const auto clearOfSeam = [](const Pixels& p) { return p.count > 200 && (p.right < kSeam - 10 || p.left > kSeam + 10); };

    std::vector<int> away;
    ASSERT_TRUE(waitUntil([&] {
        const Pixels p = pixelsOf(before, screenshot("seam-away"), band);
        if (clearOfSeam(p)) away.push_back(p.count);
        return away.size() >= 3;
    }, {}, 3 * startupDeadline())) << "the cat never showed away from the seam";
    const int least = *std::min_element(away.begin(), away.end());

    bool crossed = false;
    const auto deadline = std::chrono::steady_clock::now() + 6 * startupDeadline();
    for (int burst = 0; !crossed && std::chrono::steady_clock::now() < deadline; ++burst) {
        const Pixels first = pixelsOf(before, screenshot("seam-look"), band);
        if (first.count == 0 || first.right < kSeam - 100 || first.left > kSeam + 100) continue;
        for (int i = 0; i < 10; ++i) {
            const std::string name = "seam-burst-" + std::to_string(burst) + "-" + std::to_string(i);
            const QImage picture = screenshot(name);
            const Pixels p = pixelsOf(before, picture, band);
            // Its poses differ (a leap is slimmer than a stride), but half a
            // cat, or none while the panel moves, is far less.
            EXPECT_GT(p.count, least * 0.4) << name << ": " << p.count << " pixels, " << least << " away from the seam";
            const int left = pixelsOf(before, picture, lastLeft).count;
            const int right = pixelsOf(before, picture, firstRight).count;
            EXPECT_LE(std::abs(left - right), std::max(14, std::max(left, right) / 2))
                << name << ": cut at the seam, " << left << " pixels in the column left of it and " << right
                << " in the one right";
            crossed = crossed || std::min(left, right) >= 4;
        }
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_TRUE(crossed) << "no picture caught the cat across the seam";
}

// The pets live on the right monitor. It goes away: they move to the left one.
// It comes back under the same name: so do they, and the saved screen stays
// the right one throughout.
TEST_F(Places, AMonitorThatComesBackGetsItsPetsBackAndStaysTheSavedScreen) {
    const std::uint32_t right = platform::displayNumberFor("PELTO-RIGHT");
    std::filesystem::create_directories(settingsFile().parent_path());
    std::ofstream(settingsFile()) << nlohmann::json{{"packID", "realistic-cats"}, {"variantID", "ginger"},
                                                    {"hasOnboarded", true}, {"screenID", right}}
                                         .dump();
    const QImage before = screenshot("monitor-before");
    start({"-debugState", "sit"});
    ASSERT_TRUE(waitUntil([&] { return overlayAt(kSeam); }, {}, startupDeadline())) << "the pets did not start on the right monitor";
    const QRect rightFloor(kSeam, 650, 1280, 150), leftFloor(0, 650, 1280, 150);
    ASSERT_TRUE(waitUntil([&] { return pixelsOf(before, screenshot("monitor-start"), rightFloor).count > 200; }, {}, startupDeadline()));

    ASSERT_EQ(run({"xrandr", "--delmonitor", "PELTO-RIGHT"}), 0);
    EXPECT_TRUE(waitUntil([&] { return overlayAt(0); }, {}, startupDeadline())) << "the overlay stayed on the missing monitor";
    EXPECT_TRUE(waitUntil([&] { return pixelsOf(before, screenshot("monitor-gone"), leftFloor).count > 200; }, {}, startupDeadline()))
        << "no cat on the remaining monitor";

    ASSERT_EQ(run({"xrandr", "--setmonitor", "PELTO-RIGHT", kRightMonitor, "none"}), 0);
    EXPECT_TRUE(waitUntil([&] { return overlayAt(kSeam); }, {}, startupDeadline())) << "the overlay did not come back";
    EXPECT_TRUE(waitUntil([&] {
        const QImage now = screenshot("monitor-returned");
        return pixelsOf(before, now, rightFloor).count > 200 && pixelsOf(before, now, leftFloor).count == 0;
    }, {}, startupDeadline())) << "the cat did not come back to the right monitor";
    // It stays there: it does not walk back over to the left one. How long
    // it stays is what is tested; a walk back would take less.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(overlayAt(kSeam));

    ASSERT_EQ(pelto->signalAndWait(SIGTERM), 0);
    pelto.reset();
    std::ifstream file(settingsFile());
    const auto saved = nlohmann::json::parse(file, nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved.value("screenID", 0u), right) << saved.dump();
}

// A cat carried onto a window's top and let go lands there and stays a while,
// as after a landing on the floor.
TEST_F(Places, ACatDroppedOnAWindowTopStaysThere) {
    TestWindow window({"--geometry", "500x300+300+350", "--title", "ledge"});
    ASSERT_NE(window.id, 0u);
    // The frame's top edge: the client's top less the window manager's title bar.
    const std::string info = capture("xwininfo -id " + window.hexId());
    const std::string key = "Absolute upper-left Y:";
    const int clientTop = std::stoi(info.substr(info.find(key) + key.size()));
    const int top = clientTop - static_cast<int>(frameExtents(window.id)[2]);
    const QImage before = screenshot("ledge-before");
    start({"-packID", "realistic-cats", "-variantID", "ginger", "-hasOnboarded", "YES"});
    // The cat hangs from the pointer by its scruff: let go well above the top,
    // its feet clear the edge.
    const QRect floor(0, 650, 1280, 150), ledge(300, top - 160, 500, 159);

    bool carried = false;
    for (int attempt = 0; attempt < 5 && !carried; ++attempt) {
        std::optional<QPoint> cat;
        ASSERT_TRUE(waitUntil([&] { return (cat = middleOfChange(before, screenshot("ledge-find"), floor)).has_value(); }, {}, startupDeadline()));
        run({"xdotool", "mousemove", std::to_string(cat->x()), std::to_string(cat->y())});
        run({"xdotool", "mousedown", "1"});
        // Relative moves, as a hand makes them, to above the window's middle.
        const int steps = 30;
        const int dx = (550 - cat->x()) / steps, dy = (top - 130 - cat->y()) / steps;
        for (int i = 0; i < steps; ++i) {
            run({"xdotool", "mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
            // A hand's pace: the stage tells a carry from a throw by it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        carried = static_cast<bool>(
            waitUntil([&] { return pixelsOf(before, screenshot("ledge-carried"), ledge).count > 200; }, {}, reactionDeadline()));
        // Held still, then let go: it drops straight down. The pause is what
        // makes the release a drop rather than a throw.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        run({"xdotool", "mouseup", "1"});
        // Off the cat, so that the pointer does not tease it.
        run({"xdotool", "mousemove", "1200", "100"});
    }
    ASSERT_TRUE(carried) << "the cat never came along with the pointer";
    const QRect onTop(300, top - 70, 500, 70);
    ASSERT_TRUE(waitUntil([&] { return pixelsOf(before, screenshot("ledge-landed"), onTop).count > 200; }, {}, reactionDeadline()))
        << "the cat did not land on the window";
    // How long it stays is what is tested.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const QImage later = screenshot("ledge-later");
    EXPECT_GT(pixelsOf(before, later, onTop).count, 200) << "the cat left the window top within 3 s";
    EXPECT_EQ(pixelsOf(before, later, floor).count, 0) << "the cat is back on the floor";
}

}  // namespace
}  // namespace pelto::testing::e2e
