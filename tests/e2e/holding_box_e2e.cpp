#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/support/screenshots.hpp"
#include "tests/e2e/support/x_test_support.hpp"

// The holding box of the real program on the test stack: filled by the
// diagnostic option, at the end of the floor of the left monitor, and taking
// files in and giving them out through real XDND drags.
namespace pelto::testing::e2e {
namespace {

// The box's window while it is mapped, in root coordinates.
std::optional<QRect> boxWindow() {
    const std::string id = capture("xdotool search --onlyvisible --name '^Holding Box$' 2>/dev/null | head -n 1");
    if (id.empty()) return std::nullopt;
    const std::string shell = capture("xdotool getwindowgeometry --shell " + id);
    int x = 0, y = 0, width = 0, height = 0;
    for (const char* key : {"X=", "Y=", "WIDTH=", "HEIGHT="}) {
        const std::size_t at = shell.find(key);
        if (at == std::string::npos) return std::nullopt;
        const int value = std::atoi(shell.c_str() + at + std::strlen(key));
        if (key[0] == 'X') x = value;
        if (key[0] == 'Y') y = value;
        if (key[0] == 'W') width = value;
        if (key[0] == 'H') height = value;
    }
    return QRect(x, y, width, height);
}

std::string describe(const QRect& window) {
    return "box window " + std::to_string(window.x()) + "," + std::to_string(window.y()) + " " +
           std::to_string(window.width()) + "x" + std::to_string(window.height());
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& matches) {
    int found = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) found += matches(image.pixel(x, y)) ? 1 : 0;
    }
    return found;
}

bool isBadgeRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 110 && qBlue(p) < 110; }

// The rectangle around the badge's red pixels within the area.
std::optional<QRect> redArea(const QImage& image, const QRect& area) {
    QRect found;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (isBadgeRed(image.pixel(x, y))) found = found.united(QRect(x, y, 1, 1));
        }
    }
    if (found.isEmpty()) return std::nullopt;
    return found;
}

class HoldingBox : public ::testing::Test {
protected:
    // Whether pelto still runs, and what it printed: for a failure message.
    std::string whatPeltoSaid() {
        const auto status = pelto->exitStatus();
        std::string said = status ? "pelto ended with " + std::to_string(*status) : "pelto still runs";
        while (const auto line = pelto->readLine(milliseconds(0))) said += "\n  " + *line;
        return said;
    }

    // Starts pelto with the sample items; waits for the box, then for its glide
    // and for the caption to be drawn.
    void startWithSamples() {
        run({"xdotool", "mousemove", "--sync", "1270", "10"});
        before = screenshot("holding-box-before");
        const auto launched = std::chrono::steady_clock::now();
        pelto = std::make_unique<Process>(std::vector<std::string>{binPath("pelto"), "-packID", "realistic-cats",
                                                                   "-variantID", "ginger", "-hasOnboarded", "YES",
                                                                   "-debugOpen", "shelf"});
        ASSERT_TRUE(waitUntil([] { return boxWindow().has_value(); }, {}, startupDeadline()))
            << "the box never showed; " << whatPeltoSaid();
        shownAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
        ASSERT_TRUE(settledAtTheFloor()) << "the box at the end of the floor, its badge drawn";
    }

    // Waits until the box stands at the floor with its count badge drawn, and
    // takes its window and a picture of it.
    ::testing::AssertionResult settledAtTheFloor() {
        return waitUntil(
            [&] {
                const auto now = boxWindow();
                if (!now || now->bottom() <= 740) return false;
                box = *now;
                shot = screenshot("holding-box-at-the-floor");
                return countPixels(shot, box, isBadgeRed) > 30 && boxWindow() == box;
            },
            [&] { return describe(box); });
    }

    QImage before;
    std::unique_ptr<Process> pelto;
    double shownAfter = 0;
    QRect box;
    QImage shot;  // the last picture of the box settled
};

