#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"

// The ways back a user has: windows that come back when chosen again, the keys
// the menu shows, a second start that brings Pelto forward, windows that fit
// above the dock, and start-up messages a person can act on.
namespace pelto::testing::e2e {
namespace {

std::vector<std::string> peltoWithCat(std::vector<std::string> options = {}) {
    std::vector<std::string> argv{binPath("pelto"), "-hasOnboarded", "YES", "-packID", "realistic-cats",
                                  "-variantID", "ginger"};
    argv.insert(argv.end(), options.begin(), options.end());
    return argv;
}

// Pelto's mapped windows: the overlay, the tray icon, menus and utility windows.
// The seam window is left out: it comes and goes as a pet walks near a
// monitor's edge, whatever the test does.
int mappedWindows(const Process& program) {
    const std::string names = capture("for w in $(xdotool search --onlyvisible --pid " +
                                      std::to_string(program.pid()) +
                                      " 2>/dev/null); do xdotool getwindowname $w 2>/dev/null || echo; done");
    int count = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = names.find('\n', start)) != std::string::npos; start = end + 1) {
        if (names.compare(start, end - start, "Pelto seam") != 0) ++count;
    }
    return count;
}

// The id of the mapped window with exactly this title; 0 when there is none.
unsigned long windowNamed(const std::string& title) {
    const std::string ids = capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
    return ids.empty() ? 0 : std::stoul(ids);
}

std::string hex(unsigned long id) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%lx", id);
    return buffer;
}

bool isViewable(unsigned long id) {
    return id != 0 && capture("xwininfo -id " + hex(id) + " 2>/dev/null").find("IsViewable") != std::string::npos;
}

// The window's frame as the window manager draws it, in root coordinates.
QRect frameOf(unsigned long id) {
    const std::string info = capture("xwininfo -id " + hex(id) + " 2>/dev/null");
    const auto value = [&](const std::string& label) {
        const auto at = info.find(label);
        return at == std::string::npos ? 0 : std::stoi(info.substr(at + label.size()));
    };
    const QRect client(value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"),
                       value("Height:"));
    const std::vector<long> extents = frameExtents(id);
    if (extents.size() != 4) return client;
    return client.adjusted(static_cast<int>(-extents[0]), static_cast<int>(-extents[2]), static_cast<int>(extents[1]),
                           static_cast<int>(extents[3]));
}

// Starting Pelto again opens the running one's menu at the pointer, with no
// wait for a tray to take in the icon.
void openMenuBySecondStart(const Process& program) {
    const int before = mappedWindows(program);
    Process again(peltoWithCat());
    ASSERT_EQ(again.readLine(), "Pelto is already running");
    ASSERT_EQ(again.signalAndWait(0), 0);
    const bool opened = static_cast<bool>(waitUntil([&] { return mappedWindows(program) > before; }));
    if (!opened) screenshot("no-menu");
    ASSERT_TRUE(opened) << "no menu";
}

// The overlay and the tray icon are up.
void waitForPets(const Process& program, int windows = 2) {
    ASSERT_TRUE(waitUntil([&] { return mappedWindows(program) >= windows; })) << "Pelto did not come up";
}

TEST(Shell, AMinimisedSettingsWindowComesBackWhenChosenAgain) {
    Process program(peltoWithCat({"-debugOpen", "settings"}));
    ASSERT_TRUE(waitUntil([] { return windowNamed("Settings") != 0; }));
    waitForPets(program, 3);
    const unsigned long settings = windowNamed("Settings");
    // The window allows moving and closing alone (Motif functions 0x24).
    // openbox keeps its own minimise whatever the hints say, and lists the
    // actions it grants itself.
    EXPECT_NE(capture("xprop -id " + hex(settings) + " _MOTIF_WM_HINTS").find("= 0x3, 0x24, "), std::string::npos);
    ASSERT_TRUE(waitUntil(
        [&] { return capture("xprop -id " + hex(settings) + " _NET_WM_ALLOWED_ACTIONS").find("CLOSE") != std::string::npos; }));
    const std::string actions = capture("xprop -id " + hex(settings) + " _NET_WM_ALLOWED_ACTIONS");
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("RESIZE"), std::string::npos) << actions;

    // Minimised, as openbox's title bar button or a panel can do.
    run({"xdotool", "windowminimize", hex(settings)});
    ASSERT_TRUE(waitUntil([&] { return !isViewable(settings); })) << "the window manager kept it";

    // "Settings…" is the third item from the bottom: Quit, About, Settings.
    run({"xdotool", "mousemove", "640", "300"});
    openMenuBySecondStart(program);
    run({"xdotool", "key", "Up", "Up", "Up", "Return"});
    EXPECT_TRUE(waitUntil([&] { return isViewable(settings); })) << "still minimised";
    screenshot("settings-restored");
}

