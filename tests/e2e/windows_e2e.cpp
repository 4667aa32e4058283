#include <gtest/gtest.h>

#include <QObject>

#include <algorithm>
#include <memory>
#include <set>

#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::DesktopWindow;

// The stack's primary monitor is 800 high, with the root's top-left at its
// top-left: a root rectangle (x, y, w, h) is (x, 800 - y - h, w, h) globally.
constexpr double kPrimaryHeight = 800;

Rect globalOf(double x, double y, double w, double h) { return Rect{x, kPrimaryHeight - y - h, w, h}; }

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        platform = openTestPlatform();
        ASSERT_TRUE(platform);
        desktop = &platform->desktop();
    }

    std::optional<DesktopWindow> find(const TestWindow& window) {
        for (const DesktopWindow& w : desktop->windows()) {
            if (w.id == window.id) return w;
        }
        return std::nullopt;
    }

    // Our test windows in the order the layer lists them.
    std::vector<unsigned long> order(std::initializer_list<const TestWindow*> mine) {
        std::set<unsigned long> ids;
        for (const TestWindow* w : mine) ids.insert(w->id);
        std::vector<unsigned long> out;
        for (const DesktopWindow& w : desktop->windows()) {
            if (ids.count(w.id)) out.push_back(w.id);
        }
        return out;
    }

    bool listed(const TestWindow& window) { return find(window).has_value(); }

    bool frameIs(const TestWindow& window, const Rect& frame) {
        auto found = find(window);
        return found && found->frame == frame;
    }

    std::unique_ptr<platform::Platform> platform;
    platform::Desktop* desktop = nullptr;
};

TEST_F(Windows, OpenedMovedAndRaisedAppearFrontToBackInGlobalCoordinates) {
    TestWindow a({"--geometry", "400x300+100+100", "--title", "A", "--undecorated"});
    TestWindow b({"--geometry", "300x200+600+150", "--title", "B"});
    ASSERT_NE(a.id, 0u);
    ASSERT_NE(b.id, 0u);
    ASSERT_TRUE(waitUntil([&] { return listed(a) && listed(b); }));
    // Pin both geometries: wmctrl places the frame's top-left, sizes the client.
    ASSERT_EQ(run({"wmctrl", "-i", "-r", a.hexId(), "-e", "0,100,100,400,300"}), 0);
    ASSERT_EQ(run({"wmctrl", "-i", "-r", b.hexId(), "-e", "0,600,150,300,200"}), 0);

    ASSERT_TRUE(waitUntil([&] { return frameIs(a, globalOf(100, 100, 400, 300)); }));
    const auto e = frameExtents(b.id);  // left, right, top, bottom
    ASSERT_EQ(e.size(), 4u);
    EXPECT_GT(e[2], 0) << "openbox decorates B";
    const Rect bFrame = globalOf(600, 150, 300 + e[0] + e[1], 200 + e[2] + e[3]);
    ASSERT_TRUE(waitUntil([&] { return frameIs(b, bFrame); })) << find(b)->frame.minY();

    const DesktopWindow first = *find(a);
    EXPECT_EQ(first.title, "A");
    EXPECT_EQ(first.record.layer, 0);
    EXPECT_EQ(first.record.ownerPid, a.process->pid());
    EXPECT_FALSE(first.record.alpha.has_value());
    // The core's record keeps window-server coordinates: top-left origin, y down.
    EXPECT_EQ(first.record.bounds, (Rect{100, 100, 400, 300}));

    // B opened last, so it is in front; raising A puts A in front.
    EXPECT_EQ(order({&a, &b}), (std::vector<unsigned long>{b.id, a.id}));
    ASSERT_EQ(run({"wmctrl", "-i", "-a", a.hexId()}), 0);
    ASSERT_TRUE(waitUntil([&] { return order({&a, &b}) == std::vector<unsigned long>{a.id, b.id}; }));

    ASSERT_EQ(run({"xdotool", "windowmove", a.hexId(), "200", "50"}), 0);
    EXPECT_TRUE(waitUntil([&] { return frameIs(a, globalOf(200, 50, 400, 300)); }));
}

