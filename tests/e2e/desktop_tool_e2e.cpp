/*
 * Runs the pelto-desktop program in the test X session and checks what it prints as JSON, as plain
 * text and as a running log of events. The first two tests read the output to its end before
 * judging it, while the third feeds input through xdotool and waits for the tool's answer to each
 * step. The expected numbers rest on a fixed layout: two screens, with a dock along the bottom of
 * the first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

std::string allOutput(Process& process) {
    // Collects lines until none comes, and asks for the deadline again before each one.
    std::string out;
    while (auto line = process.readLine(startupDeadline())) out += *line + "\n";
    return out;
}

TEST(DesktopTool, JsonShowsTheDesktopInTheGlobalSpace) {
    TestWindow window({"--geometry", "400x300+100+100", "--title", "looked at", "--undecorated"});
    ASSERT_NE(window.id, 0u);
    // Places the window by its id through the window manager; the leading 0 in the list is the
    // gravity, followed by x, y, width and height.
    ASSERT_EQ(run({"wmctrl", "-i", "-r", window.hexId(), "-e", "0,100,100,400,300"}), 0);
    Process tool({binPath("pelto-desktop"), "--json"});
    const auto report = nlohmann::json::parse(allOutput(tool));

    for (const char* key : {"screens", "dock", "windows", "idle", "keyIdle", "fullscreen", "locked", "asleep"}) {
        EXPECT_TRUE(report.contains(key)) << key;
    }
    // Has to stop the test on failure, since the next check indexes into the array.
    ASSERT_EQ(report["screens"].size(), 2u);
    EXPECT_EQ(report["screens"][0]["visibleFrame"],
              (nlohmann::json{{"x", 0}, {"y", 40}, {"width", 1280}, {"height", 760}}));
    EXPECT_EQ(report["dock"], (nlohmann::json{{"x", 140}, {"y", 0}, {"width", 1000}, {"height", 40}}));
    bool found = false;
    for (const auto& w : report["windows"]) {
        if (w["title"] == "looked at") {
            found = true;
            // Global space counts y upwards from the bottom, while X counts it down from the top.
            // On a screen 800 high, a window 300 high placed at 100 from the top has its lower
            // edge at 800 - 100 - 300 = 400.
            EXPECT_EQ(w["frame"], (nlohmann::json{{"x", 100}, {"y", 400}, {"width", 400}, {"height", 300}}));
            EXPECT_EQ(w["pid"], window.process->pid());
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(report["fullscreen"], false);
    EXPECT_EQ(report["locked"], false);
    EXPECT_EQ(report["asleep"], false);
    // Idle times change from run to run, so only their type is checked.
    EXPECT_TRUE(report["idle"].is_number());
    EXPECT_TRUE(report["keyIdle"].is_number());
}

TEST(DesktopTool, TextNamesScreensDockAndState) {
    Process tool({binPath("pelto-desktop")});
    const std::string text = allOutput(tool);
    for (const char* part : {"PELTO-LEFT", "frame 0,0 1280x800, visible 0,40 1280x760", "dock 140,0 1000x40",
                             "PELTO-RIGHT", "dock none", "windows, front to back:", "fullscreen no",
                             "locked no, asleep no"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

TEST(DesktopTool, WatchPrintsGlobalEventsAsTheyHappen) {
    Process tool({binPath("pelto-desktop"), "--watch"});
    // Input sent before this line appears could go unheard.
    ASSERT_TRUE(tool.waitForLine("watching; shortcut Ctrl+Alt+Super+H is ours"));

    // A drag of nothing but the pointer is none of ours: the shortcut after it
    // is the first thing the tool hears.
    ASSERT_EQ(run({"xdotool", "mousemove", "600", "200"}), 0);
    ASSERT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "20", "0"}), 0);
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    std::optional<std::string> line;
    // The shortcut's release serves as an end mark: whatever the pointer drag caused would be
    // printed before it, so no fixed wait is needed. If the output stops first, the line is empty
    // and the check after the loop fails.
    while ((line = tool.readLine()) && line->find("shortcut Ctrl+Alt+Super+H released") == std::string::npos) {
        EXPECT_EQ(line->find("drag-motion"), std::string::npos) << *line;
        EXPECT_EQ(line->find("mouse-release"), std::string::npos) << *line;
    }
    EXPECT_TRUE(line.has_value()) << "the shortcut was not heard";

    // A drag of files is followed from its start to its release.
    auto source = startDrag({});
    // The number is still 1, so the plain pointer drag above was not counted.
    EXPECT_TRUE(tool.waitForLine("drag-start #1 types text/uri-list text/plain (files or links)"));
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "20", "0"}), 0);
    EXPECT_TRUE(tool.waitForLine("drag-motion at"));
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    EXPECT_TRUE(tool.waitForLine("mouse-release at"));
}

}  // namespace
}  // namespace pelto::testing::e2e