TEST(Shell, TheMenusKeysWorkWithTheMenuOpenAndInPeltosWindows) {
    {
        // Ctrl+, with the menu open, then Ctrl+Q in the Settings window it opened.
        Process program(peltoWithCat());
        waitForPets(program);
        openMenuBySecondStart(program);
        run({"xdotool", "key", "ctrl+comma"});
        ASSERT_TRUE(waitUntil([] { return isViewable(windowNamed("Settings")); })) << "Ctrl+, in the menu";
        run({"xdotool", "windowactivate", "--sync", hex(windowNamed("Settings"))});
        run({"xdotool", "key", "ctrl+q"});
        EXPECT_EQ(program.signalAndWait(0), 0) << "Ctrl+Q in Settings";
    }
    {
        Process program(peltoWithCat());
        waitForPets(program);
        openMenuBySecondStart(program);
        run({"xdotool", "key", "ctrl+q"});
        EXPECT_EQ(program.signalAndWait(0), 0) << "Ctrl+Q in the menu";
    }
    {
        Process program(peltoWithCat({"-debugOpen", "about"}));
        ASSERT_TRUE(waitUntil([] { return windowNamed("About Pelto") != 0; }));
        run({"xdotool", "windowactivate", "--sync", hex(windowNamed("About Pelto"))});
        run({"xdotool", "key", "ctrl+comma"});
        EXPECT_TRUE(waitUntil([] { return isViewable(windowNamed("Settings")); })) << "Ctrl+, in About";
    }
}

TEST(Shell, ASecondStartShowsHiddenPetsAndOpensTheMenu) {
    Process first(peltoWithCat());
    waitForPets(first);
    const int shown = mappedWindows(first);
    run({"xdotool", "key", "ctrl+alt+super+h"});
    // The overlay goes; a count of windows could also see a menu or the
    // seam's window come or go meanwhile.
    ASSERT_TRUE(waitUntil([&] { return overlayWindow(first).empty(); })) << "not hidden";

    run({"xdotool", "mousemove", "640", "300"});
    Process second(peltoWithCat());
    EXPECT_EQ(second.readLine(), "Pelto is already running");
    EXPECT_EQ(second.signalAndWait(0), 0);
    // The overlay is back, and the menu is open at the pointer.
    EXPECT_TRUE(waitUntil([&] { return mappedWindows(first) >= shown + 1; })) << "no pets or no menu";
    screenshot("second-start-menu");

    // A running Pelto that cannot answer holds its lock all the same.
    run({"xdotool", "key", "Escape"});
    kill(first.pid(), SIGSTOP);
    const std::string said = capture("'" + binPath("pelto") + "' 2>&1; echo status=$?");
    kill(first.pid(), SIGCONT);
    EXPECT_NE(said.find("Pelto is already running\n"), std::string::npos) << said;
    EXPECT_NE(said.find("The running Pelto did not answer within 2 s"), std::string::npos) << said;
    EXPECT_NE(said.find("status=0"), std::string::npos) << said;
}

