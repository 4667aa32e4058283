#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::kToggleVisibility;
using platform::kToggleVisibilityDefault;

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        platform = openTestPlatform();
        ASSERT_TRUE(platform);
        log = std::make_unique<EventLog>(platform->events());
        sentinel = std::make_unique<Sentinel>(*platform);
    }
    std::size_t released(std::string_view name) const {
        return static_cast<std::size_t>(std::count(log->shortcuts.begin(), log->shortcuts.end(), name));
    }

    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<EventLog> log;
    std::unique_ptr<Sentinel> sentinel;
};

TEST_F(Input, IdleAndKeyIdleResetAfterInput) {
    platform::Desktop& desktop = platform->desktop();
    ASSERT_TRUE(waitUntil([&] { return desktop.userIdleSeconds() >= 1.0; }));
    ASSERT_GE(desktop.keyIdleSeconds(), 1.0);

    ASSERT_EQ(run({"xdotool", "mousemove_relative", "5", "5"}), 0);
    ASSERT_TRUE(waitUntil([&] { return desktop.userIdleSeconds() < 0.5; }));
    EXPECT_GE(desktop.keyIdleSeconds(), 1.0) << "moving the mouse is no key press";

    ASSERT_EQ(run({"xdotool", "key", "shift"}), 0);
    EXPECT_TRUE(waitUntil([&] { return desktop.keyIdleSeconds() < 0.5; }));
    EXPECT_LT(desktop.userIdleSeconds(), 0.5);
    // And it keeps counting from there.
    EXPECT_TRUE(waitUntil([&] { return desktop.keyIdleSeconds() >= 1.0; }));
}

