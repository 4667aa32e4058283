#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "app/platform/x11/x_desktop.hpp"
#include "tests/e2e/support/x_test_support.hpp"

namespace pelto::testing::e2e {
namespace {

using platform::DesktopWindow;
using platform::x11::XConnection;
using platform::x11::XDesktop;

// The stack's primary monitor is 800 high, with the root's top-left at its
// top-left: a root rectangle (x, y, w, h) is (x, 800 - y - h, w, h) globally.
constexpr double kPrimaryHeight = 800;

Rect globalOf(double x, double y, double w, double h) { return Rect{x, kPrimaryHeight - y - h, w, h}; }

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        connection = XConnection::open();
        ASSERT_TRUE(connection);
        desktop = std::make_unique<XDesktop>(*connection);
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

    std::unique_ptr<XConnection> connection;
    std::unique_ptr<XDesktop> desktop;
};

TEST_F(Windows, OpenedMovedAndRaisedAppearFrontToBackInGlobalCoordinates) {
    TestWindow a({"--geometry", "400x300+100+100", "--title", "A", "--undecorated"});
    TestWindow b({"--geometry", "300x200+600+150", "--title", "B"});
    ASSERT_NE(a.id, 0u);
    ASSERT_NE(b.id, 0u);
    ASSERT_TRUE(waitUntil(*connection, [&] { return listed(a) && listed(b); }));
    // Pin both geometries: wmctrl places the frame's top-left, sizes the client.
    ASSERT_EQ(run({"wmctrl", "-i", "-r", a.hexId(), "-e", "0,100,100,400,300"}), 0);
    ASSERT_EQ(run({"wmctrl", "-i", "-r", b.hexId(), "-e", "0,600,150,300,200"}), 0);

    ASSERT_TRUE(waitUntil(*connection, [&] { return frameIs(a, globalOf(100, 100, 400, 300)); }));
    const auto e = frameExtents(*connection, b.id);  // left, right, top, bottom
    ASSERT_EQ(e.size(), 4u);
    EXPECT_GT(e[2], 0) << "openbox decorates B";
    const Rect bFrame = globalOf(600, 150, 300 + e[0] + e[1], 200 + e[2] + e[3]);
    ASSERT_TRUE(waitUntil(*connection, [&] { return frameIs(b, bFrame); })) << find(b)->frame.minY();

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
    ASSERT_TRUE(waitUntil(*connection, [&] { return order({&a, &b}) == std::vector<unsigned long>{a.id, b.id}; }));

    ASSERT_EQ(run({"xdotool", "windowmove", a.hexId(), "200", "50"}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return frameIs(a, globalOf(200, 50, 400, 300)); }));
}

TEST_F(Windows, UnchangedWindowsCostNoReadsPerQuery) {
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < 5; ++i) {
        windows.push_back(std::make_unique<TestWindow>(
            std::vector<std::string>{"--geometry", "200x150+" + std::to_string(50 + 60 * i) + "+100"}));
    }
    ASSERT_TRUE(waitUntil(*connection, [&] {
        return std::all_of(windows.begin(), windows.end(), [&](const auto& w) { return listed(*w); });
    }));
    // Let the window manager finish decorating and placing: no reads across a pause.
    ASSERT_TRUE(waitUntil(
        *connection,
        [&] {
            desktop->windows();
            const auto before = desktop->tracker().clientReads();
            waitUntil(*connection, [] { return false; }, 0.3);
            desktop->windows();
            return desktop->tracker().clientReads() == before;
        },
        10));
    const auto reads = desktop->tracker().clientReads();
    for (int i = 0; i < 10; ++i) desktop->windows();
    EXPECT_EQ(desktop->tracker().clientReads(), reads);
    // Properties the layer does not report cost nothing either.
    ASSERT_EQ(run({"xprop", "-id", windows[1]->hexId(), "-f", "_NET_WM_USER_TIME", "32c", "-set",
                   "_NET_WM_USER_TIME", "1234"}),
              0);
    waitUntil(*connection, [] { return false; }, 0.3);
    desktop->windows();
    EXPECT_EQ(desktop->tracker().clientReads(), reads);
    // A move makes exactly the moved window read again.
    ASSERT_EQ(run({"xdotool", "windowmove", windows[2]->hexId(), "700", "300"}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return find(*windows[2])->frame.minX() == 700; }));
    EXPECT_LE(desktop->tracker().clientReads() - reads, 2u);
}

