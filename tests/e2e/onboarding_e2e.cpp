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

// A new user's first run: the welcome with no pet yet, the choice of the first
// cat, the pet on the desktop and its introduction, and a second start that
// goes straight to the pet.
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

}  // namespace
}  // namespace pelto::testing::e2e
