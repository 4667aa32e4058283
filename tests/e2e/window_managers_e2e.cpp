#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"

// What the stage must hold under whichever window manager the stack runs
// (PELTO_XSTACK_WM), with or without a compositor: one cat over the left
// monitor, standing on the panel along its bottom (our dock, or the manager's
// own taskbar).
namespace pelto::testing::e2e {
namespace {

// About the left monitor's middle, from well above the cat down to the bottom.
const QRect kPetArea(440, 560, 400, 240);

std::string stackWm() {
    const char* wm = std::getenv("PELTO_XSTACK_WM");
    return wm ? wm : "openbox";
}

// The top of the panel the cat stands on: the manager's work area where it
// keeps a taskbar of its own, else our dock at 1000x40+140+760.
int panelTop() {
    if (stackWm() != "icewm") return 760;
    int x = 0, y = 0, width = 0, height = 0;
    const std::string area = capture("xprop -root _NET_WORKAREA");
    const auto at = area.find('=');
    if (at == std::string::npos || std::sscanf(area.c_str() + at + 1, " %d, %d, %d, %d", &x, &y, &width, &height) != 4) {
        ADD_FAILURE() << "no work area: " << area;
        return 800;
    }
    return y + height;
}

class WindowManagers : public ::testing::Test {
protected:
    void start() {
        before = screenshot("before");
        pelto = std::make_unique<Process>(std::vector<std::string>{binPath("pelto"), "-packID", "realistic-cats",
                                                                   "-variantID", "ginger", "-hasOnboarded", "YES",
                                                                   "-debugState", "sit"});
        ASSERT_TRUE(waitUntil([&] { return !(overlay = overlayWindow(*pelto)).empty(); }, {}, startupDeadline()))
            << "no overlay window";
        ASSERT_TRUE(waitUntil([&] { return catPixel(still = stillScreen(kPetArea)).has_value(); }, {}, startupDeadline()))
            << "no cat drawn";
    }

    std::optional<QPoint> catPixel(const QImage& after) const { return middleOfChange(before, after, kPetArea); }

    // The cat's lowest and left-most drawn pixels about a pixel of it.
    int lowestRow(const QImage& after, QPoint at) const {
        int lowest = at.y();
        for (int y = at.y(); y < kPetArea.bottom(); ++y)
            for (int x = at.x() - 60; x <= at.x() + 60; ++x)
                if (difference(before.pixel(x, y), after.pixel(x, y)) > 60) lowest = std::max(lowest, y);
        return lowest;
    }
    int leftColumn(const QImage& after, QPoint at) const {
        int left = at.x();
        for (int x = at.x(); x > at.x() - 200; --x)
            for (int y = at.y() - 20; y <= at.y() + 20; ++y)
                if (difference(before.pixel(x, y), after.pixel(x, y)) > 60) left = std::min(left, x);
        return left;
    }

    QImage before;
    QImage still;
    std::string overlay;
    std::unique_ptr<Process> pelto;
};

TEST_F(WindowManagers, TheCatStandsOnThePanelNotBehindIt) {
    start();
    const auto pixel = catPixel(still);
    ASSERT_TRUE(pixel.has_value());
    const int top = panelTop();
    const int lowest = lowestRow(still, *pixel);
    // The feet rest on the panel's top row, no deeper.
    EXPECT_LE(lowest, top + 1) << "the cat reaches into the panel";
    EXPECT_GE(lowest, top - 12) << "the cat floats above the panel";
}

TEST_F(WindowManagers, TheOverlayIsInNoTaskbarOrSwitcherList) {
    start();
    const std::string info = capture("xwininfo -id " + overlay);
    EXPECT_NE(info.find("Override Redirect State: yes"), std::string::npos) << "the manager frames the overlay";
    // Unmanaged, it stays where the stage put it: over the left monitor.
    EXPECT_NE(info.find("Absolute upper-left X:  0"), std::string::npos) << info;
    EXPECT_NE(info.find("Width: 1280"), std::string::npos) << info;
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", std::strtoul(overlay.c_str(), nullptr, 10));
    const std::string clients = capture("xprop -root _NET_CLIENT_LIST");
    EXPECT_EQ(clients.find(std::string(hex) + ","), std::string::npos) << clients;
    EXPECT_EQ(clients.find(std::string(hex) + "\n"), std::string::npos) << clients;
    if (stackWm() == "icewm") {
        // The manager's own list, which its window switcher shows.
        const std::string listed = capture("icesh clients");
        EXPECT_EQ(listed.find(hex), std::string::npos) << listed;
        EXPECT_EQ(listed.find("Pelto"), std::string::npos) << listed;
    }
}

TEST_F(WindowManagers, TheOverlayStaysAboveARaisedWindow) {
    start();
    const auto pixel = catPixel(still);
    ASSERT_TRUE(pixel.has_value());
    TestWindow window({"--geometry", "700x300+300+420", "--title", "raised over the cat"});
    run({"xdotool", "windowactivate", "--sync", std::to_string(window.id)});
    run({"xdotool", "windowraise", std::to_string(window.id)});
    // The window shows beside the cat, and the cat over the window.
    const QPoint beside(320, 440);
    QImage shot;
    EXPECT_TRUE(waitUntil([&] {
        shot = screenshot("raised");
        return difference(shot.pixel(beside), before.pixel(beside)) > 60 &&
               difference(shot.pixel(*pixel), still.pixel(*pixel)) <= 60;
    })) << "the raised window covers the cat";
}

TEST_F(WindowManagers, AClickOnTheCatIsItsAndOneBesideItReachesTheWindowBeneath) {
    Process xev({"xev", "-geometry", "600x300+340+480", "-event", "button"});
    ASSERT_TRUE(waitUntil([] { return !capture("xdotool search --name 'Event Tester'").empty(); }, {},
                          startupDeadline()))
        << "xev's window";
    start();
    const auto pixel = catPixel(still);
    ASSERT_TRUE(pixel.has_value());
    const QPoint beside(leftColumn(still, *pixel) - 40, pixel->y());
    auto sinks = listenToSounds();
    run({"xdotool", "mousemove", std::to_string(pixel->x()), std::to_string(pixel->y()), "click", "1"});
    EXPECT_TRUE(sinks->waitForLine("'new' on sink-input").has_value()) << "the cat did not answer the click";
    for (int i = 0; i < 3; ++i) {
        run({"xdotool", "mousemove", std::to_string(beside.x()), std::to_string(beside.y() + i), "click", "1"});
        // xev hears the click beside the cat first, not the one on it.
        const auto heard = nextPress(xev);
        ASSERT_TRUE(heard.has_value()) << "click " << i << " beside the cat did not reach the window beneath";
        EXPECT_EQ(*heard, beside + QPoint(0, i));
    }
}

}  // namespace
}  // namespace pelto::testing::e2e
