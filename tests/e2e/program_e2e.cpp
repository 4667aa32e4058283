#include <gtest/gtest.h>

#include <QImage>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"
#include "tests/support/http_recorder.hpp"
#include "tests/support/temp_dir.hpp"

// The whole program on the test stack: the paw in trayer, its menu, the
// visibility shortcut, quitting on a signal and the one-instance rule.
namespace pelto::testing::e2e {
namespace {

const std::vector<std::string> kSavedCharacter{"-hasOnboarded", "YES", "-packID", "realistic-cats",
                                               "-variantID", "ginger"};

std::vector<std::string> pelto(std::vector<std::string> options = {}) {
    std::vector<std::string> argv{binPath("pelto")};
    argv.insert(argv.end(), kSavedCharacter.begin(), kSavedCharacter.end());
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
}

// The ids of pelto's mapped windows, one a line.
std::string visibleWindows(const Process& process) {
    return capture("xdotool search --onlyvisible --pid " + std::to_string(process.pid()) + " 2>/dev/null");
}

bool showsWindowNamed(const std::string& name) {
    return !capture("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null").empty();
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Whether the program shows a menu: a mapped window that is neither the pets'
// overlay nor the tray icon (at most trayer's 24 pixels high).
bool showsMenu(const Process& program) {
    std::istringstream ids(visibleWindows(program));
    for (std::string id; std::getline(ids, id);) {
        const std::string info = capture("xwininfo -id " + id);
        const auto number = [&](const std::string& key) {
            const std::size_t at = info.find(key);
            return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + key.size());
        };
        if (number("Width: ") != 1280 && number("Height: ") > 24) return true;
    }
    return false;
}

// For failure messages: the program's mapped windows.
std::function<std::string()> windowsOf(const Process& process) {
    return [&process] { return "mapped windows: " + visibleWindows(process); };
}

// trayer sits at the top left of the right monitor; the first icon is ours.
constexpr int kTrayX = 1292;
constexpr int kTrayY = 12;

bool trayShowsThePaw(const QImage& shot) {
    // The paw is orange on trayer's grey.
    for (int y = 2; y < 22; ++y) {
        for (int x = 1282; x < 1302; ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 180 && qRed(pixel) - qBlue(pixel) > 80) return true;
        }
    }
    return false;
}

TEST(Program, ThePawShowsInTheTrayAndAClickOpensTheMenu) {
    Process program(pelto());
    ASSERT_TRUE(waitUntil([&] { return lineCount(visibleWindows(program)) >= 2; }, windowsOf(program),
                          startupDeadline())) << "no overlay and icon";
    EXPECT_TRUE(waitUntil([] { return trayShowsThePaw(screenshot("tray")); })) << "no paw in the tray";
    ASSERT_TRUE(waitUntil([&] { return !showsMenu(program); }, windowsOf(program))) << "no menu before the click";
    run({"xdotool", "mousemove", std::to_string(kTrayX), std::to_string(kTrayY), "click", "1"});
    EXPECT_TRUE(waitUntil([&] { return showsMenu(program); }, windowsOf(program))) << "the menu";
    screenshot("tray-menu");
}

TEST(Program, DebugOpenMenuOpensTheMenuAfterASecondAndAHalf) {
    Process program(pelto({"-debugOpen", "menu"}));
    ASSERT_TRUE(waitUntil([&] { return lineCount(visibleWindows(program)) >= 2; }, windowsOf(program),
                          startupDeadline()));
    EXPECT_TRUE(waitUntil([&] { return showsMenu(program); }, windowsOf(program))) << "the menu";
}

TEST(Program, TheShortcutHidesAndShowsThePets) {
    Process program(pelto());
    ASSERT_TRUE(waitUntil([&] { return lineCount(visibleWindows(program)) >= 2; }, windowsOf(program),
                          startupDeadline()));
    ASSERT_TRUE(waitUntil([&] { return !overlayWindow(program).empty(); }, windowsOf(program))) << "the pets shown";
    run({"xdotool", "key", "ctrl+alt+super+h"});
    EXPECT_TRUE(waitUntil([&] { return overlayWindow(program).empty(); }, windowsOf(program))) << "the pets hidden";
    run({"xdotool", "key", "ctrl+alt+super+h"});
    EXPECT_TRUE(waitUntil([&] { return !overlayWindow(program).empty(); }, windowsOf(program))) << "the pets shown again";
}

TEST(Program, ASecondInstanceSaysSoAndLeavesWithZero) {
    Process first(pelto());
    ASSERT_TRUE(waitUntil([&] { return lineCount(visibleWindows(first)) >= 1; }, windowsOf(first),
                          startupDeadline()));
    Process second(pelto());
    EXPECT_EQ(second.readLine(startupDeadline()), "Pelto is already running");
    EXPECT_EQ(second.signalAndWait(0), 0);
}

TEST(Program, SignalsFlushUsageAndEndWithZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        HttpRecorder collector;
        ::setenv("PELTO_ANALYTICS_URL", collector.url("/collect").c_str(), 1);
        ::setenv("PELTO_ANALYTICS_ID", "pelto-e2e", 1);
        Process program(pelto({"-telemetryEnabled", "YES"}));
        ::unsetenv("PELTO_ANALYTICS_URL");
        ::unsetenv("PELTO_ANALYTICS_ID");
        // The pets count as on screen once their overlay shows, which on a
        // busy machine can be a while after the tray's paw.
        ASSERT_TRUE(waitUntil([&] { return !overlayWindow(program).empty(); }, windowsOf(program),
                              startupDeadline()));
        // The report counts the time the pets were on screen, and only more than
        // a second of it: that span is what is tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(program.signalAndWait(signal), 0) << signal;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(took, 0.3) << signal;
        int usages = 0;
        for (const auto& request : collector.requests()) {
            if (request.body.find("pet.usage") != std::string::npos) ++usages;
        }
        EXPECT_EQ(usages, 1) << signal;
    }
}