// Whatever another client sends over the session bus, a second start still
// gets its answer and a quit does not wait on the bus.
TEST(Shell, TheBusStaysAnsweredAfterAHugeMessageAndAFloodOfCalls) {
    Process first(peltoWithCat());
    waitForPets(first);
    const int shown = mappedWindows(first);
    const std::string timeout = std::to_string(reactionDeadline().count() / 1000);
    const auto menuOpensAndCloses = [&](const std::string& after) {
        EXPECT_TRUE(waitUntil([&] { return mappedWindows(first) == shown + 1; })) << "no menu after " << after;
        run({"xdotool", "key", "Escape"});
        EXPECT_TRUE(waitUntil([&] { return mappedWindows(first) == shown; })) << "the menu stays after " << after;
    };

    // Bytes where Present takes none: refused, however many. Reading 64 MiB
    // off the bus is slow under the sanitizers, so this answer has the
    // start's deadline.
    const std::string hugeTimeout = std::to_string(startupDeadline().count() / 1000);
    Process huge({binPath("pelto-test-bus-caller"), "--huge", "64", "--timeout", hugeTimeout});
    const auto refused = huge.readLine(startupDeadline() * 2);
    ASSERT_TRUE(refused) << "no answer to the huge call";
    EXPECT_EQ(refused->rfind("error org.freedesktop.DBus.Error.", 0), 0u) << *refused;
    EXPECT_EQ(refused->find("NoReply"), std::string::npos) << *refused;
    Process present({binPath("pelto-test-bus-caller"), "--present", "1", "--timeout", timeout});
    EXPECT_EQ(present.readLine(reactionDeadline() * 2), "answered 1") << "Present after the huge call";
    menuOpensAndCloses("the huge call");

    // Thousands of calls at once are all answered, and the menu opens.
    Process flood({binPath("pelto-test-bus-caller"), "--present", "10000", "--timeout", timeout});
    EXPECT_EQ(flood.readLine(reactionDeadline() * 2), "answered 10000");
    menuOpensAndCloses("the flood");

    EXPECT_EQ(first.signalAndWait(SIGTERM), 0) << "the quit hangs";
}

// Another program on our bus name: the log says who holds it.
TEST(Shell, TheLogNamesWhoHoldsTheBusName) {
    Process holder({binPath("pelto-test-bus-caller"), "--hold-name"});
    ASSERT_TRUE(holder.awaitReady());
    Process program({"/bin/sh", "-c", "exec '" + binPath("pelto") +
                                          "' -hasOnboarded YES -packID realistic-cats -variantID ginger 2>&1"});
    const auto line = program.waitForLine("cannot take its name on the session bus", startupDeadline());
    ASSERT_TRUE(line);
    EXPECT_NE(line->find("org.pelto.Pelto is held by :"), std::string::npos) << *line;
    EXPECT_NE(line->find(", process " + std::to_string(holder.pid())), std::string::npos) << *line;
}

TEST(Shell, AboutFitsAboveTheDockOfAnEightHundredPixelMonitor) {
    // The left monitor is 1280 x 800 with the test dock's 40 px strut along
    // its bottom; About's content is taller than what is left.
    run({"xdotool", "mousemove", "640", "400"});
    Process program(peltoWithCat({"-debugOpen", "about"}));
    ASSERT_TRUE(waitUntil([] { return isViewable(windowNamed("About Pelto")); }));
    const unsigned long about = windowNamed("About Pelto");
    const QRect freeArea(0, 0, 1280, 760);
    EXPECT_TRUE(waitUntil([&] { return freeArea.contains(frameOf(about)); }))
        << frameOf(about).top() << ".." << frameOf(about).bottom();
    screenshot("about-above-the-dock");
}

TEST(Shell, StartingWithoutADisplaySaysSoPlainly) {
    struct Case {
        std::string environment;
        std::string message;
    };
    const Case cases[] = {
        {"env -u DISPLAY", "Pelto needs an X11 display: DISPLAY is not set"},
        {"env DISPLAY=:4077", "Pelto needs an X11 display: cannot open :4077"},
    };
    for (const Case& c : cases) {
        const std::string said = capture(c.environment + " '" + binPath("pelto") + "' 2>&1; echo status=$?");
        EXPECT_EQ(said, c.message + "\nstatus=1\n") << c.environment;
    }
    // Either question is answered wherever it stands, before any display is
    // needed.
    struct Question {
        const char* arguments;
        const char* answer;
    };
    for (const Question& q : {Question{"--help", "Usage: pelto"}, Question{"--help x", "Usage: pelto"},
                              Question{"-packID x --help", "Usage: pelto"}, Question{"--version", "pelto "},
                              Question{"--version --version", "pelto "}, Question{"--version --help", "pelto "}}) {
        const std::string said =
            capture("env -u DISPLAY '" + binPath("pelto") + "' " + q.arguments + " 2>&1; echo status=$?");
        EXPECT_TRUE(said.starts_with(q.answer)) << q.arguments << ": " << said;
        EXPECT_TRUE(said.ends_with("\nstatus=0\n")) << q.arguments << ": " << said;
    }
}

}  // namespace
}  // namespace pelto::testing::e2e
