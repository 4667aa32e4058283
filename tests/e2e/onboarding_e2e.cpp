#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_dir.hpp"

// A new user's first run: the welcome with no pet yet, the choice of the first
// cat, the pet on the desktop and its introduction, and a second start that
// goes straight to the pet; the same by keys alone, on a small screen by
// mouse, and on a desktop without a tray.
namespace pelto::testing::e2e {
namespace {

std::string welcomeWindow() { return capture("xdotool search --onlyvisible --name '^Welcome to Pelto$' 2>/dev/null"); }

// Where the welcome window lies on the root window; none while it is not mapped.
std::optional<QRect> welcomeFrame() {
    std::istringstream ids(welcomeWindow());
    std::string id;
    if (!std::getline(ids, id) || id.empty()) return std::nullopt;
    const std::string info = capture("xwininfo -id " + id);
    const auto number = [&](const std::string& key) {
        const std::size_t at = info.find(key);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + key.size());
    };
    return QRect(number("Absolute upper-left X:  "), number("Absolute upper-left Y:  "), number("Width: "),
                 number("Height: "));
}

bool isAccent(QRgb pixel) { return qRed(pixel) > 180 && qRed(pixel) - qBlue(pixel) > 90; }

// The step the marks at the top of the window show as current: the wide
// orange one, 0 to 2; none while they are between two steps.
std::optional<int> markedStep(const QImage& shot, const QRect& frame) {
    // Three marks, 6 px apart, the current one 18 px wide, the others 6.
    const int left = frame.x() + frame.width() / 2 - 21;
    const int y = frame.y() + 11 + 3;
    std::optional<int> marked;
    for (int step = 0; step < 3; ++step) {
        const int start = left + step * 12;
        bool wide = true;
        for (int x = start + 1; x < start + 17; ++x) wide = wide && isAccent(shot.pixel(x, y));
        if (!wide) continue;
        if (marked) return std::nullopt;
        marked = step;
    }
    return marked;
}

// What holds still on each step once it has come in, in window coordinates:
// not the parade, nor the posing cards.
const QRect kWelcomeCard(40, 90, 400, 300);
const QRect kChooseHeader(30, 40, 440, 60);
const QRect kMeetCard(40, 60, 380, 300);

nlohmann::json storedSettings() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream file(std::filesystem::path(config ? config : "") / "pelto/settings.json");
    return nlohmann::json::parse(file, nullptr, false);
}

int inkPastAShortTitle(const QImage& shot, const QRect& frame);

// Waits until the window shows the step with `still` (a part of the window
// that does not animate once the step has come in) at rest, and saves a picture.
::testing::AssertionResult showsStep(int step, const QRect& still, const std::string& picture) {
    std::optional<QRect> frame;
    QImage before;
    const auto settled = [&] {
        frame = welcomeFrame();
        if (!frame) return false;
        const QImage shot = screenshot(picture);
        if (markedStep(shot, *frame) != step) return false;
        const bool atRest = !before.isNull() && changedPixels(before, shot, still.translated(frame->topLeft())) == 0;
        before = shot;
        return atRest;
    };
    return waitUntil(settled, [&] { return frame ? "the marks do not show that step" : "no welcome window"; },
                     startupDeadline());
}

TEST(Onboarding, AFirstRunFromTheWelcomeToAPetOnTheDesktop) {
    {
        Process program({binPath("pelto")});
        ASSERT_TRUE(waitUntil([] { return welcomeFrame().has_value(); }, {}, startupDeadline()));
        const QRect frame = *welcomeFrame();
        EXPECT_EQ(frame.size(), QSize(924, 600));
        ASSERT_TRUE(showsStep(0, kWelcomeCard, "onboarding-welcome"));
        EXPECT_TRUE(overlayWindow(program).empty()) << "a pet before the user chose one";

        // Return works before any click.
        run({"xdotool", "key", "Return"});
        ASSERT_TRUE(showsStep(1, kChooseHeader, "onboarding-choose"));

        // The first card of the grid, at the top left of the glass card.
        run({"xdotool", "mousemove", std::to_string(frame.x() + 110), std::to_string(frame.y() + 160), "click", "1"});
        run({"xdotool", "key", "Return"});
        ASSERT_TRUE(waitUntil([&] { return !overlayWindow(program).empty(); }, {}, startupDeadline()))
            << "the pet on the desktop";
        screenshot("onboarding-chosen");
        ASSERT_TRUE(showsStep(2, kMeetCard, "onboarding-meet"));
        EXPECT_EQ(inkPastAShortTitle(screenshot("onboarding-meet"), frame), 0) << "with a tray, the tip names the panel";
        nlohmann::json stored;
        EXPECT_TRUE(waitUntil([&] {
            stored = storedSettings();
            return stored.is_object() && stored.contains("hasOnboarded");
        }));
        EXPECT_EQ(stored.value("hasOnboarded", false), true);
        EXPECT_FALSE(stored.value("packID", "").empty()) << stored.dump();
        EXPECT_FALSE(stored.value("variantID", "").empty()) << stored.dump();

        run({"xdotool", "key", "Return"});
        EXPECT_TRUE(waitUntil([] { return !welcomeFrame(); })) << "the window closed";
        EXPECT_FALSE(overlayWindow(program).empty()) << "the pet stays";
        screenshot("onboarding-done");
        EXPECT_EQ(program.signalAndWait(SIGTERM), 0);
    }

    // The next start goes straight to the pet.
    Process again({binPath("pelto")});
    ASSERT_TRUE(waitUntil([&] { return !overlayWindow(again).empty(); }, {}, startupDeadline()));
    EXPECT_FALSE(welcomeFrame()) << "onboarding opened again";
    screenshot("onboarding-second-start");
}