TEST_F(Windows, MinimisedUnmappedAndOtherDesktopWindowsLeaveTheList) {
    TestWindow a({"--geometry", "300x200+100+100"});
    TestWindow b({"--geometry", "300x200+450+100"});
    TestWindow c({"--geometry", "300x200+800+100"});
    ASSERT_TRUE(waitUntil(*connection, [&] { return listed(a) && listed(b) && listed(c); }));

    ASSERT_EQ(run({"xdotool", "windowminimize", b.hexId()}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return !listed(b); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-r", c.hexId(), "-t", "1"}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return !listed(c); }));
    ASSERT_EQ(run({"xdotool", "windowunmap", a.hexId()}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return !listed(a); }));

    // Back on the current desktop, and restored from minimised.
    ASSERT_EQ(run({"wmctrl", "-i", "-r", c.hexId(), "-t", "0"}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return listed(c); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-a", b.hexId()}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return listed(b); }));
}

TEST_F(Windows, KindsOpacityAndClientSideShadows) {
    TestWindow dialog({"--geometry", "300x200+100+100", "--type", "dialog", "--opacity", "0.5"});
    TestWindow utility({"--geometry", "300x200+450+100", "--type", "utility"});
    // A private type first, then the standard ones in order of preference.
    TestWindow preferring({"--geometry", "300x200+450+350", "--type", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE,utility,normal"});
    TestWindow shadowed({"--geometry", "400x300+700+100", "--undecorated", "--shadow", "10,10,10,30"});
    ASSERT_TRUE(waitUntil(*connection, [&] { return listed(dialog) && listed(shadowed); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-r", shadowed.hexId(), "-e", "0,700,100,400,300"}), 0);

    EXPECT_NEAR(find(dialog)->record.alpha.value_or(-1), 0.5, 1e-6);
    EXPECT_FALSE(listed(utility));
    EXPECT_FALSE(listed(preferring)) << "utility comes before normal";
    // Only what is drawn counts: the shadow margins inside the client are cut off.
    EXPECT_TRUE(waitUntil(*connection, [&] { return frameIs(shadowed, globalOf(710, 110, 380, 260)); }));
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
    ASSERT_TRUE(waitUntil(*connection, [&] { return listed(a) && listed(b); }));
    EXPECT_FALSE(desktop->isFullscreen(left));

    ASSERT_EQ(run({"wmctrl", "-i", "-a", a.hexId()}), 0);
    ASSERT_EQ(run({"wmctrl", "-i", "-r", a.hexId(), "-b", "add,fullscreen"}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return desktop->isFullscreen(left); }));
    EXPECT_FALSE(desktop->isFullscreen(right));
    EXPECT_EQ(find(a)->frame, (Rect{0, 0, 1280, 800}));

    // Another window taking the focus ends it for the stage, as does leaving
    // full screen.
    ASSERT_EQ(run({"wmctrl", "-i", "-a", b.hexId()}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return !desktop->isFullscreen(left); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-a", a.hexId()}), 0);
    ASSERT_TRUE(waitUntil(*connection, [&] { return desktop->isFullscreen(left); }));
    ASSERT_EQ(run({"wmctrl", "-i", "-r", a.hexId(), "-b", "remove,fullscreen"}), 0);
    EXPECT_TRUE(waitUntil(*connection, [&] { return !desktop->isFullscreen(left); }));
}

}  // namespace
}  // namespace pelto::testing::e2e
