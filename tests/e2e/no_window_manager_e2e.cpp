#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::DesktopWindow;

// Run under a stack without openbox: the windows come from the root window's
// children, in their stacking order.
TEST(NoWindowManager, WindowsComeFromTheTreeFrontToBack) {
    auto platform = openTestPlatform();
    ASSERT_TRUE(platform);
    platform::Desktop& desktop = platform->desktop();

    TestWindow a({"--geometry", "400x300+100+100"});
    TestWindow b({"--geometry", "300x200+300+200"});
    auto ids = [&] {
        std::vector<unsigned long> out;
        for (const DesktopWindow& w : desktop.windows()) out.push_back(w.id);
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return ids() == std::vector<unsigned long>{b.id, a.id}; }));
    EXPECT_EQ(desktop.windows()[1].frame, (Rect{100, 400, 400, 300}));

    ASSERT_EQ(run({"xdotool", "windowraise", a.hexId()}), 0);
    ASSERT_TRUE(waitUntil([&] { return ids() == std::vector<unsigned long>{a.id, b.id}; }));
    ASSERT_EQ(run({"xdotool", "windowmove", a.hexId(), "500", "100"}), 0);
    ASSERT_TRUE(waitUntil([&] { return desktop.windows()[0].frame == Rect{500, 400, 400, 300}; }));
    ASSERT_EQ(run({"xdotool", "windowunmap", b.hexId()}), 0);
    EXPECT_TRUE(waitUntil([&] { return ids() == std::vector<unsigned long>{a.id}; }));

    // No dock, no struts: the visible frames are the monitors.
    const auto screens = desktop.screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_FALSE(desktop.dock(screens[0].displayNumber).has_value());
    EXPECT_EQ(screens[0].visibleFrame, screens[0].frame);
}

// A window manager that comes and goes: its client list while it runs, the
// window tree once it has gone.
TEST(NoWindowManager, AManagerThatQuitsHandsBackToTheTree) {
    auto platform = openTestPlatform();
    ASSERT_TRUE(platform);
    platform::Desktop& desktop = platform->desktop();
    TestWindow a({"--geometry", "400x300+100+100"});
    auto listed = [&] {
        for (const DesktopWindow& w : desktop.windows()) {
            if (w.id == a.id) return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(listed));

    auto manager = std::make_unique<Process>(std::vector<std::string>{"openbox", "--sm-disable"});
    // Framed now: the decorations belong to the window.
    ASSERT_TRUE(waitUntil([&] { return listed() && desktop.windows().front().frame.height() > 300; }));

    // Its frame gone with it, the window is read from the tree again.
    manager.reset();
    EXPECT_TRUE(waitUntil([&] { return listed() && desktop.windows().front().frame.height() == 300; }));
}

}  // namespace
}  // namespace pelto::testing::e2e