// A user of their own: settings and packs in fresh folders, whatever ran
// before in the same stack.
class FirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("XDG_CONFIG_HOME", config.path());
        environment.set("XDG_DATA_HOME", data.path());
    }

    pelto::testing::TempDir config;
    pelto::testing::TempDir data;
    pelto::testing::ScopedEnvironment environment;
};

void keys(std::initializer_list<std::string> names) {
    for (const std::string& name : names) run({"xdotool", "key", name});
}

// The middle of the first run of at least `length` accent pixels in a row
// inside `area`: a pill button, not accent text or a step mark.
std::optional<QPoint> accentPill(const QImage& shot, const QRect& area, int length = 60) {
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int run = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            run = isAccent(shot.pixel(x, y)) ? run + 1 : 0;
            if (run == length) return QPoint(x - length / 2, y + 4);
        }
    }
    return std::nullopt;
}

// Keys alone: Tab to "Get Started", Space; Tab into the grid, an arrow to
// the next card, Space to choose it; Tab to the name and type it; Tab past
// Back to Continue, Space.
TEST_F(FirstRun, TheChooseStepByKeysAloneToAPetOnTheDesktop) {
    Process program({binPath("pelto")});
    ASSERT_TRUE(waitUntil([] { return welcomeFrame().has_value(); }, {}, startupDeadline()));
    ASSERT_TRUE(showsStep(0, kWelcomeCard, "keys-welcome"));
    const QRect frame = *welcomeFrame();
    // The ring around "Get Started" changes the card, which otherwise holds still.
    const QRect card(frame.x() + 40, frame.y() + 28, 402, 400);
    const QImage welcome = screenshot("keys-welcome-resting");
    keys({"Tab"});
    EXPECT_TRUE(waitUntil([&] { return changedPixels(welcome, screenshot("keys-focus-button"), card) > 100; }))
        << "no ring around the button";
    keys({"space"});
    ASSERT_TRUE(showsStep(1, kChooseHeader, "keys-choose"));
    const QImage resting = screenshot("keys-choose-resting");
    keys({"Tab", "Right"});
    // The ring on the second card changes the grid's top row and nothing else.
    const QRect topRow(frame.x() + 40, frame.y() + 110, 420, 100);
    EXPECT_TRUE(waitUntil([&] { return changedPixels(resting, screenshot("keys-focus-card"), topRow) > 100; }))
        << "no ring on the card";
    keys({"space", "Tab"});
    run({"xdotool", "type", "--delay", "20", "  Mochi  "});
    keys({"Tab", "Tab", "space"});
    ASSERT_TRUE(waitUntil([&] { return !overlayWindow(program).empty(); }, {}, startupDeadline()))
        << "the pet on the desktop";
    ASSERT_TRUE(showsStep(2, kMeetCard, "keys-meet"));
    nlohmann::json stored;
    EXPECT_TRUE(waitUntil([&] {
        stored = storedSettings();
        return stored.is_object() && stored.contains("hasOnboarded");
    }));
    EXPECT_EQ(stored.value("petName", ""), "Mochi") << stored.dump();
    EXPECT_NE(stored.value("variantID", ""), "") << stored.dump();
    EXPECT_EQ(program.signalAndWait(SIGTERM), 0);
}