TEST_F(HoldingBox, TheSampleItemsFillTheBoxAtTheEndOfTheFloor) {
    startWithSamples();
    EXPECT_GE(shownAfter, 1.4) << "the samples come 1.5 s after launch";
    // The caption bubble is dark in the room above the box.
    const QRect room(box.left(), box.top(), box.width(), 40);
    const auto isDark = [](QRgb p) { return qRed(p) < 70 && qGreen(p) < 70 && qBlue(p) < 70; };
    QImage after;
    EXPECT_TRUE(waitUntil([&] { return countPixels(after = screenshot("holding-box-samples"), room, isDark) > 300; },
                          [&] { return std::to_string(countPixels(after, room, isDark)) + " dark pixels"; }))
        << "the caption above the box";
    std::printf("%s\n", describe(box).c_str());
    // The left monitor is 1280 x 800 with the dock's top at 760: the box stands
    // at the floor's right end, on the screen's bottom or the dock.
    EXPECT_LE(box.right(), 1279);
    EXPECT_GE(box.bottom(), 740);
    EXPECT_LE(box.bottom(), 806);
    int changed = 0;
    for (int y = box.top(); y <= box.bottom() && y < after.height(); ++y) {
        for (int x = box.left(); x <= box.right() && x < after.width(); ++x) {
            changed += difference(before.pixel(x, y), after.pixel(x, y)) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 2000) << "the box, its icons and the caption are drawn";
    EXPECT_GT(countPixels(after, box, isBadgeRed), 30) << "the count badge";
}

// Moves the pointer to `to` in steps, as a hand would.
void moveInSteps(QPoint from, QPoint to, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const QPoint step = from + (to - from) * i / steps - (from + (to - from) * (i - 1) / steps);
        run({"xdotool", "mousemove_relative", "--", std::to_string(step.x()), std::to_string(step.y())});
    }
}

TEST_F(HoldingBox, AFileDropsIntoTheBoxAndTheItemsDragOutToAnotherProgram) {
    startWithSamples();
    // A file dragged from elsewhere: the box jumps beside the pointer, and a
    // drop on it keeps the file.
    auto source = startDrag({"--uri", "file:///tmp/report.pdf"}, 300, 300);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(run({"xdotool", "mousemove_relative", "--", "10", "10"}), 0);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto now = boxWindow();
            return now && now->top() < 600;
        },
        [] { return describe(boxWindow().value_or(QRect())); }))
        << "the box beside the pointer; " << whatPeltoSaid();
    const QRect beside = *boxWindow();
    screenshot("holding-box-beside-the-pointer");
    // Onto the box's lower middle. A drop lands only where the target has
    // accepted the drag: the button comes up once the source has heard so.
    moveInSteps(QPoint(360, 360), QPoint(beside.center().x(), beside.bottom() - 20), 8);
    ASSERT_TRUE(source->waitForLine("accepted")) << "the box never took the drag";
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    EXPECT_TRUE(source->waitForLine("dropped")) << "the box refused the file; " << whatPeltoSaid();
    // It glides home with four items.
    ASSERT_TRUE(settledAtTheFloor()) << "the box home at the end of the floor";
    const QImage four = shot;

    // Everything dragged out from the box's body lands in another program.
    Process target_({binPath("pelto-test-drop-target"), "--geometry", "400x300+200+150"});
    ASSERT_TRUE(target_.awaitReady());
    // The box stands at the floor's end, not always in its window's middle:
    // its badge tells where. Below the badge lies the box's lower part, which
    // no icon covers.
    const std::optional<QRect> badge = redArea(four, box);
    ASSERT_TRUE(badge) << "no badge";
    const QPoint press(badge->left() - 6, std::min(box.bottom(), 799) - 8);
    ASSERT_EQ(run({"xdotool", "mousemove", "--sync", std::to_string(press.x()), std::to_string(press.y())}), 0);
    ASSERT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    moveInSteps(press, QPoint(400, 300), 12);
    // A drag reaches the window under the pointer with the pointer's next
    // move once it has started. On a busy machine Pelto may take in all the
    // steps above at once and start the drag after the last of them, so the
    // hand keeps moving a little over the target, as a hand does.
    bool over = false;
    for (int i = 0; !over && i < 100; ++i) {
        run({"xdotool", "mousemove_relative", "--", i % 2 == 0 ? "1" : "-1", "0"});
        over = target_.waitForLine("over", reactionDeadline() / 100).has_value();
    }
    ASSERT_TRUE(over) << "the other program never took the drag";
    screenshot("holding-box-dragging-out");
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    const auto dropped = target_.waitForLine("dropped");
    ASSERT_TRUE(dropped) << "nothing reached the other program";
    EXPECT_NE(dropped->find("file:///tmp/report.pdf"), std::string::npos) << *dropped;
    EXPECT_NE(dropped->find("/share/pelto"), std::string::npos) << *dropped;
    // Taken by another program, the items left the box, which closes.
    EXPECT_TRUE(waitUntil([] { return !boxWindow().has_value(); }, [] { return describe(boxWindow().value_or(QRect())); }))
        << "the box gone";
}

}  // namespace
}  // namespace pelto::testing::e2e
