#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/platform/desktop_geometry.hpp"

namespace pelto::platform {
namespace {

TEST(DisplayNumber, StableDistinctAndNeverZero) {
    EXPECT_EQ(displayNumberFor("DP-1"), displayNumberFor("DP-1"));
    // FNV-1a of "a": a fixed value, so numbers survive rebuilds and restarts.
    EXPECT_EQ(displayNumberFor("a"), 0xe40c292cu);
    std::set<std::uint32_t> seen;
    for (const char* name : {"", "DP-1", "DP-2", "HDMI-1", "eDP-1", "screen", "PELTO-LEFT", "PELTO-RIGHT"}) {
        const auto number = displayNumberFor(name);
        EXPECT_NE(number, 0u) << name;
        seen.insert(number);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST(StrutAreas, PartialAndWholeEdgeForms) {
    const Size root{2560, 800};
    // A 40-pixel bottom strut over x 140...1139, and a 24-pixel top strut over 1280...1579.
    const std::vector<long> bottom{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 140, 1139};
    EXPECT_EQ(strutAreas(bottom, root), (std::vector<StrutArea>{{Edge::bottom, Rect{140, 760, 1000, 40}}}));
    const std::vector<long> top{0, 0, 24, 0, 0, 0, 0, 0, 1280, 1579, 0, 0};
    EXPECT_EQ(strutAreas(top, root), (std::vector<StrutArea>{{Edge::top, Rect{1280, 0, 300, 24}}}));
    // The four-value form reserves whole edges.
    const std::vector<long> plain{50, 60, 0, 0};
    EXPECT_EQ(strutAreas(plain, root), (std::vector<StrutArea>{{Edge::left, Rect{0, 0, 50, 800}},
                                                               {Edge::right, Rect{2500, 0, 60, 800}}}));
    EXPECT_TRUE(strutAreas(std::vector<long>{1, 2}, root).empty());
}

TEST(VisibleFrame, StrutsShrinkOnlyTheMonitorTheyReach) {
    const Rect left{0, 0, 1280, 800}, right{1280, 0, 1280, 800};
    const std::vector<StrutArea> struts{{Edge::bottom, Rect{140, 760, 1000, 40}},
                                        {Edge::top, Rect{1280, 0, 300, 24}}};
    EXPECT_EQ(visibleFrameOf(left, struts), (Rect{0, 0, 1280, 760}));
    EXPECT_EQ(visibleFrameOf(right, struts), (Rect{1280, 24, 1280, 776}));
    // A strut over both monitors on the left edge of the root touches only the left one.
    const std::vector<StrutArea> side{{Edge::left, Rect{0, 0, 64, 800}}, {Edge::right, Rect{2500, 0, 60, 800}}};
    EXPECT_EQ(visibleFrameOf(left, side), (Rect{64, 0, 1216, 800}));
    EXPECT_EQ(visibleFrameOf(right, side), (Rect{1280, 0, 1220, 800}));
    EXPECT_EQ(visibleFrameOf(left, {}), left);
}

TEST(VisibleFrame, TheWorkAreaCutsOnlyWhereNoKnownStrutExplainsIt) {
    const Rect left{0, 0, 1280, 800}, right{1280, 0, 1280, 800};
    const Size root{2560, 800};
    // A taskbar whose strut nobody can see: the manager's work area shows it.
    const Rect taskbar{0, 0, 2560, 774};
    EXPECT_EQ(visibleFrameIn(left, {}, taskbar, root), (Rect{0, 0, 1280, 774}));
    EXPECT_EQ(visibleFrameIn(right, {}, taskbar, root), (Rect{1280, 0, 1280, 774}));
    // Our dock on the left and a tray on the right: a manager cuts the one work
    // area by both, but each monitor keeps what its own struts leave.
    const std::vector<StrutArea> panels{{Edge::bottom, Rect{140, 760, 1000, 40}}, {Edge::top, Rect{1280, 0, 300, 24}}};
    const Rect both{0, 24, 2560, 736};
    EXPECT_EQ(visibleFrameIn(left, panels, both, root), (Rect{0, 0, 1280, 760}));
    EXPECT_EQ(visibleFrameIn(right, panels, both, root), (Rect{1280, 24, 1280, 776}));
    // The dock known, a taskbar at the top unknown: only the top is cut.
    const std::vector<StrutArea> dock{{Edge::bottom, Rect{140, 760, 1000, 40}}};
    EXPECT_EQ(visibleFrameIn(left, dock, Rect{0, 30, 2560, 730}, root), (Rect{0, 30, 1280, 730}));
    EXPECT_EQ(visibleFrameIn(left, dock, std::nullopt, root), (Rect{0, 0, 1280, 760}));
    EXPECT_EQ(visibleFrameIn(left, {}, Rect{1300, 0, 100, 100}, root), left) << "a work area missing the monitor";
}

TEST(BottomDock, OnlyAWideWindowOnTheMonitorsBottom) {
    const Rect monitor{0, 0, 1280, 800};
    struct Case {
        const char* what;
        Rect dock;
        bool found;
    };
    const Case cases[] = {
        {"bottom dock", Rect{140, 760, 1000, 40}, true},
        {"bottom, half a pixel short", Rect{140, 759.5, 1000, 40}, true},
        {"a pixel above the bottom", Rect{140, 759, 1000, 40}, false},
        {"top panel", Rect{0, 0, 1280, 24}, false},
        {"left dock, higher than wide", Rect{0, 100, 48, 600}, false},
        {"bottom of the other monitor", Rect{1400, 760, 1000, 40}, false},
        {"reaching in from the left", Rect{-500, 760, 600, 40}, true},
    };
    for (const Case& c : cases) {
        const std::vector<Rect> docks{c.dock};
        EXPECT_EQ(bottomDockOf(monitor, docks).has_value(), c.found) << c.what;
    }
    // The first that qualifies wins; a top panel before it does not count.
    const std::vector<Rect> both{Rect{0, 0, 1280, 24}, Rect{140, 760, 1000, 40}};
    EXPECT_EQ(bottomDockOf(monitor, both), (Rect{140, 760, 1000, 40}));
}

TEST(ScreenOrder, PrimaryFirstThenLeftToRight) {
    const std::vector<MonitorFacts> flagged{
        {"C", Rect{2560, 0, 1280, 800}, false}, {"B", Rect{1280, 0, 1280, 800}, true}, {"A", Rect{0, 0, 1280, 800}, false}};
    EXPECT_EQ(screenOrder(flagged), (std::vector<std::size_t>{1, 2, 0}));
    // Without a flag, the monitor at the root origin is the primary.
    const std::vector<MonitorFacts> unflagged{{"R", Rect{1280, 0, 1280, 800}, false}, {"L", Rect{0, 0, 1280, 800}, false}};
    EXPECT_EQ(screenOrder(unflagged), (std::vector<std::size_t>{1, 0}));
    // Nothing at the origin: the leftmost.
    const std::vector<MonitorFacts> shifted{{"R", Rect{1920, 0, 1280, 800}, false}, {"L", Rect{0, 200, 1920, 1080}, false}};
    EXPECT_EQ(screenOrder(shifted), (std::vector<std::size_t>{1, 0}));
    EXPECT_TRUE(screenOrder({}).empty());
}

}  // namespace
}  // namespace pelto::platform