// A 1024x600 screen with a dock and a tray leaves less than the window's 600
// pixels: the window fits the free area, and each step scrolls to its buttons.
TEST_F(FirstRun, OnASmallScreenEveryButtonIsReachedByMouse) {
    Process program({binPath("pelto")});
    ASSERT_TRUE(waitUntil([] { return welcomeFrame().has_value(); }, {}, startupDeadline()));
    ASSERT_TRUE(waitUntil([] { return welcomeFrame()->height() < 600; }))
        << "the window keeps its full height on a short screen";
    const QRect frame = *welcomeFrame();
    EXPECT_TRUE(QRect(0, 0, 1024, 600).contains(frame));
    EXPECT_EQ(frame.width(), 924);
    ASSERT_TRUE(showsStep(0, kWelcomeCard, "small-welcome"));

    // Wheels the window's content (over its right side, where no control
    // lies) until a pill shows in `area`, then clicks it.
    const auto scrollToAndClick = [&](const QRect& area, const std::string& picture) {
        const std::string x = std::to_string(frame.right() - 150);
        const std::string y = std::to_string(frame.y() + frame.height() / 3);
        // A wheel turn may still be gliding the content on: the pill counts
        // once two pictures in a row show it in the same place.
        std::optional<QPoint> pill;
        const bool found = waitUntil([&] {
            const auto seen = accentPill(screenshot(picture), area);
            if (!seen) run({"xdotool", "mousemove", x, y, "click", "5"});
            const bool still = seen && pill && (*seen - *pill).manhattanLength() <= 1;
            pill = seen;
            return still;
        }, {}, startupDeadline());  // several wheel turns, each waited for
        if (found) run({"xdotool", "mousemove", std::to_string(pill->x()), std::to_string(pill->y()), "click", "1"});
        return found;
    };
    ASSERT_TRUE(scrollToAndClick(QRect(frame.x() + 40, frame.y(), 400, frame.height()), "small-welcome-start"));
    ASSERT_TRUE(showsStep(1, kChooseHeader, "small-choose"));
    run({"xdotool", "mousemove", std::to_string(frame.x() + 110), std::to_string(frame.y() + 160), "click", "1"});
    // Continue, at the bottom right, below the screen's free area until
    // scrolled; before, the caption's glass lies there. Its pill shows left
    // of its words and right of its arrow; the backdrop's own orange does
    // not reach those two points.
    const QPoint proceed(frame.right() - 145, frame.bottom() - 38);
    const QPoint proceedEnd(frame.right() - 33, frame.bottom() - 38);
    bool shownBefore = false;
    ASSERT_TRUE(waitUntil([&] {
        const QImage shot = screenshot("small-choose-scrolled");
        const bool shown = isAccent(shot.pixel(proceed)) && isAccent(shot.pixel(proceedEnd));
        if (!shown) run({"xdotool", "mousemove", std::to_string(frame.right() - 150), std::to_string(frame.y() + 200), "click", "5"});
        const bool still = shown && shownBefore;
        shownBefore = shown;
        return still;
    }, {}, startupDeadline())) << "Continue never came into the window";
    run({"xdotool", "mousemove", std::to_string(proceed.x()), std::to_string(proceed.y()), "click", "1"});
    // The meet step comes once the pet runs on the desktop.
    ASSERT_TRUE(showsStep(2, QRect(40, 60, 380, 200), "small-meet")) << "Continue did not choose the cat";
    nlohmann::json stored;
    EXPECT_TRUE(waitUntil([&] {
        stored = storedSettings();
        return stored.is_object() && stored.contains("hasOnboarded");
    }));
    EXPECT_NE(stored.value("variantID", ""), "") << stored.dump();
    EXPECT_EQ(program.signalAndWait(SIGTERM), 0);
}

// How much of the fourth tip's title, its row found by the tip's accent
// symbol, reaches past where "Panel" ends: ink only for a longer title.
int inkPastAShortTitle(const QImage& shot, const QRect& frame) {
    const int symbolLeft = frame.x() + 70;
    std::vector<std::pair<int, int>> rows;  // the symbols' rows, top to bottom
    for (int y = frame.y() + 40; y < frame.bottom(); ++y) {
        bool accent = false;
        for (int x = symbolLeft; x < symbolLeft + 22 && !accent; ++x) accent = isAccent(shot.pixel(x, y));
        if (!accent) continue;
        if (!rows.empty() && y - rows.back().second <= 2) {
            rows.back().second = y;
        } else {
            rows.emplace_back(y, y);
        }
    }
    if (rows.size() < 4) return -1;
    const auto [top, bottom] = rows[3];
    const int titleLeft = symbolLeft + 34;
    int ink = 0;
    for (int y = top; y <= bottom; ++y) {
        const int background = qGray(shot.pixel(titleLeft + 280, y));
        for (int x = titleLeft + 60; x < titleLeft + 110; ++x) ink += std::abs(qGray(shot.pixel(x, y)) - background) > 80;
    }
    return ink;
}

// Without a tray host the meet step sends the user to the pet's own menu.
TEST_F(FirstRun, WithoutATrayTheMeetStepPointsAtTheRightClick) {
    Process program({binPath("pelto")});
    ASSERT_TRUE(waitUntil([] { return welcomeFrame().has_value(); }, {}, startupDeadline()));
    ASSERT_TRUE(showsStep(0, kWelcomeCard, "no-tray-welcome"));
    const QRect frame = *welcomeFrame();
    keys({"Return"});
    ASSERT_TRUE(showsStep(1, kChooseHeader, "no-tray-choose"));
    run({"xdotool", "mousemove", std::to_string(frame.x() + 110), std::to_string(frame.y() + 160), "click", "1"});
    keys({"Return"});
    ASSERT_TRUE(showsStep(2, kMeetCard, "no-tray-meet"));
    EXPECT_GT(inkPastAShortTitle(screenshot("no-tray-meet"), frame), 20) << "the tip still names the panel";
    EXPECT_EQ(program.signalAndWait(SIGTERM), 0);
}

}  // namespace
}  // namespace pelto::testing::e2e