TEST_F(Input, ShortcutFiresOnceOnReleaseWhateverTheLocks) {
    platform::GlobalShortcuts& shortcuts = platform->shortcuts();
    ASSERT_TRUE(shortcuts.bind(kToggleVisibility, kToggleVisibilityDefault));
    EXPECT_TRUE(shortcuts.isBound(kToggleVisibility));

    // Held past the auto-repeat delay; xdotool lets the modifiers go before H,
    // while H still repeats.
    ASSERT_EQ(run({"xdotool", "keydown", "ctrl+alt+super+h"}), 0);
    // The hold itself is under test: long enough for the key to repeat.
    pumpFor(1.0);
    EXPECT_EQ(released(kToggleVisibility), 0u) << "nothing happens while the keys are held";
    ASSERT_EQ(run({"xdotool", "keyup", "ctrl+alt+super+h"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(released(kToggleVisibility), 1u);

    // H alone, or with fewer modifiers, is not the shortcut.
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+h"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(released(kToggleVisibility), 1u);

    // NumLock and CapsLock on: still the shortcut.
    ASSERT_EQ(run({"xdotool", "key", "Num_Lock", "Caps_Lock"}), 0);
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    EXPECT_TRUE(waitUntil([&] { return released(kToggleVisibility) == 2; }));
    ASSERT_EQ(run({"xdotool", "key", "Num_Lock", "Caps_Lock"}), 0);

    shortcuts.unbind(kToggleVisibility);
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(released(kToggleVisibility), 2u);
}

TEST_F(Input, TheShortcutFollowsTheKeyboardMapping) {
    platform::GlobalShortcuts& shortcuts = platform->shortcuts();
    ASSERT_TRUE(shortcuts.bind(kToggleVisibility, kToggleVisibilityDefault));
    // H and J trade keys, as a layout switch moves letters.
    ASSERT_EQ(run({"xmodmap", "-e", "keycode 43 = j J", "-e", "keycode 44 = h H"}), 0);
    ASSERT_TRUE(sentinel->pass()) << "the new mapping has arrived";
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+h"}), 0);
    EXPECT_TRUE(waitUntil([&] { return released(kToggleVisibility) == 1; }));
    ASSERT_EQ(run({"xdotool", "key", "ctrl+alt+super+j"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(released(kToggleVisibility), 1u);
    ASSERT_EQ(run({"xmodmap", "-e", "keycode 43 = h H", "-e", "keycode 44 = j J"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_TRUE(shortcuts.isBound(kToggleVisibility));
}

TEST_F(Input, AShortcutHeldByAnotherProgramIsUnavailable) {
    platform::GlobalShortcuts& shortcuts = platform->shortcuts();
    auto other = std::make_unique<ForeignKeyGrab>();
    ASSERT_TRUE(other->holds());
    EXPECT_FALSE(shortcuts.bind(kToggleVisibility, kToggleVisibilityDefault));
    EXPECT_FALSE(shortcuts.isBound(kToggleVisibility));

    // Our partial grabs were let go: once the other program quits, the keys can be had.
    other.reset();
    EXPECT_TRUE(shortcuts.bind(kToggleVisibility, kToggleVisibilityDefault));
}

// Raw pointer input is heard only from the start of a drag of files or links
// to its left button's release: between drags, moving the mouse wakes nothing.
// A plain drag of the pet needs none of it: the overlay takes its press.
TEST_F(Input, ButtonReleaseAndDragMotionArriveWithThePointerDuringAFileDrag) {
    platform->mouse().start();
    EXPECT_TRUE(platform->mouse().isRunning());

    ASSERT_EQ(run({"xdotool", "mousemove", "300", "300"}), 0);
    EXPECT_EQ(platform->desktop().pointerPosition(), (Point{300, 500}));
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "4", "4"}), 0);
    ASSERT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_TRUE(log->motions.empty()) << "a drag of nothing is not followed";
    EXPECT_TRUE(log->releases.empty()) << "a drag of nothing is not followed";

    // A file drag from root (300, 300), followed from its start.
    auto source = startDrag({"--uri", "file:///tmp/report.pdf"}, 300, 300);
    ASSERT_TRUE(waitUntil([&] { return !log->drags.empty(); }));
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    // Another button is not the left one (not the right one: the window
    // manager would open its menu and take the keyboard).
    ASSERT_EQ(run({"xdotool", "click", "8"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_TRUE(log->releases.empty());
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    ASSERT_TRUE(sentinel->pass());
    ASSERT_EQ(log->releases.size(), 1u);
    // Root (330, 310) is (330, 490) in the global space.
    EXPECT_EQ(log->releases.back(), (Point{330, 490}));
    ASSERT_FALSE(log->motions.empty());
    EXPECT_EQ(log->motions.back(), (Point{330, 490}));
    EXPECT_TRUE(source->waitForLine("cancelled"));

    // The release ended the following.
    const std::size_t motions = log->motions.size();
    ASSERT_EQ(run({"xdotool", "mousedown", "1"}), 0);
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(log->motions.size(), motions);
    EXPECT_EQ(log->releases.size(), 1u);

    // A drag of text alone is not followed.
    source = startDrag({"--types", "UTF8_STRING,text/plain", "--type-list"}, 300, 300);
    ASSERT_TRUE(waitUntil([&] { return log->drags.size() == 2; }));
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(log->motions.size(), motions);
    EXPECT_EQ(log->releases.size(), 1u);

    // A stopped monitor hears nothing, not even a file drag.
    platform->mouse().stop();
    source = startDrag({"--uri", "file:///tmp/report.pdf"}, 300, 300);
    ASSERT_TRUE(waitUntil([&] { return log->drags.size() == 3; }));
    ASSERT_EQ(run({"xdotool", "mousemove_relative", "10", "5"}), 0);
    ASSERT_EQ(run({"xdotool", "mouseup", "1"}), 0);
    ASSERT_TRUE(sentinel->pass());
    EXPECT_EQ(log->motions.size(), motions);
    EXPECT_EQ(log->releases.size(), 1u);
    EXPECT_FALSE(log->offMainThread);
}

}  // namespace
}  // namespace pelto::testing::e2e