TEST(Program, WithoutAnalyticsASignalEndsItAtOnce) {
    Process program(pelto({"-telemetryEnabled", "NO"}));
    ASSERT_TRUE(waitUntil([&] { return lineCount(visibleWindows(program)) >= 2; }, windowsOf(program),
                          startupDeadline()));
    EXPECT_EQ(program.signalAndWait(SIGTERM), 0);
}

TEST(Program, SettingsAndAboutOpenByName) {
    Process program(pelto({"-debugOpen", "settings"}));
    EXPECT_TRUE(waitUntil([] { return showsWindowNamed("Settings"); }, {}, startupDeadline()));
    screenshot("settings");
    program.stop();
    Process aboutProgram(pelto({"-debugOpen", "about"}));
    EXPECT_TRUE(waitUntil([] { return showsWindowNamed("About Pelto"); }, {}, startupDeadline()));
    screenshot("about");
}

TEST(Program, ARecordedShortcutTakesOverFromTheDefaultAtOnce) {
    // A settings folder of its own, so the recorded keys stay out of the other tests.
    TempDir config;
    const std::string stackConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    Process program(pelto({"-debugOpen", "settings"}));
    ::setenv("XDG_CONFIG_HOME", stackConfig.c_str(), 1);
    ASSERT_TRUE(waitUntil([] { return showsWindowNamed("Settings"); }, {}, startupDeadline()));
    ASSERT_TRUE(waitUntil([&] { return lineCount(visibleWindows(program)) >= 3; }, windowsOf(program),
                          startupDeadline())) << "no overlay, icon and window";
    ASSERT_TRUE(waitUntil([&] { return !overlayWindow(program).empty(); }, windowsOf(program))) << "the pets shown";

    // The window starts with the focus on itself; the recorder is the last
    // control but the statistics switch.
    run({"xdotool", "key", "shift+Tab", "shift+Tab"});
    run({"xdotool", "key", "ctrl+alt+j"});
    const auto stored = [&] {
        std::ifstream file(config / "pelto/settings.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str().find("toggleVisibility") != std::string::npos;
    };
    // The recorder ends a recording a moment after the last key.
    ASSERT_TRUE(waitUntil(stored)) << "nothing recorded";
    screenshot("recorded-shortcut");

    run({"xdotool", "key", "ctrl+alt+j"});
    EXPECT_TRUE(waitUntil([&] { return overlayWindow(program).empty(); }, windowsOf(program))) << "the pets hidden";
    run({"xdotool", "key", "ctrl+alt+j"});
    EXPECT_TRUE(waitUntil([&] { return !overlayWindow(program).empty(); }, windowsOf(program)))
        << "the pets shown again";
    // The old keys reach the program no more: it let go of them, so that
    // another program may take them.
    EXPECT_TRUE(ForeignKeyGrab().holds()) << "the old keys are still taken";
}

TEST(ProgramWithoutTray, ARightClickOnThePetOpensTheMenu) {
    Process program(pelto({"-debugState", "sit"}));
    ASSERT_TRUE(waitUntil([&] { return lineCount(visibleWindows(program)) >= 1; }, windowsOf(program),
                          startupDeadline()));
    // The sitting cat is on the dock at the left monitor's middle; the middle
    // of its orange fur lies well inside the outline.
    long sumX = 0, sumY = 0, count = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = screenshot("no-tray");
            sumX = sumY = count = 0;
            for (int y = 680; y < 760; ++y) {
                for (int x = 540; x < 740; ++x) {
                    const QRgb pixel = shot.pixel(x, y);
                    if (qRed(pixel) > 180 && qRed(pixel) - qBlue(pixel) > 80) sumX += x, sumY += y, ++count;
                }
            }
            return count > 50;
        },
        [&] { return std::to_string(count) + " orange pixels"; }, startupDeadline()))
        << "an orange cat on the dock";
    const std::optional<QPoint> pet = QPoint(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
    ASSERT_TRUE(waitUntil([&] { return !showsMenu(program); }, windowsOf(program))) << "no menu before the click";
    run({"xdotool", "mousemove", std::to_string(pet->x()), std::to_string(pet->y()), "click", "3"});
    EXPECT_TRUE(waitUntil([&] { return showsMenu(program); }, windowsOf(program))) << "the menu";
    screenshot("no-tray-menu");
}

TEST(ProgramWithoutTray, ClosingTheWelcomeWithoutAPetQuits) {
    Process program({binPath("pelto")});
    ASSERT_TRUE(waitUntil([] { return showsWindowNamed("Welcome to Pelto"); }, {}, startupDeadline()));
    screenshot("welcome");
    // Nothing else could reach "Quit Pelto" on this desktop.
    run({"wmctrl", "-c", "Welcome to Pelto"});
    EXPECT_EQ(program.signalAndWait(0), 0);
}

}  // namespace
}  // namespace pelto::testing::e2e
