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
#include <thread>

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
    // Starts pelto with the sample items; waits for the box, then for its glide
    // and for the caption to be drawn.
    void startWithSamples() {
        run({"xdotool", "mousemove", "--sync", "1270", "10"});
        before = screenshot("holding-box-before");
        const auto launched = std::chrono::steady_clock::now();
        pelto = std::make_unique<Process>(std::vector<std::string>{binPath("pelto"), "-packID", "realistic-cats",
                                                                   "-variantID", "ginger", "-hasOnboarded", "YES",
                                                                   "-debugOpen", "shelf"});
        ASSERT_TRUE(waitUntil([] { return boxWindow().has_value(); }, 15)) << "the box never showed";
        shownAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        box = *boxWindow();
    }

    QImage before;
    std::unique_ptr<Process> pelto;
    double shownAfter = 0;
    QRect box;
};

TEST_F(HoldingBox, TheSampleItemsFillTheBoxAtTheEndOfTheFloor) {
    startWithSamples();
    EXPECT_GE(shownAfter, 1.4) << "the samples come 1.5 s after launch";
    const QImage after = screenshot("holding-box-samples");
    std::printf("box window %d,%d %dx%d\n", box.x(), box.y(), box.width(), box.height());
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
    // The caption bubble is dark in the room above the box.
    const QRect room(box.left(), box.top(), box.width(), 40);
    EXPECT_GT(countPixels(after, room, [&](QRgb p) { return qRed(p) < 70 && qGreen(p) < 70 && qBlue(p) < 70; }), 300);
}

// A drop lands only where the target has answered the last position the drag
// sent it; a loaded machine answers late, so the pointer rests and nudges over
// the target before the button comes up, as a hand would.
void hoverBeforeDropping() {
    for (const char* nudge : {"1", "-1"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        run({"xdotool", "mousemove_relative", "--", nudge, "0"});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

TEST_F(HoldingBox, AFileDropsIntoTheBoxAndTheItemsDragOutToAnotherProgram) {
    startWithSamples();
    // A file dragged from elsewhere: the box jumps beside the pointer, and a
    // drop on it keeps the file.
    auto source = startDrag({"--uri", "file:///tmp/report.pdf", "--seconds", "15"}, 300, 300);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(run({"xdotool", "mousemove_relative", "--", "10", "10"}), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    ASSERT_TRUE(waitUntil([&] {
        const auto now = boxWindow();
        return now && now->top() < 600;
    }, 10)) << "the box did not come to the pointer";
    const QRect beside = *boxWindow();
    screenshot("holding-box-beside-the-pointer");
    // Onto the box's lower middle, in steps, as a hand would move.
    const QPoint pointer(360, 360);
    const QPoint target(beside.center().x(), beside.bottom() - 20);
    for (int i = 1; i <= 8; ++i) {
        const QPoint step = pointer + (target - pointer) * i / 8 - (pointer + (target - pointer) * (i - 1) / 8);
        ASSERT_EQ(run({"xdotool", "mousemove_relative", "--", std::to_string(step.x()), std::to_string(step.y())}), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    hoverBeforeDropping();
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    EXPECT_TRUE(source->waitForLine("dropped")) << "the box refused the file";
    // It glides home with four items.
    ASSERT_TRUE(waitUntil([&] {
        const auto now = boxWindow();
        return now && now->bottom() > 740;
    }, 10)) << "the box did not go home";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    box = *boxWindow();
    const QImage four = screenshot("holding-box-four-items");

    // Everything dragged out from the box's body lands in another program.
    Process target_({binPath("pelto-test-drop-target"), "--geometry", "400x300+200+150"});
    ASSERT_TRUE(target_.waitForLine("ready"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The box stands at the floor's end, not always in its window's middle:
    // its badge tells where. Below the badge lies the box's lower part, which
    // no icon covers.
    const std::optional<QRect> badge = redArea(four, box);
    ASSERT_TRUE(badge) << "no badge";
    const QPoint press(badge->left() - 6, std::min(box.bottom(), 799) - 8);
    ASSERT_EQ(run({"xdotool", "mousemove", "--sync", std::to_string(press.x()), std::to_string(press.y())}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    const QPoint drop(400, 300);
    for (int i = 1; i <= 12; ++i) {
        const QPoint step = press + (drop - press) * i / 12 - (press + (drop - press) * (i - 1) / 12);
        ASSERT_EQ(run({"xdotool", "mousemove_relative", "--", std::to_string(step.x()), std::to_string(step.y())}), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    hoverBeforeDropping();
    screenshot("holding-box-dragging-out");
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    const auto dropped = target_.waitForLine("dropped");
    ASSERT_TRUE(dropped) << "nothing reached the other program";
    EXPECT_NE(dropped->find("file:///tmp/report.pdf"), std::string::npos) << *dropped;
    EXPECT_NE(dropped->find("/share/pelto"), std::string::npos) << *dropped;
    // Taken by another program, the items left the box, which closes.
    EXPECT_TRUE(waitUntil([] { return !boxWindow().has_value(); }, 5)) << "the box is still out";
}

}  // namespace
}  // namespace pelto::testing::e2e