TEST_F(Windows, MinimisedUnmappedAndOtherDesktopWindowsLeaveTheList) {
    TestWindow a({"--geometry", "300x200+100+100"});
    TestWindow b({"--geometry", "300x200+450+100"});
    TestWindow c({"--geometry", "300x200+800+100"});
    ASSERT_TRUE(waitUntil([&] { return listed(a) && listed(b) && listed(c); }));

    ASSERT_EQ(run({"xdotool", "windowminimize", b.hexId()}), 0);
    ASSERT_TRUE(waitUntil([&] { return !listed(b); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-r", c.hexId(), "-t", "1"}), 0);
    ASSERT_TRUE(waitUntil([&] { return !listed(c); }));
    ASSERT_EQ(run({"xdotool", "windowunmap", a.hexId()}), 0);
    ASSERT_TRUE(waitUntil([&] { return !listed(a); }));

    // Back on the current desktop, and restored from minimised.
    ASSERT_EQ(run({"wmctrl", "-i", "-r", c.hexId(), "-t", "0"}), 0);
    EXPECT_TRUE(waitUntil([&] { return listed(c); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-a", b.hexId()}), 0);
    EXPECT_TRUE(waitUntil([&] { return listed(b); }));
}

TEST_F(Windows, KindsOpacityAndClientSideShadows) {
    TestWindow dialog({"--geometry", "300x200+100+100", "--type", "dialog", "--opacity", "0.5"});
    TestWindow utility({"--geometry", "300x200+450+100", "--type", "utility"});
    // A private type first, then the standard ones in order of preference.
    TestWindow preferring({"--geometry", "300x200+450+350", "--type", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE,utility,normal"});
    TestWindow shadowed({"--geometry", "400x300+700+100", "--undecorated", "--shadow", "10,10,10,30"});
    ASSERT_TRUE(waitUntil([&] { return listed(dialog) && listed(shadowed); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-r", shadowed.hexId(), "-e", "0,700,100,400,300"}), 0);

    EXPECT_NEAR(find(dialog)->record.alpha.value_or(-1), 0.5, 1e-6);
    EXPECT_FALSE(listed(utility));
    EXPECT_FALSE(listed(preferring)) << "utility comes before normal";
    // Only what is drawn counts: the shadow margins inside the client are cut off.
    EXPECT_TRUE(waitUntil([&] { return frameIs(shadowed, globalOf(710, 110, 380, 260)); }));
    // Neither our dock nor trayer is a window the pets could walk on.
    for (const DesktopWindow& w : desktop->windows()) {
        EXPECT_NE(w.title, "pelto-test-dock");
        EXPECT_NE(w.title, "panel");
    }
}

TEST_F(Windows, FullscreenActiveWindowCoversItsScreen) {
    const auto screens = desktop->screens();
    ASSERT_EQ(screens.size(), 2u);
    const auto left = screens[0].displayNumber, right = screens[1].displayNumber;
    TestWindow a({"--geometry", "400x300+100+100"});
    TestWindow b({"--geometry", "300x200+1500+100"});
    ASSERT_TRUE(waitUntil([&] { return listed(a) && listed(b); }));
    EXPECT_FALSE(desktop->isFullscreen(left));

    ASSERT_EQ(run({"wmctrl", "-i", "-a", a.hexId()}), 0);
    ASSERT_EQ(run({"wmctrl", "-i", "-r", a.hexId(), "-b", "add,fullscreen"}), 0);
    ASSERT_TRUE(waitUntil([&] { return desktop->isFullscreen(left); }));
    EXPECT_FALSE(desktop->isFullscreen(right));
    // The window manager may take off the decorations a moment after it sets
    // the state: the decorated frame covers the screen as well.
    EXPECT_TRUE(waitUntil([&] { return find(a)->frame == Rect{0, 0, 1280, 800}; }));

    // Another window taking the focus ends it for the stage, as does leaving
    // full screen.
    ASSERT_EQ(run({"wmctrl", "-i", "-a", b.hexId()}), 0);
    EXPECT_TRUE(waitUntil([&] { return !desktop->isFullscreen(left); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-a", a.hexId()}), 0);
    ASSERT_TRUE(waitUntil([&] { return desktop->isFullscreen(left); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-r", a.hexId(), "-b", "remove,fullscreen"}), 0);
    EXPECT_TRUE(waitUntil([&] { return !desktop->isFullscreen(left); }));
}

// A window that closes or hides is reported by itself, from the pump, so the
// stage can drop a pet standing on it without waiting to look again.
TEST_F(Windows, AWindowThatGoesAwayIsReportedAtOnce) {
    int gone = 0;
    QObject receiver;
    QObject::connect(&platform->events(), &platform::PlatformEvents::windowGone, &receiver, [&] { ++gone; });
    TestWindow hidden({"--geometry", "300x200+100+100"});
    TestWindow closed({"--geometry", "300x200+500+100"});
    ASSERT_TRUE(waitUntil([&] { return listed(hidden) && listed(closed); }));

    int before = gone;
    ASSERT_EQ(run({"xdotool", "windowunmap", hidden.hexId()}), 0);
    EXPECT_TRUE(waitUntil([&] { return gone > before; })) << "an unmapped window was not reported";
    before = gone;
    closed.process->stop();
    EXPECT_TRUE(waitUntil([&] { return gone > before; })) << "a closed window was not reported";
}

}  // namespace
}  // namespace pelto::testing::e2e
